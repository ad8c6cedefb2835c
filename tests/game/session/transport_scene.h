// SPDX-License-Identifier: MIT
// Shared by the truck transport tests: a world playing the truck transport scene from the shipped
// content at one level, with saves in memory, stepped with a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh::test {

struct TransportScene {
  float frame;
  World w{[] {
    WorldOptions o;
    o.contentDir = std::string(RH_SOURCE_DIR) + "/content";
    o.quietLog = true;
    return o;
  }()};

  // The scene is loaded and has woken; its components start in the first step().
  explicit TransportScene(int level, float frameTime = 1.0f / 60.0f) : frame(frameTime) {
    if (!WorldInternals::loader(w).readBuildList()) throw std::runtime_error("no build list");
    w.prefs().setInt("Mode_Select", 1);
    w.prefs().setInt("SelectedLevelIndex", level);
    w.scenes().load("VedUvavedTransportMode1");
    w.step(frame);
  }
  void step() { w.step(frame); }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / frame + 0.5f); ++i) w.step(frame);
  }
  GameObject* at(const std::string& path) const {
    GameObject* o = w.findAny(path);
    if (!o) throw std::runtime_error("no object " + path);
    return o;
  }
  bool active(const std::string& path) const { return at(path)->activeInHierarchy(); }
  template <class T>
  T& get(const std::string& path) const {
    T* t = at(path)->getComponent<T>();
    if (!t) throw std::runtime_error("no such component on " + path);
    return *t;
  }
  // Steps until `done` holds; the game seconds it took, or -1 after `limit` seconds.
  template <class F>
  float secondsUntil(F done, float limit) {
    for (float t = 0; t < limit; t += frame) {
      if (done()) return t;
      w.step(frame);
    }
    return -1;
  }
};

}  // namespace rh::test
