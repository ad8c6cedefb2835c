// SPDX-License-Identifier: MIT
// The audio mixer (see mixer.h): a voice list behind one mutex, mixed by SDL's callback or stepped by the
// engine when headless. The callback only mixes and marks ended voices; the main thread drops them, so
// clips are never freed on the audio thread.
#include "engine/audio/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/window/sdl_library.h"
#include "platform/log.h"

namespace rh {

namespace {

// Volume changes and stops glide with a 4 ms time constant: fast enough to feel instant, slow enough
// not to click.
const float kGlide = static_cast<float>(1.0 - std::exp(-1.0 / (0.004 * AudioMixer::kSampleRate)));
// The glide only approaches zero, so a stopping voice needs a threshold to end at. From gain 1 it
// gets there in about 6.9 time constants, roughly 28 ms.
constexpr float kInaudible = 1e-3f;

// The finite test comes first because std::clamp lets NaN through. Infinity gives 0 too, not full
// volume.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// The lower bound is above zero, so a voice keeps moving forward: its position never turns into a
// negative index, and a clip that does not loop reaches its end.
float clampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 1.0f / 64.0f, 16.0f) : 1.0f; }

// A voice goes from playing, through stopping if it was stopped, to ended, and is then erased from
// the list. Its shared clip pointer keeps the samples alive until that erase.
struct Voice {
  VoiceId id = kNoVoice;
  AudioClipPtr clip;
  double position = 0.0;  // in clip frames
  float volume = 1.0f;    // target
  float gain = 1.0f;      // current, gliding to the target
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
  bool stopping = false;  // stopped: fading out, no longer playing
  bool ended = false;     // waiting to be dropped by the main thread

  // A stopping voice may still be heard, but callers already see it as gone.
  bool playing() const { return !ended && !stopping; }
};

struct Counts {
  int plays = 0;
  int oneShots = 0;
};

}  // namespace

// The functions in here take no lock themselves: the caller holds the mutex for the whole call.
// The mutex is not recursive, so they must not call the mixer's public methods.
struct AudioMixer::State {
  mutable std::mutex mutex;
  // Kept in starting order, oldest first: new voices are appended and erasing preserves the order.
  // makeRoom() depends on this.
  std::vector<Voice> voices;
  VoiceId nextId = 1;
  float listenerVolume = 1.0f;
  bool paused = false;
  // Keyed by clip name, so different clips with the same name share one count.
  std::unordered_map<std::string, Counts> counts;
  int totalPlays = 0;
  int totalOneShots = 0;
  Mode mode = Mode::Closed;
  SDL_AudioDeviceID device = 0;
  bool ownsSubsystem = false;

  // The pointer leads into the vector, so it holds only while the lock is kept and no voice is
  // added or erased.
  Voice* find(VoiceId id) {
    if (id == kNoVoice) return nullptr;
    for (Voice& v : voices)
      if (v.id == id && v.playing()) return &v;
    return nullptr;
  }
  const Voice* find(VoiceId id) const { return const_cast<State*>(this)->find(id); }

  // Erasing may release the last reference to a clip, which is why mix() only sets the flag and
  // leaves this to others.
  void dropEnded() {
    std::erase_if(voices, [](const Voice& v) { return v.ended; });
  }

  // Makes room for one more voice: the oldest one-shot gives way first, then the oldest non-looping voice.
  bool makeRoom() {
    // Ended voices still take up places in the vector, so they go before the limit is tested.
    dropEnded();
    if (static_cast<int>(voices.size()) < kMaxVoices) return true;
    auto steal = [&](auto pred) {
      for (Voice& v : voices)
        if (pred(v)) {
          v.ended = true;
          // This erases the element v refers to and spoils the loop's iterators, so the function
          // must return straight after.
          dropEnded();
          return true;
        }
      return false;
    };
    // Voices already fading out are taken first, then one-shots, then others that do not loop.
    // Live loops are never taken: with 64 of them this returns false and the new voice is refused.
    return steal([](const Voice& v) { return v.stopping; }) ||
           steal([](const Voice& v) { return v.oneShot; }) || steal([](const Voice& v) { return !v.loop; });
  }

