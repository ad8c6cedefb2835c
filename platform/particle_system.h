// SPDX-License-Identifier: MIT
// Particle effects (rain, snow, oil stream, confetti, coins, stars, smoke, sparks), simulated on the
// CPU in scaled time so headless runs see the same emission the window draws. On an interface
// object (one with a RectTransform) the effect draws with its canvas instead of the scene: offsets,
// speeds, sizes and gravity are then canvas units (x right, y up from the rectangle's centre).
#pragma once

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"

namespace rh {

class ParticleSystem : public Component {
 public:
  std::string preset = "confetti";  // rain, snow, oil, confetti, coins, stars, smoke, sparks, fire, emoji
  bool emissionEnabled = true;      // the emission module's on/off switch
  bool playOnAwake = true;
  bool looping = true;
  float duration = 2;               // seconds of emission per cycle when not looping
  float rate = 40;                  // particles per second
  float lifetime = 2;
  float speed = 4;
  float size = 0.2f;
  Color color = Color::white();
  Vec3 area{1, 0, 1};               // emitter box half extents
  Vec3 gravity{0, -9.81f, 0};
  std::shared_ptr<Material> material;  // its main texture is the particle picture
  int maxParticles = 400;

  struct Particle {
    Vec3 position, velocity;
    float age, life, size;
    Color color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void Play();
  void Stop();
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  int emittedCount() const { return emitted_; }

  // Engine side: one step of `dt` scaled seconds.
  void simulate(float dt);

 protected:
  void awake() override;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  float clock_ = 0, carry_ = 0;
  int emitted_ = 0;
  unsigned seed_ = 12345;
};

}  // namespace rh
