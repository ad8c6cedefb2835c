// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "test_components.h"

namespace rh::test {
namespace {

// Checks that scene and template files turn into the right objects, and that faulty ones are
// refused with a message naming file, line and place. Some tests drive the loader directly,
// parsing a file and then building it into a World; others go through the scene manager, the
// template call or the real program run as a child process. Recorder's fields and journal show
// what the loader filled in and which event calls ran. These options point the World at the
// fixture content, from which the relative paths are resolved.
WorldOptions fixtureOptions() {
  WorldOptions o;
  o.contentDir = std::string(RH_TEST_DIR) + "/fixtures/content";
  o.quietLog = true;
  return o;
}

// Runs both stages and returns their shared error text; an empty string means both went through.
// Building is tried only when parsing gave a result, so a syntax fault comes back as the parser
// wrote it.
std::string loadError(World& w, const std::string& rel) {
  std::string err;
  SceneLoader& l = WorldInternals::loader(w);
  auto p = l.parse(w.contentDir() + "/" + rel, err);
  if (p) l.build(*p, err);
  return err;
}

TEST(SceneFile, FieldsReferencesEventsAndTemplatesLoad) {
  journal().clear();
  World w(fixtureOptions());
  EXPECT_EQ(loadError(w, "scenes/fields.json"), "");
  GameObject* panel = w.find("Panel");
  ASSERT_NE(panel, nullptr);
  auto* r = panel->getComponent<Recorder>();
  EXPECT_EQ(panel->tag(), "Player");
  EXPECT_EQ(panel->transform().localScale(), Vec3::one() * 2);
  EXPECT_EQ(r->counter, 7);
  EXPECT_FLOAT_EQ(r->speed, 1.5f);
  EXPECT_TRUE(r->flag);
  EXPECT_EQ(r->tint, (Color{1, 128 / 255.0f, 0, 1}));
  GameObject* cone = panel->findChild("Child");
  ASSERT_NE(cone, nullptr) << "a template instance takes the name given in the scene";
  EXPECT_EQ(cone->tag(), "Hurdles");
  EXPECT_EQ(r->other.get(), cone);
  // A component may refer to itself: peer resolves to the very recorder that holds it.
  EXPECT_EQ(r->peer.get(), r);
  ASSERT_EQ(r->list.size(), 3u);
  // An empty entry still takes its place in the list, which is why the size above is 3.
  EXPECT_FALSE(r->list[2]);
  EXPECT_EQ(r->numbers, (std::vector<int>{1, 2, 3}));
  // The template resolved its own references inside itself.
  EXPECT_EQ(cone->getComponent<Recorder>()->other.get(), cone->findChild("Tip"));
  // The counter was loaded as 7 and ends at 12, so the event's Add calls sum to 5. Show comes last
  // and receives the object Child, with the label "p" from the file.
  r->onPoke.invoke();
  EXPECT_EQ(r->counter, 12);
  EXPECT_EQ(journal().back(), "p.Show(Child)");
}

TEST(SceneFile, BrokenFilesNameTheFileTheLineAndTheFault) {
  // The expected text is only part of the message, since the error may carry a directory before
  // the file name or more text after it.
  struct Case {
    const char* file;
    const char* expected;
  } cases[] = {
      {"scenes/broken/unknown_component.json", "unknown_component.json:5: objects[0] \"Hud\" > children[0] \"Timer\" > components[0]: unknown component \"Stopwatch\""},
      {"scenes/broken/wrong_type.json", "wrong_type.json:6: objects[0] \"Truck\" > components[0] Recorder.speed: expected a number, found the string \"fast\""},
      {"scenes/broken/dangling.json", "dangling.json:3: objects[0] \"Menu\" > components[0] Recorder.other: dangling reference: no object \"Canvas/Panel\" in this file"},
      {"scenes/broken/unknown_field.json", "unknown field \"lable\" (Recorder has: label, counter,"},
      {"scenes/broken/syntax.json", "syntax.json:2: not valid JSON"},
      {"scenes/broken/unnamed.json", "unnamed.json:3: objects[0] \"Object\" > children[0] \"Object\" > components[0]: unknown component \"Stopwatch\""},
  };
  for (const Case& c : cases) {
    // A new World for each case, so that the object count of 0 below speaks of this file alone.
    World w(fixtureOptions());
    std::string err = loadError(w, c.file);
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.file << "\n  got: " << err;
    EXPECT_EQ(w.objectCount(), 0u) << c.file << ": a broken scene leaves nothing behind";
  }
}

TEST(SceneFile, BrokenSceneStopsTheRunnerWithAMessage) {
  // Standard error is joined to standard output because popen reads only the latter, so the
  // message is found whichever stream it was written to.
  std::string cmd = std::string(RH_BINARY) + " --headless --scene-file " + RH_TEST_DIR +
                    "/fixtures/content/scenes/broken/unknown_component.json --data-dir /tmp/rh-broken-scene-test 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  // pclose waits for the program to end and returns a wait status, from which WEXITSTATUS takes
  // the exit code. The output has been read to its end by then.
  int status = pclose(p);
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(out.find("unknown_component.json:5: objects[0] \"Hud\" > children[0] \"Timer\" > components[0]: unknown component \"Stopwatch\""), std::string::npos) << out;
}

TEST(SceneFile, HeldAsynchronousLoadWaitsAtNinetyPercent) {
  World w(fixtureOptions());
  // loadAsync takes the name on the left; the build list maps it to the file.
  w.scenes().setBuildList({{"first", w.contentDir() + "/scenes/lifecycle.json"},
                           {"second", w.contentDir() + "/scenes/fields.json"}});
  auto op = w.scenes().loadAsync("second");
  ASSERT_TRUE(op);
  // Set before the first step, as otherwise the scene could activate during the loop. Thirty
  // frames then pass with progress at 0.9 and no Panel in the world.
  op->setAllowSceneActivation(false);
  for (int i = 0; i < 30; ++i) w.step(1 / 60.0f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(w.find("Panel"), nullptr);
  op->setAllowSceneActivation(true);
  // One frame after the release is enough to finish the load and swap the scene in.
  w.step(1 / 60.0f);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(w.scenes().activeName(), "second");
  EXPECT_NE(w.find("Panel"), nullptr);
}

TEST(SceneFile, TemplatesInstantiateByPathAndMissingOnesAreReported) {
  World w(fixtureOptions());
  GameObject* parent = w.createObject("Level");
  GameObject* cone = w.instantiateTemplate("Props/Cone", Vec3{1, 0, 2}, Quat::identity(), parent);
  ASSERT_NE(cone, nullptr);
  EXPECT_EQ(cone->parent(), parent);
  EXPECT_EQ(cone->transform().position(), (Vec3{1, 0, 2}));
  // A missing template gives null and a log line instead of an exception, so callers have to check
  // the result.
  EXPECT_EQ(w.instantiateTemplate("Props/Nope"), nullptr);
  EXPECT_TRUE(w.log().contains("no template \"Props/Nope\""));
  // A path that climbs out with ".." yields null as well.
  EXPECT_EQ(w.instantiateTemplate("../secret"), nullptr);
}

}  // namespace
}  // namespace rh::test

namespace rh::test {
namespace {
// Calls parse and build itself instead of using loadError, so that a failure in either stops the
// test with its message before the object A is looked up and dereferenced.
TEST(SceneFile, ComponentKeyNamesTheTypeWhenAFieldIsCalledType) {
  World w(fixtureOptions());
  std::string err;
  auto& l = WorldInternals::loader(w);
  std::string file = std::string(RH_TEST_DIR) + "/fixtures/content/scenes/component_key.json";
  auto p = l.parse(file, err);
  ASSERT_TRUE(p) << err;
  ASSERT_TRUE(l.build(*p, err)) << err;
  EXPECT_EQ(w.find("A")->getComponent<Recorder>()->label, "named");
}
}  // namespace
}  // namespace rh::test
