// SPDX-License-Identifier: MIT
// The garage's catalogue keeps the shape the game promises, and what a save says is owned and on is
// read safely whatever the save holds.
#include "game/shell/garage.h"

#include <gtest/gtest.h>

#include "game/shell/progress_record.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace rh::garage {
namespace {

// Walks the catalogue slot by slot, turning a position within a slot into a catalogue index with
// itemAt, and checks prices and looks. The second test then uses one paint slot to follow a stored
// choice through ownership, equipping and buying. Both lean on position 0 of a slot being its free
// item, which is what a bad save falls back to.
TEST(GarageCatalogue, EverySlotStartsFreeAndPaintsAndBodiesArePricedAsPromised) {
  int highestPaint = 0;
  for (int s = 0; s < static_cast<int>(Slot::Count); ++s) {
    const Slot slot = static_cast<Slot>(s);
    SCOPED_TRACE(slotInfo(slot).key);
    ASSERT_GE(itemsIn(slot), slot == Slot::BodyTruck ? 3 : 7) << "the free item and at least six (two bodies) on sale";
    EXPECT_EQ(kCatalogue[itemAt(slot, 0)].price, 0) << "the first is free";
    for (int n = 1; n < itemsIn(slot); ++n) {
      const Item& it = kCatalogue[itemAt(slot, n)];
      // Strictly dearer than its neighbour, so with the first at 0 nothing else in the row can be
      // free.
      EXPECT_GT(it.price, kCatalogue[itemAt(slot, n - 1)].price) << it.name << ": dearer along the row";
      if (slot == Slot::BodyTruck) continue;
      EXPECT_GE(it.price, 200) << it.name;
      EXPECT_LE(it.price, 2000) << it.name;
      ASSERT_NE(it.look, nullptr) << it.name;
      EXPECT_EQ(it.look[0], '#') << it.name << ": a paint is a colour";
      // Gathered over all paint slots before the bodies are compared, so the result does not
      // depend on where BodyTruck stands in the enum.
      highestPaint = std::max(highestPaint, it.price);
    }
  }
  for (int n = 1; n < itemsIn(Slot::BodyTruck); ++n)
    EXPECT_GT(kCatalogue[itemAt(Slot::BodyTruck, n)].price, highestPaint) << "bodies cost more than any paint";
  // The index the scenarios use: item 1 is the first truck paint on sale.
  EXPECT_EQ(kCatalogue[1].slot, Slot::PaintTruck);
  EXPECT_EQ(indexInSlot(1), 1);
  EXPECT_EQ(ownedKey(1), "OwnedPaintTruck1");
  EXPECT_EQ(ownedKey(itemAt(Slot::BodyTruck, 2)), "OwnedBodyTruck2");
  // An index outside the catalogue gives an empty key or a null item.
  EXPECT_EQ(ownedKey(-1), "");
  EXPECT_EQ(item(kItemCount), nullptr);
}

TEST(GarageSaves, WhatIsOnIsAlwaysSomethingOwned) {
  Log log;
  log.setQuiet(true);
  Prefs prefs(log);  // in memory
  const int free = itemAt(Slot::PaintCar, 0), fourth = itemAt(Slot::PaintCar, 3);
  struct Case {
    const char* what;
    int stored;
    bool ownFourth;
    int expected;
  };
  // The stored number is a position in the slot, not a catalogue index: 3 means the fourth paint.
  // The 99 and -2 cases own that paint, so only the bad position can cause the fallback.
  const Case cases[] = {
      {"nothing stored", 0, false, free},
      {"an item bought", 3, true, fourth},
      {"an item never bought", 3, false, free},
      {"past the slot's items", 99, true, free},
      {"negative", -2, true, free},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs.setInt("PaintCar", c.stored);
    // Written as 0 too, because the cases share one store and an earlier purchase would otherwise
    // carry over.
    prefs.setInt(ownedKey(fourth), c.ownFourth ? 1 : 0);
    EXPECT_EQ(equipped(prefs, Slot::PaintCar), c.expected);
  }
  // An owned entry other than 1 is not a purchase.
  prefs.setInt(ownedKey(fourth), 7);
  EXPECT_FALSE(owned(prefs, fourth));
  EXPECT_TRUE(owned(prefs, free));
  EXPECT_FALSE(equip(prefs, fourth));
  EXPECT_FALSE(equip(prefs, -1));
  EXPECT_EQ(buy(prefs, kItemCount), BuyResult::NoSuchItem);
  EXPECT_EQ(buy(prefs, free), BuyResult::AlreadyOwned);
  // One coin short is refused and leaves the balance alone; the exact price is accepted and leaves
  // 0.
  prefs.setInt(progress::kCoins, kCatalogue[fourth].price - 1);
  EXPECT_EQ(buy(prefs, fourth), BuyResult::NotEnoughCoins);
  EXPECT_EQ(prefs.getInt(progress::kCoins), kCatalogue[fourth].price - 1);
  prefs.setInt(progress::kCoins, kCatalogue[fourth].price);
  EXPECT_EQ(buy(prefs, fourth), BuyResult::Bought);
  EXPECT_EQ(prefs.getInt(progress::kCoins), 0);
  // Buying also puts the item on: the slot still held -2 from the last case, which would read as
  // the free paint.
  EXPECT_EQ(equipped(prefs, Slot::PaintCar), fourth);
}

}  // namespace
}  // namespace rh::garage
