// SPDX-License-Identifier: MIT
// A frame visits only the components that implement a phase; the order of those it visits stays the
// creation order while others come and go between and during frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/world.h"

namespace rh::test {

std::vector<std::string>& phaseLog() {
  static std::vector<std::string> log;
  return log;
}

class PhaseTicker : public Component {
 public:
  std::string label;
  bool late = false;  // also note lateUpdate

 protected:
  void update() override { phaseLog().push_back(label); }
  void lateUpdate() override {
    if (late) phaseLog().push_back(label + ".late");
  }
};

// Implements nothing per frame; inherits every phase's default.
class PhaseIdle : public Component {
 public:
  int starts = 0;

 protected:
  void start() override { ++starts; }
};

}  // namespace rh::test

using rh::test::PhaseIdle;
using rh::test::PhaseTicker;
RH_COMPONENT(PhaseTicker) { t.field("label", &PhaseTicker::label); }
RH_COMPONENT(PhaseIdle) {}

namespace rh::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

WorldOptions quiet() {
  WorldOptions o;
  o.quietLog = true;
  return o;
}

std::vector<std::string> frame(World& w) {
  phaseLog().clear();
  w.step(kFrame);
  return phaseLog();
}

PhaseTicker* ticker(World& w, const std::string& label, bool late = false) {
  auto* t = w.createObject(label)->addComponent<PhaseTicker>();
  t->label = label;
  t->late = late;
  return t;
}

TEST(UpdatePhases, OrderStaysCreationOrderAsComponentsComeAndGo) {
  World w(quiet());
  // Idle components between tickers leave the lists after their first frame.
  for (const char* l : {"a", "b", "c", "d"}) {
    ticker(w, l);
    w.createObject(std::string("idle-") + l)->addComponent<PhaseIdle>();
  }
  EXPECT_EQ(frame(w), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(frame(w), (std::vector<std::string>{"a", "b", "c", "d"}));

  struct Case {
    const char* what;
    std::vector<std::string> destroy, add;
    std::vector<std::string> expected;  // the frame after
  };
  const Case cases[] = {
      {"one from the middle goes", {"b"}, {}, {"a", "c", "d"}},
      {"a new one joins at the end", {}, {"e"}, {"a", "c", "d", "e"}},
      {"the first and last go while one joins", {"a", "e"}, {"f"}, {"c", "d", "f"}},
  };
  for (const Case& c : cases) {
    for (const std::string& n : c.destroy) w.destroy(w.find(n));
    w.step(kFrame);  // destruction happens at the end of this frame
    for (const std::string& n : c.add) ticker(w, n);
    EXPECT_EQ(frame(w), c.expected) << c.what;
  }
}

TEST(UpdatePhases, IdleComponentsStillStartAndLaterTickersOfTheirTypeStillRun) {
  World w(quiet());
  auto* idle = w.createObject("idle")->addComponent<PhaseIdle>();
  ticker(w, "a", true);
  EXPECT_EQ(frame(w), (std::vector<std::string>{"a", "a.late"}));
  EXPECT_EQ(idle->starts, 1);
  // A second idle component of the same type never joins the lists, yet starts like any other.
  auto* idle2 = w.createObject("idle2")->addComponent<PhaseIdle>();
  ticker(w, "b");
  EXPECT_EQ(frame(w), (std::vector<std::string>{"a", "b", "a.late"}));
  EXPECT_EQ(idle2->starts, 1);
  // Disabling and enabling again keeps a ticker in its place.
  w.find("a")->getComponent<PhaseTicker>()->setEnabled(false);
  EXPECT_EQ(frame(w), (std::vector<std::string>{"b"}));
  w.find("a")->getComponent<PhaseTicker>()->setEnabled(true);
  EXPECT_EQ(frame(w), (std::vector<std::string>{"a", "b", "a.late"}));
}

TEST(UpdatePhases, ComponentAddedBetweenFramesRunsInTheNextFrame) {
  World w(quiet());
  ticker(w, "a");
  w.step(kFrame);
  // Added between frames by game code, as a spawner would.
  ticker(w, "b");
  w.destroy(w.find("a"));
  EXPECT_EQ(frame(w), (std::vector<std::string>{"b"})) << "a destroyed object's components skip the frame";
  ticker(w, "c");
  EXPECT_EQ(frame(w), (std::vector<std::string>{"b", "c"}));
}

}  // namespace
}  // namespace rh::test
