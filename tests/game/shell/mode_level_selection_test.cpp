// SPDX-License-Identifier: MIT
// The mode panel's highlight and animations and the level grid's edge cases, on the menu scene.
#include <gtest/gtest.h>

#include "game/shell/level_selection.h"
#include "game/shell/modeanimator.h"
#include "game/shell/modeselction.h"
#include "platform/animator.h"
#include "platform/prefs.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

// Two parts of the menu scene are driven here: the mode panel, which marks a card from four unlock
// counters and runs one of seven animators, and the level grid, which opens locks according to the
// chosen mode's counter. Where a test needs counters or a mode, it stores them in the preferences
// before activating the object that draws from them. The outcome is read from active flags,
// animator states and the log.
const char* const kCards[] = {"TruckTransport", "Offroad", "BikeTransport", "TruckParking", "BikeParking"};

// The first counter short of its threshold, in the order 35, 15, 20, 50, marks its mode; with all
// four reached, the fifth is marked. For 35/14/20/50 the first is met but 14 is below 15, so mode
// 2 is marked even though the later counters are full. Reaching a threshold exactly is enough, and
// going past it changes nothing.
TEST(ModePanel, HighlightFollowsTheCounters) {
  // Counters of truck transport, offroad, bike transport, truck parking; the mode marked next.
  struct Case { int t, o, b, p, marked; } cases[] = {
      {0, 0, 0, 0, 1},       {34, 15, 20, 50, 1}, {35, 0, 0, 0, 2},   {35, 14, 20, 50, 2},
      {35, 15, 0, 0, 3},     {36, 15, 19, 50, 3}, {35, 15, 20, 0, 4}, {35, 15, 20, 49, 4},
      {35, 15, 20, 50, 5},   {37, 16, 21, 51, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t << "/" << c.o << "/" << c.b << "/" << c.p);
    auto w = gameWorld();
    w->prefs().setInt("UnlockedLevels", c.t);
    w->prefs().setInt("UnlockedLevels_Offroad", c.o);
    w->prefs().setInt("UnlockedLevelsBike", c.b);
    w->prefs().setInt("UnlockedLevelsParking", c.p);
    loadScene(*w, "MainMenuVedUvaved");
    w->findAny("Canvas/ModePanel")->setActive(true);
    w->step(kFrame);
    // Modes count from 1 and kCards from 0. Checking all five cards proves that the other four
    // flares are off as well.
    for (int k = 1; k <= 5; ++k)
      EXPECT_EQ(w->findAny(std::string("Canvas/ModePanel/Modes/") + kCards[k - 1] + "/Flare")->activeSelf(), k == c.marked)
          << kCards[k - 1];
  }
}

TEST(ModePanel, AnimatorChoiceKeepsOnlyTheChosenAnimatorRunning) {
  auto w = gameWorld();
  loadScene(*w, "MainMenuVedUvaved");
  auto& panel = *w->findAny("Canvas/ModePanel")->getComponent<modeanimator>();
  // Listed in mode order, so position 0 in the results below is mode 1.
  const Handle<GameObject>* objects[] = {&panel.mode1, &panel.mode2, &panel.mode3, &panel.mode4,
                                         &panel.mode5, &panel.mode6, &panel.mode7};
  auto enabled = [&] {
    std::vector<bool> on;
    for (auto* o : objects) on.push_back((*o)->getComponent<Animator>()->enabled());
    return on;
  };
  panel.mode_select(3);
  EXPECT_EQ(w->prefs().getInt("animatorpref"), 3);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, false, false, false, false}));
  // Going from 3 to 7 shows that a new choice also stops the animator chosen before.
  panel.mode_select(7);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false, false, true}));
  // Numbers outside 1 to 7 are still saved, but the animators stay as they were, with the seventh
  // running. Code reading animatorpref can therefore meet a number that has no animator.
  for (int outside : {9, 0, -1}) {
    panel.mode_select(outside);
    EXPECT_EQ(w->prefs().getInt("animatorpref"), outside);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false, false, true})) << outside;
  }
}

TEST(LevelGrid, NoModeChosenDrawsNothing) {
  auto w = gameWorld();
  loadScene(*w, "MainMenuVedUvaved");
  // Mode_Select has not been set, so the grid has no counter to draw from: the first lock stays on
  // and the marker stays hidden.
  w->findAny("Canvas/TruckTransportLevels")->setActive(true);
  w->step(kFrame);
  EXPECT_TRUE(w->findAny("Canvas/TruckTransportLevels/Grid/Level0/TruckLock0")->activeSelf());
  EXPECT_FALSE(w->findAny("Canvas/TruckTransportLevels/Marker")->activeSelf());
  // Asks for the key itself, since a counter stored as 0 would also be a write.
  EXPECT_FALSE(w->prefs().hasKey("UnlockedLevels"));
}

TEST(LevelGrid, AShortListIsReportedAndWhatFitsIsOpened) {
  auto w = gameWorld();
  w->prefs().setInt("Mode_Select", 2);
  w->prefs().setInt("UnlockedLevels_Offroad", 5);
  GameObject* grid = w->createObject("Grid");
  // Kept inactive while its lists are filled, so that activating it below draws from the finished
  // lists.
  grid->setActive(false);
  auto* sel = grid->addComponent<LevelSelection>();
  // Two levels against a counter of 5: indices 0 and 1 have locks to open, and index 2 is the
  // first without an entry, which is the level the log line names.
  for (int i = 0; i < 2; ++i) {
    GameObject* level = w->createObject("Level" + std::to_string(i), grid);
    sel->levels.emplace_back(level);
    sel->locks.emplace_back(w->createObject("Lock", level));
  }
  sel->flare = w->createObject("Marker", grid)->addComponent<RectTransform>();
  grid->setActive(true);
  EXPECT_FALSE(sel->locks[0]->activeSelf());
  EXPECT_FALSE(sel->locks[1]->activeSelf());
  EXPECT_TRUE(w->log().contains("level grid: locks has 2 entries, level 2 needs one")) << "the fault names the list";
  // The selected level keeps the counter's value and is not cut down to the two entries present.
  EXPECT_EQ(sel->selectedlevel, 5);
}

}  // namespace
}  // namespace rh::test
