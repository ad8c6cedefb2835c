// SPDX-License-Identifier: MIT
// The two parking scenes are what tools/parking_levels.cpp makes, keys and cards included.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

TEST(ParkingContent, CommittedScenesAreWhatTheToolMakes) {
  // The tool is looked for beside the game's binary, so a build without it skips the test instead
  // of failing.
  const std::filesystem::path tool = std::filesystem::path(RH_BINARY).parent_path() / "parking_levels";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "the level tool is not built: " << tool;
  TempDir out;
  ASSERT_EQ(std::system((tool.string() + " " + out.path() + " --scenes-only >/dev/null").c_str()), 0);
  // Whole files are compared, so even a change in spacing counts. Comparing inside EXPECT_TRUE
  // keeps a failure from printing both scenes in full, as EXPECT_EQ would.
  for (const char* scene : {"scenes/parking_mode.json", "scenes/bike_parking_mode.json"})
    EXPECT_TRUE(readFile(out.path() + "/" + scene) == readFile(std::string(RH_SOURCE_DIR) + "/content/" + scene))
        << scene << " differs from what tools/parking_levels.cpp makes: run it again and commit the result";
}

}  // namespace
}  // namespace rh::test