  void mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    // Tested after the buffer is cleared, so a pause outputs silence while positions and gains
    // stay where they are.
    if (paused) return;
    for (Voice& v : voices) {
      if (v.ended) continue;
      const AudioClipData& clip = *v.clip;
      const int n = clip.frames();
      if (clip.samples.empty()) {  // a silent clip: its voice moves on, unheard
        v.position += frames * v.pitch;
        if (v.loop) v.position = std::fmod(v.position, n);
        else if (v.position >= n) v.ended = true;
        continue;
      }
      const int16_t* s = clip.samples.data();
      constexpr float k = 1.0f / AudioClipData::kFullScale;
      const bool stereo = clip.channels == 2;
      const float target = v.stopping ? 0.0f : v.volume;
      for (int i = 0; i < frames; ++i) {
        // Tested before the samples are read, since a voice can run out in the middle of a block
        // and s[i0] would then lie beyond the clip.
        if (!v.loop && v.position >= n) {
          v.ended = true;
          break;
        }
        // Splits the position for linear interpolation: 10.25 gives frame 10 and fraction 0.25, so
        // neighbours of 0.4 and 0.8 yield 0.5.
        const int i0 = static_cast<int>(v.position);
        const float frac = static_cast<float>(v.position - i0);
        int i1 = i0 + 1;
        // After the last frame a loop blends into frame 0; otherwise -1 stands for a silent
        // neighbour, so the clip slopes towards zero.
        if (i1 >= n) i1 = v.loop ? 0 : -1;
        // Covers a fixed share of the remaining gap on each frame: going from 1 to 0.5, the gain
        // is about 0.68 after 4 ms.
        v.gain += (target - v.gain) * kGlide;
        // Only a stopping voice ends for being quiet; one set to volume 0 plays on and can be
        // turned up again.
        if (v.stopping && v.gain < kInaudible) {
          v.ended = true;
          break;
        }
        float left, right;
        if (stereo) {
          const float l0 = s[2 * i0] * k, r0 = s[2 * i0 + 1] * k;
          const float l1 = i1 >= 0 ? s[2 * i1] * k : 0.0f, r1 = i1 >= 0 ? s[2 * i1 + 1] * k : 0.0f;
          left = l0 + (l1 - l0) * frac;
          right = r0 + (r1 - r0) * frac;
        } else {
          const float a = s[i0] * k, b = i1 >= 0 ? s[i1] * k : 0.0f;
          left = right = a + (b - a) * frac;
        }
        out[2 * i] += left * v.gain;
        out[2 * i + 1] += right * v.gain;
        // Clip and output share one sample rate, so the pitch is directly the number of clip
        // frames per output frame.
        v.position += v.pitch;
        // The remainder keeps the overshoot, so the loop stays in time: with 100 frames, 99.5 plus
        // pitch 2 gives 101.5 and wraps to 1.5. It also copes with a step longer than a very short
        // clip. n is not zero, because play() refuses clips without frames.
        if (v.loop && v.position >= n) v.position = std::fmod(v.position, n);
      }
      if (!v.loop && v.position >= n) v.ended = true;  // a voice ends with its last frame, not a block later
    }
    // Limiting comes after the sum and the listener volume: voices at 0.8 and 0.7 add up to 1.5,
    // which passes as 0.75 at volume 0.5 but is cut to 1 at full volume.
    const float master = listenerVolume;
    for (size_t i = 0; i < static_cast<size_t>(frames) * kChannels; ++i)
      out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
  }

  // Moves voices by time instead of by mixed frames: half a second at pitch 2 is 44100 clip
  // frames.
  void step(double seconds) {
    if (paused || seconds <= 0.0) return;
    for (Voice& v : voices) {
      if (v.ended) continue;
      if (v.stopping) {
        // No sound is produced here, so there is no fade to wait for.
        v.ended = true;
        continue;
      }
      const int n = v.clip->frames();
      v.position += seconds * kSampleRate * v.pitch;
      // Skips the glide, so if mixing starts later the voice is already at its set volume.
      v.gain = v.volume;
      if (v.loop)
        v.position = std::fmod(v.position, n);
      else if (v.position >= n)
        v.ended = true;
    }
    dropEnded();
  }
};

AudioMixer::AudioMixer(Log* log) : state_(std::make_unique<State>()), log_(log) {
  // makeRoom() keeps the list within this size, so adding a voice does not reallocate it.
  state_->voices.reserve(kMaxVoices);
}

// Must come before state_ is destroyed, because the device callback holds a raw pointer to it.
AudioMixer::~AudioMixer() { close(); }

// play() calls this with the mutex held when no voice can give way, so writing to the log must not
// lead back into the mixer.
void AudioMixer::note(bool error, const std::string& text) {
  if (log_) {
    if (error)
      log_->error(text);
    else
      log_->warn(text);
  } else {
    std::fprintf(stderr, "%s: %s\n", error ? "error" : "warning", text.c_str());
  }
}

void AudioMixer::deviceCallback(void* state, std::uint8_t* stream, int bytes) {
  auto* st = static_cast<State*>(state);
  std::lock_guard lock(st->mutex);
  // A frame is two floats, 8 bytes, so a buffer of 8192 bytes holds 1024 frames.
  st->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * kChannels));
}

