// SPDX-License-Identifier: MIT
// Purchases in the garage survive the game being killed at any moment: the coins spent and the item
// owned are written together, so a kill never keeps one without the other.
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <random>

#include "game/shell/garage.h"
#include "game/shell/progress_record.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/engine/saves/store_test_support.h"

namespace rh::test {
namespace {

constexpr int kStartCoins = 40000;  // more than the whole catalogue costs

int owedFor(const Prefs& prefs, int& ownedCount) {
  int spent = 0;
  ownedCount = 0;
  for (int i = 0; i < garage::kItemCount; ++i)
    if (garage::kCatalogue[i].price > 0 && garage::owned(prefs, i)) {
      spent += garage::kCatalogue[i].price;
      ++ownedCount;
    }
  return spent;
}

TEST(GarageDurability, AKillDuringPurchasesNeverSplitsCoinsFromTheItem) {
  std::mt19937 random(20270104);
  int roundsWithSomeBought = 0, roundsCutShort = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    {
      Log quiet;
      quiet.setQuiet(true);
      Prefs prefs(quiet);
      ASSERT_TRUE(prefs.open(dir.path()));
      prefs.setInt(progress::kCoins, kStartCoins);
    }
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(acks[0]);
      Log quiet;
      quiet.setQuiet(true);
      Prefs prefs(quiet);
      if (!prefs.open(dir.path())) _exit(1);
      prefs.setInt("Warm", 1);  // the first write of a process sets up the journal; the purchases follow at full pace
      const int ready = -1;
      if (write(acks[1], &ready, sizeof ready) != sizeof ready) _exit(1);
      // Every item on sale, in turn, as fast as the store takes them; each one reported once bought.
      for (int i = 0; i < garage::kItemCount; ++i)
        if (garage::buy(prefs, i) == garage::BuyResult::Bought && write(acks[1], &i, sizeof i) != sizeof i) _exit(1);
      raise(SIGKILL);
    }
    close(acks[1]);
    int item = 0;
    ASSERT_EQ(read(acks[0], &item, sizeof item), static_cast<ssize_t>(sizeof item));  // the store is open
    // Killed once a given number of purchases were reported (a different number each round), while
    // the next ones are on their way; a few rounds wait a little longer, up to all of them.
    const int target = round % 22;
    int acked = 0;
    while (acked < target && read(acks[0], &item, sizeof item) == sizeof item) ++acked;
    if (round % 5 == 4) {
      const timespec pause{0, std::uniform_int_distribution<long>(0, 2'000'000)(random)};
      nanosleep(&pause, nullptr);
    }
    kill(child, SIGKILL);
    while (read(acks[0], &item, sizeof item) == sizeof item) ++acked;
    close(acks[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    Log log;
    log.setQuiet(true);
    Prefs prefs(log);
    ASSERT_TRUE(prefs.open(dir.path()));
    int ownedCount = 0;
    const int spent = owedFor(prefs, ownedCount);
    EXPECT_EQ(kStartCoins - prefs.getInt(progress::kCoins), spent) << ownedCount << " items owned";
    // Every purchase reported is kept; the one in flight at the kill may or may not have landed.
    EXPECT_GE(ownedCount, acked);
    EXPECT_LE(ownedCount, acked + 1);
    // What is on was bought.
    for (int s = 0; s < static_cast<int>(garage::Slot::Count); ++s) {
      const garage::Slot slot = static_cast<garage::Slot>(s);
      const int on = garage::itemAt(slot, prefs.getInt(garage::slotInfo(slot).key));
      EXPECT_TRUE(on >= 0 && garage::owned(prefs, on)) << garage::slotInfo(slot).key;
    }
    roundsWithSomeBought += ownedCount > 0;
    roundsCutShort += ownedCount < garage::kItemCount - static_cast<int>(garage::Slot::Count);  // the free ones
  }
  // The kills landed both in the middle of the purchases and after some of them.
  EXPECT_GT(roundsWithSomeBought, 3);
  EXPECT_GT(roundsCutShort, 0);
}

}  // namespace
}  // namespace rh::test
