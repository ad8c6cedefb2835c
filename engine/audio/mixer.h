// SPDX-License-Identifier: MIT
// The audio mixer: voices playing clips at their own volume and pitch, summed under one listener volume
// and pause into float stereo at 44100 Hz. Opened on the SDL audio device it mixes in SDL's callback
// thread; headless (openSilent) it touches no SDL at all and the engine moves the voices on each frame
// with advance(). Either way it counts what was played, for tests and the scenario runner.
// Needs SDL2 audio (inside mixer.cpp only). All members are safe to call from the main thread while the
// device callback runs; one mutex guards the voices and the callback holds it only while it mixes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/clip.h"

namespace rh {

class Log;

using AudioClipPtr = std::shared_ptr<const AudioClipData>;

// Names one voice. Ids are never reused, so an id kept after its voice ended reads as not playing.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioMixer {
 public:
  static constexpr int kSampleRate = AudioClipData::kSampleRate;
  static constexpr int kChannels = 2;  // output is interleaved left, right
  static constexpr int kMaxVoices = 64;

  enum class Mode {
    Closed,  // nothing opened yet (or closed): behaves like Silent
    Silent,  // headless: no SDL, voices move only through advance()
    Device,  // an SDL audio device (possibly SDL's dummy one) pulls mixed sound from its callback
  };

  // Warnings and errors go to log when given, else to stderr. The log is only written from the caller's
  // thread, never from the callback.
  explicit AudioMixer(Log* log = nullptr);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the default SDL audio device as float stereo 44100 Hz and starts it. With no usable sound card
  // it restarts SDL's audio on the "dummy" driver, warns "audio: no audio device (<why>); playing
  // silently" and goes on. Returns false only when not even that works (the mixer then runs Silent).
  // Voices already playing carry on. Calling it while open does nothing and returns true.
  bool open();
  // Headless: no SDL; everything still plays and counts, moved on by advance(). Closes a device if open.
  void openSilent();
  // Closes the device (if any) and SDL's audio subsystem it started; voices stay, as in Silent.
  void close();
  Mode mode() const;
  // The SDL driver in use ("dummy", "alsa", "pulseaudio", "disk"...), empty unless mode() is Device.
  std::string driverName() const;

  // Starts a voice; volume in [0, 1], pitch as a playback-rate factor (2 = an octave up, also twice as
  // fast), clamped to [1/64, 16]. A non-looping voice ends by itself after its clip. Returns kNoVoice for
  // a null or empty clip. Counts one play of the clip's name.
  VoiceId play(AudioClipPtr clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false);
  // Fire and forget over whatever plays (no id, pitch 1, never loops). Counts a play and a one-shot.
  void playOneShot(AudioClipPtr clip, float volume = 1.0f);
  // Ends a voice at once for is-playing; its sound fades out over a few milliseconds so it never clicks.
  // Unknown or ended ids are ignored.
  void stop(VoiceId id);
  void stopAll();
  // Changes a live voice; volume glides there over a few milliseconds. Ignored for ended voices.
  void setVolume(VoiceId id, float volume);
  void setPitch(VoiceId id, float pitch);
  // True from play() until the voice ends or is stopped; a paused voice is still playing.
  bool isPlaying(VoiceId id) const;
  // Seconds into the voice's clip (wrapped for loops), or nothing when it is not playing.
  std::optional<double> playbackTime(VoiceId id) const;

  // The global listener: volume in [0, 1] over everything, and a pause that holds every voice in place.
  void setListenerVolume(float volume);
  float listenerVolume() const;
  void setPaused(bool paused);
  bool paused() const;

  // Moves every voice on by `seconds` of game time (at its pitch) without mixing. The engine calls it each
  // frame; it only acts when no device is open, since a device's callback moves voices as it mixes.
  // Also drops ended voices.
  void advance(double seconds);
  // Mixes `frames` stereo frames into out (overwriting; 2 floats a frame, each in [-1, 1]) and moves the
  // voices on by as much. The device callback uses it; tests call it directly with no device open.
  void mixInto(float* out, int frames);

  // Counters since construction (or resetCounters()).
  int playCount(std::string_view clipName) const;  // play() and playOneShot() of clips of that name
  int totalPlayCount() const;
  int oneShotCount() const;
  int oneShotCount(std::string_view clipName) const;
  int playingVoiceCount() const;  // voices (one-shots included) playing right now
  void resetCounters();

 private:
  struct State;
  static void deviceCallback(void* state, std::uint8_t* stream, int bytes);
  void note(bool error, const std::string& text);

  std::unique_ptr<State> state_;
  Log* log_;
};

}  // namespace rh