namespace {

// Starts SDL audio on the dummy driver, whatever SDL_AUDIODRIVER says.
bool initDummyAudio() {
  sdl().SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool started = sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  // Removes the override, so that a later start of SDL audio follows the user's own setting again.
  sdl().SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!started) return false;
  // Someone else may still hold SDL audio open on another driver; switch the driver under them.
  const char* now = sdl().SDL_GetCurrentAudioDriver();
  if (!now || std::string(now) != "dummy") return sdl().SDL_AudioInit("dummy") == 0;
  return true;
}

}  // namespace

// Tries the configured driver, then the dummy one, and settles for Silent if both fail. The lock
// is taken only to change the state, not during the SDL calls.
bool AudioMixer::open() {
  State& st = *state_;
  if (mode() == Mode::Device) return true;
  std::string missing;
  if (!openSdl(&missing)) {
    note(true, "audio: " + missing + "; playing silently");
    std::lock_guard lock(st.mutex);
    st.mode = Mode::Silent;
    return false;
  }

  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;  // ~23 ms a callback
  want.callback = [](void* user, Uint8* stream, int len) { deviceCallback(user, stream, len); };
  want.userdata = &st;
  SDL_AudioSpec got{};
  // No allowed changes: SDL converts to the hardware format itself, so the callback always sees ours.
  auto openDevice = [&] { return sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0); };

  std::string problem;  // why the configured driver could not play, when it could not
  bool started = sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  SDL_AudioDeviceID device = 0;
  if (started) {
    device = openDevice();
    if (device == 0) {
      // The driver started but has no device (typical with no sound card) and SDL does not fall back on
      // its own: restart the audio subsystem on the dummy driver.
      problem = sdl().SDL_GetError();
      // The error text is copied before this, since later SDL calls may replace it.
      sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
      started = initDummyAudio();
      if (started) device = openDevice();
    }
  } else {
    problem = sdl().SDL_GetError();
    started = initDummyAudio();
    if (started) device = openDevice();
  }
  if (device == 0) {
    note(true, "audio: cannot open even the dummy audio device (" + problem + "; then " + sdl().SDL_GetError() +
                   "); playing silently");
    // The subsystem started but gave no device, so its start is balanced here; close() will not do
    // it, as ownsSubsystem was not set.
    if (started) sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard lock(st.mutex);
    st.mode = Mode::Silent;
    return false;
  }
  if (!problem.empty()) note(false, "audio: no audio device (" + problem + "); playing silently");

  {
    std::lock_guard lock(st.mutex);
    st.device = device;
    st.ownsSubsystem = true;
    st.mode = Mode::Device;
  }
  // SDL opens a device paused, so callbacks begin only here, once the mode is Device and advance()
  // no longer moves the voices itself.
  sdl().SDL_PauseAudioDevice(device, 0);
  return true;
}

void AudioMixer::openSilent() {
  // close() takes the lock itself, so it has to run before the lock below.
  close();
  std::lock_guard lock(state_->mutex);
  state_->mode = Mode::Silent;
}

