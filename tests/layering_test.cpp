// SPDX-License-Identifier: MIT
// The layers of the program stay apart: game code reaches the engine only through platform/, the
// mode wings of game/ never reach one another, and platform/ headers never pull in Bullet, SDL,
// OpenGL or SQLite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> offending(const std::string& folder, const std::regex& include) {
  std::vector<std::string> out;
  for (auto& f : fs::recursive_directory_iterator(std::string(RH_SOURCE_DIR) + "/" + folder)) {
    if (!f.is_regular_file()) continue;
    std::ifstream in(f.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (std::regex_search(line, include)) out.push_back(f.path().string() + ":" + std::to_string(n) + ": " + line);
  }
  return out;
}

// The build enforces the same with each layer's view of the source tree (tests/CMakeLists.txt); this
// also catches a path that climbs out of a layer's folder.
TEST(Layering, EachLayerIncludesOnlyWhatLiesBelowIt) {
  const struct {
    const char* folder;
    const char* above;
  } layers[] = {
      {"game", R"(#include\s+"(\.\./)*(engine|sdk|app|tools|tests)/)"},
      {"engine", R"(#include\s+"(\.\./)*(game|sdk|app|tools|tests)/)"},
      {"sdk", R"(#include\s+"(\.\./)*(game|app|tools|tests)/)"},
      {"platform", R"(#include\s+"(\.\./)*(engine|game|sdk|app|tools|tests)/)"},
  };
  for (const auto& l : layers) EXPECT_EQ(offending(l.folder, std::regex(l.above)), std::vector<std::string>{}) << l.folder;
}

// game/ is cut in wings: each mode's wing uses the shared wings and never another mode's, and the
// shared wings use no mode's wing.
TEST(Layering, ModeWingsIncludeOnlyTheSharedWings) {
  const std::vector<std::string> modes{"truck_transport", "bike_transport", "offroad", "parking"};
  const std::vector<std::string> shared{"session", "shell", "controls", "ads"};
  auto including = [](const std::vector<std::string>& wings) {
    std::string alternatives;
    for (const std::string& w : wings) alternatives += (alternatives.empty() ? "" : "|") + w;
    return std::regex(R"(#include\s+"(\.\./)*game/()" + alternatives + ")/");
  };
  std::vector<std::string> wings = modes;
  wings.insert(wings.end(), shared.begin(), shared.end());
  for (const auto& e : std::filesystem::directory_iterator(std::string(RH_SOURCE_DIR) + "/game"))
    if (e.is_directory()) {
      EXPECT_NE(std::find(wings.begin(), wings.end(), e.path().filename().string()), wings.end())
          << "game/" << e.path().filename().string() << " is neither a mode's wing nor a shared one";
    }
  for (const std::string& mode : modes) {
    std::vector<std::string> others;
    for (const std::string& m : modes)
      if (m != mode) others.push_back(m);
    EXPECT_EQ(offending("game/" + mode, including(others)), std::vector<std::string>{}) << mode;
  }
  for (const std::string& wing : shared)
    EXPECT_EQ(offending("game/" + wing, including(modes)), std::vector<std::string>{}) << wing;
}

TEST(Layering, PlatformHeadersKeepTheLibrariesOut) {
  std::regex libs(R"(#include\s+[<"](SDL|btBullet|bullet/|sqlite3|epoxy|GLES|EGL|stb/|nlohmann/|engine/))");
  EXPECT_EQ(offending("platform", libs), std::vector<std::string>{});
}

}  // namespace
