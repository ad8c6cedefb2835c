// SPDX-License-Identifier: MIT
// The audio system: binds the scene's audio sources and the global listener to the mixer, and makes
// the clips the asset library names ("synth:horn", WAV files under content/). Headless the mixer runs
// silent but every play is still counted.
#pragma once

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/system.h"
#include "platform/handle.h"

namespace rh {

class AudioSource;

class AudioSystem : public System {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  void add(AudioSource& source);
  void release(AudioSource& source);
  AudioMixer& mixer() { return mixer_; }

  void animatePhase() override;

 private:
  AudioMixer mixer_;
  bool silent_ = false;  // headless: clips are never rendered, only measured
  std::vector<Handle<AudioSource>> sources_;
};

// The decoded samples of a clip made by the asset library (nullptr for a clip made elsewhere).
AudioClipPtr clipData(const class AudioClip& clip);

}  // namespace rh
