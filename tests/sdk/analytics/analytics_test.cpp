// SPDX-License-Identifier: MIT
// The local analytics queue: events kept across restarts and kills, the name rule, the collection switch,
// the dependency check, and a broken queue file moved aside.
#include "sdk/analytics/local_analytics.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/engine/saves/store_test_support.h"

namespace rh {
namespace {

using test::filesStartingWith;
using test::readFile;
using test::writeFile;

// Exercises LocalAnalytics against a real queue file in a temporary folder. A restart is played by
// ending or closing one instance and opening the same folder again, and a crash by a child process
// that kills itself. The fixture's log is shared by the instances a test makes in its own process,
// so warnings() counts across reopens until the log is cleared. names() reduces the events to
// their order and names, leaving numbers and times to the tests that check them.
class AnalyticsTest : public ::testing::Test {
 protected:
  // Quiet lines are still recorded, which warnings() and the checks on log text rely on.
  AnalyticsTest() { log.setQuiet(true); }

  static std::vector<std::string> names(const Analytics& a) {
    std::vector<std::string> out;
    for (const Analytics::Event& e : a.events()) out.push_back(e.name);
    return out;
  }
  size_t warnings() const {
    size_t n = 0;
    for (const Log::Line& l : log.lines()) n += l.level == LogLevel::Warning;
    return n;
  }

  // Instances are locals of the test bodies, so they are destroyed before this folder and log are.
  test::TempDir dir;
  Log log;
};

TEST_F(AnalyticsTest, EventsSurviveReopenInOrderAndNumberingContinues) {
  {
    // The inner scope ends this instance without a call to close(), so its events have to be in
    // the file by the time the next one opens.
    LocalAnalytics analytics(log);
    ASSERT_TRUE(analytics.open(dir.path()));
    analytics.logEvent("level_start");
    analytics.logEvent("level_complete");
    analytics.logEvent("level_start");
    EXPECT_TRUE(log.contains("analytics: logged \"level_complete\""));
  }
  LocalAnalytics analytics(log);
  ASSERT_TRUE(analytics.open(dir.path()));
  analytics.logEvent("ad_shown");
  const auto events = analytics.events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(names(analytics),
            (std::vector<std::string>{"level_start", "level_complete", "level_start", "ad_shown"}));
  // UTC with milliseconds, each field of fixed width, so comparing two times as strings below also
  // compares them in time.
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].seq, static_cast<long long>(i + 1));
    EXPECT_TRUE(std::regex_match(events[i].time, iso)) << events[i].time;
    if (i > 0) {
      // Equal times are allowed, as two events can fall in the same millisecond.
      EXPECT_LE(events[i - 1].time, events[i].time);
    }
  }
  EXPECT_EQ(analytics.pendingCount(), 4u);

  std::ostringstream out;
  analytics.printEvents(out);
  std::string expected;
  // One line per event: number, time and name, separated by tabs.
  for (const auto& e : events) expected += std::to_string(e.seq) + "\t" + e.time + "\t" + e.name + "\n";
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(warnings(), 0u);
}

TEST_F(AnalyticsTest, EventsSurviveTheProcessBeingKilled) {
  {
    LocalAnalytics analytics(log);
    ASSERT_TRUE(analytics.open(dir.path()));
    analytics.logEvent("game_open");
  }
  const bool killed = test::runKilledChild([&] {
    // The child has its own log, so its lines stay out of the warnings() check at the end.
    Log childLog;
    childLog.setQuiet(true);
    LocalAnalytics analytics(childLog);
    // Returning here leaves out the SIGKILL, while the test demands a child that was killed.
    if (!analytics.open(dir.path())) return;
    analytics.logEvent("level_start");
    analytics.logEvent("level_failed");
    // SIGKILL cannot be caught, so no destructor or close() runs: both events must have been saved
    // by logEvent() itself.
    raise(SIGKILL);
  });
  ASSERT_TRUE(killed);
  LocalAnalytics analytics(log);
  ASSERT_TRUE(analytics.open(dir.path()));
  EXPECT_EQ(names(analytics), (std::vector<std::string>{"game_open", "level_start", "level_failed"}));
  EXPECT_EQ(analytics.events().back().seq, 3);
  EXPECT_EQ(warnings(), 0u);
}

