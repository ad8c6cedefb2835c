// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>

#include "test_components.h"

namespace rh::test {
namespace {

// Checks when components wake, enable, start, update and are destroyed, and how handles, copies,
// lookups and transforms behave around those moments. Recorder components push their callbacks
// into one shared journal, and the tests compare its entries or their positions with the order
// they expect. A test builds its own World, changes objects directly and calls step() to let a
// frame pass. Some effects show inside the call itself, such as disabling a subtree, while starts,
// destruction and scene loads need a step, so where each step() stands is part of what is tested.
constexpr float kFrame = 1.0f / 60.0f;

WorldOptions fixtureOptions() {
  WorldOptions o;
  o.contentDir = std::string(RH_TEST_DIR) + "/fixtures/content";
  o.quietLog = true;
  return o;
}

// Gives journal().size() for an entry that is absent, which is larger than the index of any entry
// present. The d.awake check uses that value to mean "never happened".
size_t indexOf(const std::string& entry) {
  auto& j = journal();
  return static_cast<size_t>(std::find(j.begin(), j.end(), entry) - j.begin());
}

class Lifecycle : public ::testing::Test {
 protected:
  // The journal is one static list for the whole process, so entries left by an earlier test would
  // shift every index and exact comparison here.
  void SetUp() override { journal().clear(); }
};

TEST_F(Lifecycle, SceneWakesAndEnablesEverythingBeforeAnyStart) {
  World w(fixtureOptions());
  ASSERT_TRUE(w.scenes().loadFile(w.contentDir() + "/scenes/lifecycle.json", "lifecycle"));
  w.step(kFrame);  // the load happens at the end of this frame
  // The failure text shows the last log line, and the empty check keeps back() from being called
  // on an empty list.
  ASSERT_EQ(w.scenes().activeName(), "lifecycle") << (w.log().lines().empty() ? "" : w.log().lines().back().text);
  w.step(kFrame);
  // a, b (child of a) and c are active; d sits under an inactive parent.
  for (const char* who : {"a", "b", "c"}) {
    EXPECT_LT(indexOf(std::string(who) + ".awake"), indexOf(std::string(who) + ".enable")) << who;
    // Compares each enable with all three starts, nine pairs in all, so one object starting before
    // another is enabled fails even if each object's own order is right.
    for (const char* other : {"a", "b", "c"})
      EXPECT_LT(indexOf(std::string(who) + ".enable"), indexOf(std::string(other) + ".start")) << who << " vs " << other;
    EXPECT_LT(indexOf(std::string(who) + ".start"), indexOf(std::string(who) + ".update")) << who;
  }
  EXPECT_EQ(indexOf("d.awake"), journal().size()) << "an object under an inactive parent never wakes";

  // Deactivating a parent disables its subtree and stops its updates.
  GameObject* a = w.find("A");
  ASSERT_NE(a, nullptr);
  auto* b = w.find("A/B")->getComponent<Recorder>();
  journal().clear();
  a->setActive(false);
  // No step comes between, so both entries must be written inside setActive(), the parent's before
  // the child's.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.disable", "b.disable"}));
  // The counter is compared because Recorder notes only its first update in the journal; later
  // updates would leave no entry to look for.
  int before = b->updates;
  w.step(kFrame);
  EXPECT_EQ(b->updates, before);
  a->setActive(true);
  EXPECT_EQ(journal().back(), "b.enable");
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "b.awake"), 0) << "wake happens once";

  // The inactive parent's child wakes the first time it becomes active in the hierarchy.
  journal().clear();
  // Waking and enabling happen within this call, while the start waits for the next step.
  w.findAny("Off")->setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"d.awake", "d.enable"}));
  w.step(kFrame);
  // Index 2 follows the two entries checked above. The recorders a, b and c have noted their first
  // update already, so they add nothing in this frame.
  EXPECT_EQ(journal()[2], "d.start");
}

TEST_F(Lifecycle, DisabledComponentWakesButDoesNotStartUntilEnabled) {
  World w(fixtureOptions());
  GameObject* o = w.createObject("O");
  auto* r = o->addComponent<Recorder>();  // wakes at once: the object is active
  r->setEnabled(false);
  w.step(kFrame);
  // The component was disabled before its first frame, so the step adds neither a start nor an
  // update.
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.enable", "r.disable"}));
  r->setEnabled(true);
  w.step(kFrame);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.enable", "r.disable", "r.enable", "r.start", "r.update"}));
}

TEST_F(Lifecycle, HandlesReadEmptyOnlyAfterTheFrameEnds) {
  World w(fixtureOptions());
  GameObject* parent = w.createObject("P");
  GameObject* child = w.createObject("C", parent);
  auto* rc = child->addComponent<Recorder>();
  // Handles to the parent, the child and the child's component are all taken before the destroy,
  // to show that each empties though only the parent was named.
  Handle<GameObject> hp(parent), hc(child);
  Handle<Recorder> hr(rc);
  w.destroy(parent);
  EXPECT_TRUE(hp && hc && hr) << "destruction waits for the end of the frame";
  w.step(kFrame);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc) << "children go with their parent";
  EXPECT_FALSE(hr);
  EXPECT_EQ(journal().back(), "r.destroy");
  // Reading through an empty handle throws instead of touching a freed object; the cast only
  // discards the unused value.
  EXPECT_THROW((void)hr->counter, MissingReference);
  EXPECT_EQ(w.objectCount(), 0u);
}

