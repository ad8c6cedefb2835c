// SPDX-License-Identifier: MIT
// Shared by the mission tests: a world playing a small scene file from tests/fixtures/content,
// stepped with a fixed frame time, with helpers to reach objects and to put a body somewhere.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/physics.h"
#include "platform/world.h"

namespace rh::test {

struct FixtureScene {
  static constexpr float kFrame = 1.0f / 60.0f;
  World w{[] {
    WorldOptions o;
    o.contentDir = std::string(RH_TEST_DIR) + "/fixtures/content";
    o.quietLog = true;
    return o;
  }()};

  // `file` under fixtures/content/scenes/, without .json.
  // `before` runs before the scene loads (to set save entries the scene reads when it wakes).
  explicit FixtureScene(const std::string& file, const std::function<void(World&)>& before = {}) {
    if (before) before(w);
    if (!w.scenes().loadFile(w.contentDir() + "/scenes/" + file + ".json", file))
      throw std::runtime_error("cannot load " + file);
    w.step(kFrame);  // the scene loads and wakes at the end of this frame
    if (w.scenes().activeName() != file)
      throw std::runtime_error(file + ": " + (w.log().lines().empty() ? "" : w.log().lines().back().text));
    w.step(kFrame);  // and starts
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.step(kFrame);
  }
  void run(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }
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
  // Moves a body (at rest) into the middle of another object, so the next physics step reports the
  // trigger entry.
  void putInto(const std::string& body, const std::string& place) {
    Rigidbody& rb = get<Rigidbody>(body);
    rb.teleport(at(place)->transform().position(), rb.transform().rotation());
    rb.setVelocity(Vec3::zero());
  }
  // A trigger box with `tag` laid over a body, so the next physics step reports the entry to it.
  GameObject* triggerOn(const std::string& body, const char* tag) {
    GameObject* o = w.createObject(std::string("Trigger_") + tag);
    o->setTag(tag);
    o->transform().setPosition(at(body)->transform().position());
    auto* box = o->addComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    return o;
  }
};

}  // namespace rh::test