void AudioMixer::close() {
  State& st = *state_;
  SDL_AudioDeviceID device = 0;
  bool owns = false;
  {
    // The handles are taken out and cleared in one locked step, so closing again finds nothing to
    // release.
    std::lock_guard lock(st.mutex);
    device = st.device;
    owns = st.ownsSubsystem;
    st.device = 0;
    st.ownsSubsystem = false;
    if (st.mode == Mode::Device) st.mode = Mode::Closed;
  }
  // Outside the lock: closing waits for a running callback, which takes the lock.
  if (device != 0) sdl().SDL_CloseAudioDevice(device);
  // Comes after the device is closed, and balances the start made in open().
  if (owns) sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioMixer::Mode AudioMixer::mode() const {
  std::lock_guard lock(state_->mutex);
  return state_->mode;
}

std::string AudioMixer::driverName() const {
  if (mode() != Mode::Device) return {};
  const char* name = sdl().SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

VoiceId AudioMixer::play(AudioClipPtr clip, float volume, float pitch, bool loop) {
  if (!clip || clip->empty()) {
    note(false,
         std::string("audio: cannot play an empty clip, on ") + (clip ? "'" + clip->name + "'" : "no clip"));
    return kNoVoice;
  }
  State& st = *state_;
  std::lock_guard lock(st.mutex);
  // Counted before room is sought, so a play refused for lack of voices still counts, while a null
  // or empty clip does not.
  ++st.counts[clip->name].plays;
  ++st.totalPlays;
  if (!st.makeRoom()) {
    note(false, "audio: too many looping voices, dropping '" + clip->name + "'");
    return kNoVoice;
  }
  Voice v;
  v.id = st.nextId++;
  v.clip = std::move(clip);
  // The gain starts at its target, so the beginning of the clip is not softened by a glide.
  v.volume = v.gain = clampVolume(volume);
  v.pitch = clampPitch(pitch);
  v.loop = loop;
  st.voices.push_back(std::move(v));
  return st.voices.back().id;
}

void AudioMixer::playOneShot(AudioClipPtr clip, float volume) {
  if (!clip || clip->empty()) {
    note(false, std::string("audio: cannot play an empty one-shot, on ") +
                    (clip ? "'" + clip->name + "'" : "no clip"));
    return;
  }
  State& st = *state_;
  std::lock_guard lock(st.mutex);
  Counts& c = st.counts[clip->name];
  ++c.plays;
  ++c.oneShots;
  ++st.totalPlays;
  ++st.totalOneShots;
  // Unlike in play(), a one-shot that finds no room is dropped without a warning.
  if (!st.makeRoom()) return;
  Voice v;
  v.id = st.nextId++;
  v.clip = std::move(clip);
  v.volume = v.gain = clampVolume(volume);
  v.oneShot = true;
  st.voices.push_back(std::move(v));
}

void AudioMixer::stop(VoiceId id) {
  std::lock_guard lock(state_->mutex);
  // Only marks the voice; the next mix() fades it or the next step() ends it. find() no longer
  // returns it, so stopping it twice does nothing.
  if (Voice* v = state_->find(id)) v->stopping = true;
}

void AudioMixer::stopAll() {
  std::lock_guard lock(state_->mutex);
  for (Voice& v : state_->voices) v.stopping = true;
}

void AudioMixer::setVolume(VoiceId id, float volume) {
  std::lock_guard lock(state_->mutex);
  if (Voice* v = state_->find(id)) v->volume = clampVolume(volume);
}

void AudioMixer::setPitch(VoiceId id, float pitch) {
  std::lock_guard lock(state_->mutex);
  // Pitch does not glide: the new rate applies in full from the next block or step.
  if (Voice* v = state_->find(id)) v->pitch = clampPitch(pitch);
}

bool AudioMixer::isPlaying(VoiceId id) const {
  std::lock_guard lock(state_->mutex);
  return state_->find(id) != nullptr;
}

std::optional<double> AudioMixer::playbackTime(VoiceId id) const {
  std::lock_guard lock(state_->mutex);
  const Voice* v = state_->find(id);
  if (!v) return std::nullopt;
  // Measures the place in the clip, not the time since play(): after one second at pitch 2 it
  // reads 2.
  return std::min(v->position, static_cast<double>(v->clip->frames())) / kSampleRate;
}

void AudioMixer::setListenerVolume(float volume) {
  std::lock_guard lock(state_->mutex);
  // Not glided: the next mixed block uses the new value from its first frame.
  state_->listenerVolume = clampVolume(volume);
}

float AudioMixer::listenerVolume() const {
  std::lock_guard lock(state_->mutex);
  return state_->listenerVolume;
}

void AudioMixer::setPaused(bool paused) {
  std::lock_guard lock(state_->mutex);
  state_->paused = paused;
}

bool AudioMixer::paused() const {
  std::lock_guard lock(state_->mutex);
  return state_->paused;
}

void AudioMixer::advance(double seconds) {
  std::lock_guard lock(state_->mutex);
  if (state_->mode == Mode::Device) {
    // The callback has already moved the voices, so stepping them here would move them twice. This
    // regular call is what releases the clips of voices the callback has ended.
    state_->dropEnded();
    return;
  }
  state_->step(seconds);
}

void AudioMixer::mixInto(float* out, int frames) {
  if (!out || frames <= 0) return;
  // The mode is not checked, so with a device open this call would move the voices on in addition
  // to the callback.
  std::lock_guard lock(state_->mutex);
  state_->mix(out, frames);
}

int AudioMixer::playCount(std::string_view clipName) const {
  std::lock_guard lock(state_->mutex);
  // The map's default hash cannot look up a string_view, hence the temporary string.
  auto it = state_->counts.find(std::string(clipName));
  return it == state_->counts.end() ? 0 : it->second.plays;
}

int AudioMixer::totalPlayCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->totalPlays;
}

int AudioMixer::oneShotCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->totalOneShots;
}

int AudioMixer::oneShotCount(std::string_view clipName) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->counts.find(std::string(clipName));
  return it == state_->counts.end() ? 0 : it->second.oneShots;
}

int AudioMixer::playingVoiceCount() const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(std::count_if(state_->voices.begin(), state_->voices.end(),
                                        [](const Voice& v) { return v.playing(); }));
}

void AudioMixer::resetCounters() {
  // Voices and nextId are left alone, so ids stay unique across a reset.
  std::lock_guard lock(state_->mutex);
  state_->counts.clear();
  state_->totalPlays = 0;
  state_->totalOneShots = 0;
}

}  // namespace rh
