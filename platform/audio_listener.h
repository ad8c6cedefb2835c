// SPDX-License-Identifier: MIT
// The global listener: one volume and one pause for every sound of the game, and the player's own
// volumes for music (sources marked as music) and for every other sound.
#pragma once

namespace rh {

class AudioListener {
 public:
  float volume() const { return volume_; }
  void setVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  bool paused() const { return paused_; }
  void setPaused(bool p) { paused_ = p; }
  float musicVolume() const { return music_; }
  void setMusicVolume(float v) { music_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  float soundVolume() const { return sound_; }
  void setSoundVolume(float v) { sound_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

 private:
  float volume_ = 1;
  bool paused_ = false;
  float music_ = 1, sound_ = 1;
};

}  // namespace rh
