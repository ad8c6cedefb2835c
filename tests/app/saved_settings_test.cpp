// SPDX-License-Identifier: MIT
// The player's volumes from the settings panel hold from one run of the game to the next: the game
// puts the saved ones on the listener as it starts, whatever scene it starts in.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game.h"
#include "app/options.h"
#include "game/shell/settings_panel.h"
#include "platform/audio_listener.h"
#include "platform/prefs.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

TEST(SavedSettings, VolumesSetInOneRunAreHeardInTheNext) {
  TempDir data;
  Options o;
  o.headless = true;
  o.dataDir = data.path();
  std::ostringstream err;
  {
    auto first = makeGameWorld(o, err);
    ASSERT_TRUE(first) << err.str();
    EXPECT_FLOAT_EQ(first->audioListener().musicVolume(), 1) << "full volume before any choice";
    EXPECT_FLOAT_EQ(first->audioListener().soundVolume(), 1);
    first->prefs().setInt(SettingsPanel::kMusicVolume, 30);
    first->prefs().setInt(SettingsPanel::kSoundVolume, 0);
  }
  auto second = makeGameWorld(o, err);
  ASSERT_TRUE(second) << err.str();
  EXPECT_FLOAT_EQ(second->audioListener().musicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(second->audioListener().soundVolume(), 0) << "a saved 0 is silence, not the default";
  // A hostile saved number is held to the range.
  second->prefs().setInt(SettingsPanel::kMusicVolume, 5000);
  SettingsPanel::applySaved(*second);
  EXPECT_FLOAT_EQ(second->audioListener().musicVolume(), 1);
}

}  // namespace
}  // namespace rh::test
