// SPDX-License-Identifier: MIT
// The menu and start-up content: the committed scenes are what the content tool makes, and the menu's
// level grids are complete and wired to the right picks.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/shell/level_selection.h"
#include "game/shell/progress_record.h"
#include "platform/ui_button.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

// Checks the shipped menu content from two sides. One test runs the content tool into a temporary
// folder and compares its scenes with the committed ones as whole texts. The other loads the main
// menu into a live world and walks the LevelSelection of each mode's grid, matching buttons, locks
// and click bindings by index against the level count in the progress record.
TEST(ShellContent, CommittedScenesAreWhatTheToolMakes) {
  const std::filesystem::path tool = std::filesystem::path(RH_BINARY).parent_path() / "shell_content";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "the content tool is not built: " << tool;
  TempDir out;
  ASSERT_EQ(std::system((tool.string() + " " + out.path() + " --scenes-only").c_str()), 0);
  // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two whole
  // scene files.
  for (const char* scene : {"scenes/startup.json", "scenes/main_menu.json"})
    EXPECT_TRUE(readFile(out.path() + "/" + scene) == readFile(std::string(RH_SOURCE_DIR) + "/content/" + scene))
        << scene << " differs from what tools/shell_content.cpp makes: run it again and commit the result";
}

TEST(ShellContent, EveryGridHasItsModesLevelsEachWiredToItsOwnPick) {
  struct Grid { const char* path; int mode; const char* pick; } grids[] = {
      {"Canvas/TruckTransportLevels", progress::TruckTransport, "SelectLevel"},
      {"Canvas/OffroadLevels", progress::Offroad, "SelectLevelOffroad"},
      {"Canvas/BikeTransportLevels", progress::BikeTransport, "SelectLevelBike"},
      {"Canvas/TruckParkingLevels", progress::TruckParking, "SelectLevelParking"},
      {"Canvas/BikeParkingLevels", progress::BikeParking, "SelectLevelBikeParking"},
  };
  auto w = gameWorld();
  loadScene(*w, "MainMenuVedUvaved");
  // Kept outside the grid loop: a lock name must be unique across all five grids, since two locks
  // with one name would share a save entry.
  std::set<std::string> lockNames;
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.path);
    auto* sel = w->findAny(g.path)->getComponent<LevelSelection>();
    ASSERT_NE(sel, nullptr);
    const int levels = progress::modeInfo(g.mode)->levels;
    // Both sizes are asserted because the loop below indexes the two lists by level.
    ASSERT_EQ(sel->levels.size(), static_cast<size_t>(levels));
    ASSERT_EQ(sel->locks.size(), static_cast<size_t>(levels));
    for (int i = 0; i < levels; ++i) {
      ASSERT_TRUE(sel->levels[i] && sel->locks[i]) << i;
      EXPECT_EQ(sel->locks[i]->parent(), sel->levels[i].get()) << "lock " << i << " sits on its own button";
      EXPECT_TRUE(lockNames.insert(sel->locks[i]->name()).second) << sel->locks[i]->name() << " keys two locks";
      bool picks = false;
      // A button may carry other bindings too; one that calls the grid's pick with the single
      // argument i is enough. The index is zero-based, so the first button passes 0.
      for (const EventBinding& b : sel->levels[i]->getComponent<Button>()->onClick.bindings)
        picks |= b.method == g.pick && b.args.size() == 1 && b.args[0].i == i;
      EXPECT_TRUE(picks) << "level " << i << " does not pick itself with " << g.pick;
    }
  }
  // Lock names key save entries: none may be a key of the progress record.
  for (const char* key : {"Coins", "Mode_Select", "ConsentAd", "GameId", "animatorpref", "CrossPromoButton"})
    EXPECT_EQ(lockNames.count(key), 0u) << key;
}

}  // namespace
}  // namespace rh::test