TEST_F(Lifecycle, KeptObjectsSurviveSceneLoadsAndOthersGo) {
  World w(fixtureOptions());
  GameObject* kept = w.createObject("Kept");
  w.keepAcrossLoads(kept);
  // Held by a handle because the load destroys this object, and a raw pointer could not be asked
  // afterwards whether it is gone.
  Handle<GameObject> plain(w.createObject("Plain"));
  w.scenes().loadFile(w.contentDir() + "/scenes/lifecycle.json", "lifecycle");
  w.step(kFrame);
  EXPECT_FALSE(plain);
  EXPECT_NE(w.find("Kept"), nullptr);
  EXPECT_NE(w.find("A"), nullptr);
}

TEST_F(Lifecycle, InstantiatedCopyPointsAtItsOwnParts) {
  World w(fixtureOptions());
  GameObject* src = w.createObject("Car");
  GameObject* wheel = w.createObject("Wheel", src);
  auto* r = src->addComponent<Recorder>();
  // The links cover both cases: wheel lies inside the subtree to be copied, so the copy must point
  // at its own Wheel, while outside must stay the same object.
  r->other = wheel;
  r->label = "car";
  GameObject* outside = w.createObject("Outside");
  r->list = {Handle<GameObject>(wheel), Handle<GameObject>(outside)};
  GameObject* copy = w.instantiate(*src, Vec3{5, 0, 0}, Quat::identity());
  auto* rc = copy->getComponent<Recorder>();
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->label, "car");
  EXPECT_EQ(rc->other.get(), copy->findChild("Wheel"));
  EXPECT_EQ(rc->list[0].get(), copy->findChild("Wheel"));
  EXPECT_EQ(rc->list[1].get(), outside) << "references outside the copied subtree stay";
  EXPECT_EQ(copy->transform().position(), (Vec3{5, 0, 0}));
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "car.awake"), 1) << "the copy wakes; the original woke before its label was set";
}

TEST_F(Lifecycle, ComponentLookupsWalkParentsAndChildren) {
  World w(fixtureOptions());
  GameObject* root = w.createObject("Root");
  GameObject* mid = w.createObject("Mid", root);
  GameObject* leaf = w.createObject("Leaf", mid);
  auto* r = root->addComponent<Recorder>();
  EXPECT_EQ(leaf->getComponentInParent<Recorder>(), r);
  // The recorder sits on root itself, so the search among children has to include the object it
  // starts from.
  EXPECT_EQ(root->getComponentInChildren<Recorder>(), r);
  EXPECT_EQ(root->findChild("Mid/Leaf"), leaf);
  EXPECT_EQ(root->child(0), mid);
  EXPECT_EQ(root->findChild("Mid/Nope"), nullptr);
  EXPECT_EQ(leaf->path(), "Root/Mid/Leaf");
  // Traced from the leaf up: (0, 0, 2) plus mid's offset is (0, 1, 2), and root's yaw of 90
  // degrees turns that into (2, 1, 0).
  mid->transform().setLocalPosition({0, 1, 0});
  root->transform().setLocalRotation(Quat::euler(0, 90, 0));
  leaf->transform().setLocalPosition({0, 0, 2});
  Vec3 p = leaf->transform().position();
  EXPECT_NEAR(p.x, 2, 1e-5);  // +Z turned by a yaw of 90 degrees points along +X
  EXPECT_NEAR(p.y, 1, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
}

// World poses are kept between reads: every change at or above an object must show in the next read.
TEST(TransformPose, EveryChangeAboveShowsInTheNextRead) {
  World w(fixtureOptions());
  GameObject* root = w.createObject("Root");
  GameObject* mid = w.createObject("Mid", root);
  GameObject* leaf = w.createObject("Leaf", mid);
  GameObject* other = w.createObject("Other");
  leaf->transform().setLocalPosition({0, 0, 2});
  auto near = [](Vec3 a, Vec3 b) { return distance(a, b) < 1e-4f; };
  EXPECT_TRUE(near(leaf->transform().position(), {0, 0, 2}));  // read, and kept
  root->transform().setLocalRotation(Quat::euler(0, 90, 0));
  EXPECT_TRUE(near(leaf->transform().position(), {2, 0, 0}));
  EXPECT_TRUE(near(leaf->transform().forward(), {1, 0, 0}));
  // Scaling mid's z by 3 moves the leaf from 2 to 6 along the turned axis. The leaf's own point
  // (0, 0, 1) lies at 3 in mid's space, so it lands at 9.
  mid->transform().setLocalScale({1, 1, 3});
  EXPECT_TRUE(near(leaf->transform().position(), {6, 0, 0}));
  EXPECT_TRUE(near(leaf->transform().transformPoint({0, 0, 1}), {9, 0, 0}));
  other->transform().setLocalPosition({0, 5, 0});
  // With false the leaf keeps its local (0, 0, 2) rather than its world place, so under other at
  // (0, 5, 0) it reads (0, 5, 2).
  leaf->setParent(other, false);
  EXPECT_TRUE(near(leaf->transform().position(), {0, 5, 2}));
  EXPECT_TRUE(near(leaf->transform().forward(), {0, 0, 1}));
  other->transform().setLocalRotation(Quat::euler(0, 180, 0));
  EXPECT_TRUE(near(leaf->transform().position(), {0, 5, -2}));
  // Sets a world position under a parent that is moved and turned, so it must be converted to a
  // local one for the next read to give (1, 1, 1) again.
  leaf->transform().setPosition({1, 1, 1});
  EXPECT_TRUE(near(leaf->transform().position(), {1, 1, 1}));
}

}  // namespace
}  // namespace rh::test
