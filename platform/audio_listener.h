// The global listener: one volume and one pause for every sound of the game.
#pragma once

namespace rh {

class AudioListener {
 public:
  float volume() const { return volume_; }
  void setVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  bool paused() const { return paused_; }
  void setPaused(bool p) { paused_ = p; }

 private:
  float volume_ = 1;
  bool paused_ = false;
};

}  // namespace rh
