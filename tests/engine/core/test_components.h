// SPDX-License-Identifier: MIT
// Components used by the engine's own tests: they note every callback in a shared journal.
#pragma once

#include <string>
#include <vector>

#include "platform/world.h"

namespace rh::test {

// Declares the shared journal and a component that writes its callbacks there as "label.event", so
// tests can compare order across objects. An entry uses the label held at that moment, so
// relabelling a component affects only later entries.
std::vector<std::string>& journal();

class Recorder : public Component {
 public:
  std::string label = "r";
  int counter = 0;
  float speed = 0;
  bool flag = false;
  Vec3 offset;
  Color tint;
  Handle<GameObject> other;
  Handle<Recorder> peer;
  std::vector<Handle<GameObject>> list;
  std::vector<int> numbers;
  Event onPoke;
  // Counts every update, unlike the journal.
  int updates = 0;

  void Poke() { journal().push_back(label + ".Poke"); }
  void Add(int n) { counter += n; journal().push_back(label + ".Add(" + std::to_string(n) + ")"); }
  // A null argument is written as "null", so an event call without a target object can be noted
  // too.
  void Show(GameObject* o) { journal().push_back(label + ".Show(" + (o ? o->name() : "null") + ")"); }

 protected:
  void awake() override { journal().push_back(label + ".awake"); }
  void onEnable() override { journal().push_back(label + ".enable"); }
  void start() override { journal().push_back(label + ".start"); }
  void update() override {
    // Only the first update is noted; otherwise each frame would add an entry and break exact
    // comparisons.
    if (updates++ == 0) journal().push_back(label + ".update");
  }
  void onDisable() override { journal().push_back(label + ".disable"); }
  void onDestroy() override { journal().push_back(label + ".destroy"); }
};

}  // namespace rh::test
