// SPDX-License-Identifier: MIT
#include "platform/audio_source.h"

#include "engine/audio/audio_system.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace rh {

// Turns playback calls into state and requests on the component, while an AudioSystem, if the
// world has one, holds the source from awake to destruction. Play raises a restart flag and
// one-shots join a queue. Disabling stops the source, so enabling starts the clip from the
// beginning.
void AudioSource::awake() {
  if (auto* sys = world().system<AudioSystem>()) sys->add(*this);
}

// A source that plays on awake starts again each time it is enabled (a sound group switched back on).
void AudioSource::onEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::onDestroy() {
  if (auto* sys = world().system<AudioSystem>()) sys->release(*this);
}

// Without a clip the current state stays untouched. After Pause this restarts at zero; it does not
// resume.
void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  paused_ = false;
  time_ = 0;
  ++plays_;
  wantsRestart = true;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  // Must read playing_ before it is cleared; a second Pause keeps paused_ true.
  paused_ = paused_ || playing_;
  playing_ = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  ++oneShots_;
  pendingOneShots.push_back({c, volumeScale});
}

void AudioSource::onDisable() { Stop(); }


}  // namespace rh

using rh::AudioSource;
RH_COMPONENT(AudioSource) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("mute", &AudioSource::mute);
  t.field("music", &AudioSource::music);
  t.method("Play", &AudioSource::Play);
  t.method("Stop", &AudioSource::Stop);
  t.method("Pause", &AudioSource::Pause);
}
