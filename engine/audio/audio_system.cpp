#include "engine/audio/audio_system.h"

#include <map>
#include <mutex>

#include "platform/asset_library.h"
#include "platform/audio_listener.h"
#include "platform/audio_source.h"
#include "platform/world.h"

namespace rh {

namespace {
// Synthesised clips are the same every time: make each once per process.
AudioClipPtr synthesised(const std::string& name) {
  static std::mutex m;
  static std::map<std::string, AudioClipPtr> cache;
  std::lock_guard lock(m);
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto data = synthClip(name);
  AudioClipPtr p = data ? std::make_shared<const AudioClipData>(std::move(*data)) : nullptr;
  cache[name] = p;
  return p;
}

const bool kClipMaker = [] {
  AssetLibrary::registerClipMaker([](std::string_view source, AudioClip& clip) {
    AudioClipPtr data;
    if (source.rfind("synth:", 0) == 0) {
      data = synthesised(std::string(source.substr(6)));
    } else {
      // The library has checked the file exists under content/; clip.source is relative to it.
      return true;  // decoded by the audio system when first played (see below)
    }
    if (!data) return false;
    clip.length = static_cast<float>(data->lengthSeconds());
    clip.data = std::const_pointer_cast<AudioClipData>(data);
    return true;
  });
  return true;
}();
}  // namespace

AudioClipPtr clipData(const AudioClip& clip) { return std::static_pointer_cast<const AudioClipData>(clip.data); }

static RegisterSystem<AudioSystem> registration(40);

AudioSystem::AudioSystem(World& world) : System(world), mixer_(&world.log()) {
  (void)kClipMaker;
  if (world.options().headless) mixer_.openSilent();
  else mixer_.open();
}

AudioSystem::~AudioSystem() { mixer_.close(); }

void AudioSystem::add(AudioSource& source) { sources_.emplace_back(&source); }

void AudioSystem::release(AudioSource& source) {
  if (source.voice) mixer_.stop(source.voice);
  source.voice = 0;
}

void AudioSystem::animatePhase() {
  World& w = world();
  AudioListener& l = w.audioListener();
  mixer_.setListenerVolume(l.volume());
  mixer_.setPaused(l.paused());
  // WAV clips are decoded the first time they are needed.
  auto ensure = [&](AudioClip& c) -> AudioClipPtr {
    if (!c.data && c.source.rfind("synth:", 0) != 0) {
      std::string err;
      if (auto d = loadWavClip(w.contentDir() + "/" + c.source, &err)) {
        c.length = static_cast<float>(d->lengthSeconds());
        c.data = std::make_shared<AudioClipData>(std::move(*d));
      } else {
        w.log().error(err);
        c.source = "synth:missing";  // report once
      }
    }
    return clipData(c);
  };
  std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
  for (const Handle<AudioSource>& h : sources_) {
    AudioSource& s = *h.get();
    float vol = s.mute ? 0.0f : s.volume * (s.music ? l.musicVolume() : l.soundVolume());
    if (s.wantsRestart) {
      s.wantsRestart = false;
      if (s.voice) mixer_.stop(s.voice);
      s.voice = 0;
      if (s.clip) {
        if (AudioClipPtr d = ensure(*s.clip)) s.voice = mixer_.play(d, vol, s.pitch, s.loop);
      }
    }
    if (s.voice) {
      if (!s.isPlaying()) {
        mixer_.stop(s.voice);
        s.voice = 0;
      } else if (!mixer_.isPlaying(s.voice)) {
        s.voice = 0;
        s.markEnded();
      } else {
        mixer_.setVolume(s.voice, vol);
        mixer_.setPitch(s.voice, s.pitch);
        if (auto t = mixer_.playbackTime(s.voice)) s.setTime(static_cast<float>(*t));
      }
    } else if (s.isPlaying() && s.clip && !s.clip->data) {
      s.markEnded();  // nothing to play
    }
    for (auto& o : s.pendingOneShots)
      if (AudioClipPtr d = o.clip ? ensure(*o.clip) : nullptr) mixer_.playOneShot(d, o.volume * vol);
    s.pendingOneShots.clear();
  }
  if (mixer_.mode() != AudioMixer::Mode::Device) mixer_.advance(w.time().unscaledDeltaTime());
}

}  // namespace rh
