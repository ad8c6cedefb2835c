// SPDX-License-Identifier: MIT
// Audio sources: a clip played on a scene object. Headless the sources keep their state and count
// what was played (plays, one-shots), so tests can see the sounds the game made.
#pragma once

#include <memory>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"

namespace rh {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  bool music = false;  // follows the player's music volume rather than the sound volume

  void Play();
  void Stop();
  void Pause();
  // Plays `c` once on top of whatever this source is playing.
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
  bool isPlaying() const { return playing_; }
  // Paused while playing and not played or stopped since.
  bool isPaused() const { return paused_; }
  float time() const { return time_; }

  int playCount() const { return plays_; }
  int oneShotCount() const { return oneShots_; }

  // Audio-system side: the mixer's voice of this source (0: none).
  unsigned long long voice = 0;
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volume;
  };
  std::vector<OneShot> pendingOneShots;  // taken by the audio system each frame
  bool wantsRestart = false;
  void markEnded() { playing_ = false; time_ = 0; }
  void setTime(float t) { time_ = t; }

 protected:
  void awake() override;
  void onEnable() override;
  void onDestroy() override;
  void onDisable() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  int plays_ = 0, oneShots_ = 0;
};

}  // namespace rh