TEST_F(AnalyticsTest, InvalidNamesAreDroppedWithAWarning) {
  LocalAnalytics analytics(log);
  ASSERT_TRUE(analytics.open(dir.path()));
  // Forty characters is the longest name accepted; the same name with one more letter is among the
  // rejected ones.
  const std::string longest(40, 'a');
  const std::string valid[] = {"a", "Level_2_start", longest, "x_"};
  for (const std::string& name : valid) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Analytics::isValidEventName(name));
    analytics.logEvent(name);
  }
  // Each entry breaks a rule: empty, a leading digit or underscore, a space, a hyphen, 41
  // characters, non-ASCII bytes, a newline and an embedded NUL. The last needs its explicit length
  // of 4, or the string would end before the NUL and be the valid name "nul".
  const std::string invalid[] = {"",
                                 "2fast",
                                 "_hidden",
                                 "level start",
                                 "level-start",
                                 longest + "b",
                                 "caf\xc3\xa9",
                                 "line\n",
                                 std::string("nul\0", 4)};
  for (const std::string& name : invalid) {
    SCOPED_TRACE(name);
    // Cleared per name, so that exactly one warning can be asked of each.
    log.clear();
    EXPECT_FALSE(Analytics::isValidEventName(name));
    analytics.logEvent(name);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text.rfind("analytics: dropped event \"", 0), 0u) << log.lines()[0].text;
  }
  EXPECT_EQ(analytics.pendingCount(), 4u);
  LocalAnalytics reopened(log);
  // The first instance lets go of the queue before the second opens it.
  analytics.close();
  ASSERT_TRUE(reopened.open(dir.path()));
  EXPECT_EQ(names(reopened), (std::vector<std::string>{"a", "Level_2_start", longest, "x_"}));
}

TEST_F(AnalyticsTest, DisabledCollectionDropsEvents) {
  LocalAnalytics analytics(log);
  ASSERT_TRUE(analytics.open(dir.path()));
  analytics.logEvent("before");
  analytics.setCollectionEnabled(false);
  analytics.logEvent("while_off");
  analytics.setCollectionEnabled(true);
  analytics.logEvent("after");
  EXPECT_EQ(names(analytics), (std::vector<std::string>{"before", "after"}));
  // Unlike an invalid name, an event dropped by the switch leaves no trace in the log.
  EXPECT_FALSE(log.contains("\"while_off\""));
  analytics.close();
  // Reopening reads the queue back from disk, which shows the dropped event was not saved either.
  ASSERT_TRUE(analytics.open(dir.path()));
  EXPECT_EQ(names(analytics), (std::vector<std::string>{"before", "after"}));
}

TEST_F(AnalyticsTest, DependencyCheckAnswersOnceOpen) {
  LocalAnalytics analytics(log);
  std::vector<bool> answers;
  analytics.checkDependencies([&](bool ok) {
    answers.push_back(ok);
    // Asked while an answer is being delivered, this second question must be answered too before
    // open() returns.
    analytics.checkDependencies([&](bool again) { answers.push_back(again); });  // asking again from inside
  });
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(analytics.open(dir.path()));
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  // Once the queue is open the answer comes within the call itself, making three.
  analytics.checkDependencies([&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers.size(), 3u);

  // No file to save to: the check says so, and events still queue in memory.
  test::writeFile(dir.file("plainfile"), "x");
  LocalAnalytics inMemory(log);
  // Starts as true, so finding false below proves that the callback ran.
  bool answer = true;
  // A folder cannot be made beneath a plain file, so open() has to fail.
  EXPECT_FALSE(inMemory.open(dir.file("plainfile") + "/sub"));
  inMemory.checkDependencies([&](bool ok) { answer = ok; });
  EXPECT_FALSE(answer);
  inMemory.logEvent("level_start");
  EXPECT_EQ(inMemory.pendingCount(), 1u);
}

TEST_F(AnalyticsTest, BrokenQueueFileIsMovedAside) {
  // A save store in the queue's place is a valid database but not a queue.
  std::string saveStore;
  {
    test::TempDir other;
    Prefs prefs(log);
    prefs.open(other.path());
    prefs.setInt("coins", 3);
    // Closed before its file is read, so the copy is taken from a finished database.
    prefs.close();
    saveStore = readFile(other.file("saves.sqlite3"));
  }
  const std::string cases[] = {"not a queue at all, just some text long enough to be a file header......",
                               saveStore};
  for (const std::string& original : cases) {
    test::TempDir caseDir;
    const std::string path = caseDir.file("analytics.sqlite3");
    writeFile(path, original);
    // Drops the previous case's lines, so the count of one warning belongs to this case.
    log.clear();
    LocalAnalytics analytics(log);
    ASSERT_TRUE(analytics.open(caseDir.path()));
    // Sorted, the moved file comes before any side file moved with it.
    const auto broken = filesStartingWith(caseDir.path(), "analytics.sqlite3.broken-");
    ASSERT_FALSE(broken.empty());
    // The old file is kept byte for byte under its new name.
    EXPECT_EQ(readFile(caseDir.file(broken[0])), original);
    ASSERT_EQ(warnings(), 1u);
    EXPECT_TRUE(log.contains("analytics: \"" + path + "\" is not a readable analytics queue ("));
    EXPECT_TRUE(log.contains("moved it to \"" + caseDir.file(broken[0]) + "\" and starting fresh"));
    analytics.logEvent("level_start");
    analytics.close();
    ASSERT_TRUE(analytics.open(caseDir.path()));
    // The replacement queue outlives a reopen and holds nothing but the event logged after the
    // move.
    EXPECT_EQ(names(analytics), (std::vector<std::string>{"level_start"}));
  }
}

}  // namespace
}  // namespace rh
