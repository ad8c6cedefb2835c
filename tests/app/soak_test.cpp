// SPDX-License-Identifier: MIT
// A long session stays flat: every scene and level loaded round after round in one process leaves
// the same objects, listeners, scheduled calls and tweens behind, and the heap grows by less than
// 1 MB per 1,000 loads after the first round. The suite runs a few rounds; bench_soak runs
// twenty and prints the frame cost of each (see bench/soak.cpp).
#include <gtest/gtest.h>

#include "app/soak.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

TEST(Soak, RoundsOfEveryLevelLeaveNothingBehind) {
  auto w = gameWorld();
  Soak soak(*w, 5);
  const SoakRound first = soak.round();  // warm-up: caches of templates, assets and fonts fill here
  ASSERT_GT(first.loads, 7) << "every scene of the build list and the levels of every mode";
  SoakRound last = first;
  int loads = 0;
  const int rounds = 3;
  for (int i = 0; i < rounds; ++i) {
    last = soak.round();
    loads += last.loads;
    EXPECT_EQ(last.loads, first.loads);
    EXPECT_EQ(last.objects, first.objects) << "round " << i + 2;
    EXPECT_EQ(last.stepListeners, first.stepListeners) << "round " << i + 2;
    EXPECT_EQ(last.scheduled, first.scheduled) << "round " << i + 2;
    EXPECT_EQ(last.tweens, first.tweens) << "round " << i + 2;
    EXPECT_LE(last.logLines, w->log().capacity());
  }
  if (first.heapBytes > 0) {  // known outside the address sanitizer
    const double grown = static_cast<double>(last.heapBytes) - static_cast<double>(first.heapBytes);
    EXPECT_LE(grown, 1024.0 * 1024.0 * loads / 1000.0)
        << "heap " << first.heapBytes << " -> " << last.heapBytes << " bytes over " << loads << " loads";
  }
}

TEST(Soak, TheLogKeepsTheNewestLinesAndCountsThemAll) {
  Log log;
  log.setQuiet(true);
  log.setCapacity(3);
  for (int i = 0; i < 10; ++i) log.info("line " + std::to_string(i));
  EXPECT_EQ(log.written(), 10u);
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines().front().text, "line 7");
  EXPECT_EQ(log.lines().back().text, "line 9");
  EXPECT_FALSE(log.contains("line 6"));
}

}  // namespace
}  // namespace rh::test
