// SPDX-License-Identifier: MIT
// Engine subsystems (physics, interface, audio, animation, renderer) hook into the frame here.
// Each registers a factory once; every World makes one of each, in registration order sorted by
// `order`, and calls their hooks at fixed points of the frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace rh {

class World;

class System {
 public:
  explicit System(World& world) : world_(world) {}
  virtual ~System() = default;

  World& world() const { return world_; }

  // After pending starts, before updates: physics steps run here in scaled time.
  virtual void fixedPhase(float /*scaledDt*/) {}
  // Before updates: input and interface events (taps, clicks, keys).
  virtual void inputPhase() {}
  // After updates, scheduled calls, routines and tweens: animators, audio, particles.
  virtual void animatePhase() {}
  // After late updates: layout and drawing.
  virtual void presentPhase() {}
  // A scene is about to replace the current one (old objects still exist).
  virtual void beforeSceneReplace() {}

 private:
  World& world_;
};

struct SystemFactory {
  int order;
  std::function<std::unique_ptr<System>(World&)> make;
};
std::vector<SystemFactory>& systemFactories();

template <class S>
struct RegisterSystem {
  explicit RegisterSystem(int order) {
    systemFactories().push_back({order, [](World& w) { return std::unique_ptr<System>(new S(w)); }});
  }
};

}  // namespace rh
