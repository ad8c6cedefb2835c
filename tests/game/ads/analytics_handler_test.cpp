// SPDX-License-Identifier: MIT
// The analytics component: level events by name with their log lines, nothing offline, and the
// start-up check of the analytics queue.
#include <gtest/gtest.h>

#include "game/ads/analytics_handler.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

// Methods are looked up by name on the component's type and called with a list of Values, so
// renaming a method or changing its parameters breaks the matching case. Every case gets a fresh
// world, which keeps one case's events and log lines from satisfying the next.
TEST(AnalyticsHandler, LevelEventsCarryTheirNamesAndLogLines) {
  // The event name and the log line are separate texts. For "2" and "7" the event is
  // Mode_started_2level_started_7, its halves joined with no separator, while the log line reads
  // level_started2_7.
  struct Case { const char* method; std::vector<Value> args; const char* event; const char* line; } cases[] = {
      {"logLevelStarted", {Value::ofString("2")}, "Mode_started_2", "Analytics: level_started2"},
      {"logLevelStarted2", {Value::ofString("2"), Value::ofString("7")}, "Mode_started_2level_started_7", "Analytics: level_started2_7"},
      {"logLevelCompleted", {Value::ofString("7")}, "Level_completed_7", "Analytics: level_completed_7"},
      {"logLevelCompleted2", {Value::ofString("4"), Value::ofString("0")}, "Mode_completed_4Level_completed_0", "Analytics: level_completed_4_0"},
      {"logLevelFailed", {Value::ofInt(12)}, "level_failed_12", "Analytics: level_failed_12"},
      {"logLevelFailed2", {Value::ofString("1"), Value::ofString("3")}, "Mode_Failed_1Level_Failed_3", "Analytics: level_Failed_1_3"},
  };
  for (bool online : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.method) + (online ? " online" : " offline"));
      auto w = gameWorld();
      w->device().overrideReachability(online ? Reachability::ViaLocalNetwork : Reachability::NotReachable);
      auto* handler = w->createObject("Analytics")->addComponent<AnalyticsHandler>();
      EXPECT_EQ(AnalyticsHandler::instance.get(), handler);
      handler->type().method(c.method)->call(handler, c.args);
      const auto events = w->analytics().events();
      if (online) {
        // This has to be an ASSERT: events[0] is read next and must not be touched when the list
        // is empty.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.event);
        EXPECT_TRUE(w->log().contains(c.line));
      } else {
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(w->log().contains(c.line));
      }
    }
  }
}

TEST(AnalyticsHandler, InstanceLastsWhileEnabled) {
  auto w = gameWorld();
  GameObject* o = w->createObject("Analytics");
  auto* handler = o->addComponent<AnalyticsHandler>();
  EXPECT_EQ(AnalyticsHandler::instance.get(), handler);
  // Switching the object off is enough to empty the shared handle; the component itself is not
  // destroyed.
  o->setActive(false);
  EXPECT_FALSE(AnalyticsHandler::instance);
}

TEST(AnalyticsHandler, AnUnusableQueueIsReportedOnceAtStart) {
  TempDir dir;
  // A plain file takes the place of the data folder, so no folder or file can be created beneath
  // it.
  writeFile(dir.file("not-a-folder"), "x");
  auto w = gameWorld(dir.file("not-a-folder"));  // neither saves nor events can be opened here
  w->device().overrideReachability(Reachability::ViaCarrierData);
  w->createObject("Analytics")->addComponent<AnalyticsHandler>();
  w->step(kFrame);
  size_t errors = 0;
  // Only Error lines that begin with this text count (find returns 0), so whatever follows the
  // text may vary.
  for (const auto& l : w->log().lines())
    errors += l.level == LogLevel::Error && l.text.find("Analytics: could not resolve the analytics dependencies") == 0;
  EXPECT_EQ(errors, 1u);
}

}  // namespace
}  // namespace rh::test
