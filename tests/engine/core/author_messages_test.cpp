// SPDX-License-Identifier: MIT
// Messages that tell the author of a scene what to fix: a missing reference names the field and the
// path the scene gave it, once rather than every frame; unregistered types are named as written.
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "test_components.h"

namespace rh::test {

// Reaches through its reference every frame, as game code does with a scene reference.
class Follower : public Component {
 public:
  Handle<GameObject> target;
  Handle<Recorder> recorder;

 protected:
  void update() override { target->setActive(true); }
};

class NeverRegistered : public Component {};

}  // namespace rh::test

using rh::test::Follower;
RH_COMPONENT(Follower) {
  t.field("target", &Follower::target);
  t.field("recorder", &Follower::recorder);
}

namespace rh::test {
namespace {

size_t linesContaining(World& w, const std::string& text) {
  size_t n = 0;
  for (const auto& l : w.log().lines()) n += l.text.find(text) != std::string::npos;
  return n;
}

TEST(AuthorMessages, MissingReferenceNamesTheFieldAndItsPathOnce) {
  struct Case {
    const char* scene;
    bool destroyTarget;
    const char* expected;
  } cases[] = {
      {"{\"objects\": [{\"name\": \"Lamp\"}, {\"name\": \"F\", \"components\": [{\"type\": \"Follower\",\n \"target\": \"Lamp\"}]}]}",
       true, "update of Follower on \"F\": reference to a missing or destroyed object; empty references: field target (set to \"Lamp\" at t.json:2, that object is gone), field recorder (not set in the scene)"},
      {"{\"objects\": [{\"name\": \"F\", \"components\": [{\"type\": \"Follower\", \"target\": null}]}]}",
       false, "empty references: field target (not set in the scene), field recorder (not set in the scene)"},
  };
  for (const Case& c : cases) {
    WorldOptions o;
    o.quietLog = true;
    World w(o);
    std::string err;
    auto& l = WorldInternals::loader(w);
    auto p = l.parseText(c.scene, "t.json", err);
    ASSERT_TRUE(p && l.build(*p, err)) << err;
    if (c.destroyTarget) w.destroy(w.find("Lamp"));
    for (int i = 0; i < 30; ++i) w.step(1 / 60.0f);
    EXPECT_EQ(linesContaining(w, c.expected), 1u) << c.expected << "\n  last: " << (w.log().lines().empty() ? "" : w.log().lines().back().text);
    EXPECT_EQ(linesContaining(w, "reference to a missing"), 1u) << "said once, not every frame";
  }
}

TEST(AuthorMessages, AnUnregisteredTypeIsNamedAsWritten) {
  try {
    typeOf<NeverRegistered>();
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("component type not registered: rh::test::NeverRegistered"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace rh::test
