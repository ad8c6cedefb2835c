// SPDX-License-Identifier: MIT
// The UI audit on small fixture screens, one for each kind of finding: it names the screen, the
// size and both objects, exits 1 on a finding, 0 on a clean screen and 2 on bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "app/game.h"
#include "app/options.h"
#include "app/ui_audit.h"
#include "engine/ui/ui_system.h"
#include "platform/prefs.h"
#include "platform/ui_components.h"
#include "platform/world.h"
#include "sdk/ads/ad_layer.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(RH_TEST_DIR) + "/fixtures/content/ui_audit";

GameRun audit(const std::string& args) { return runGame("--ui-audit --content-dir " + kFixtures + " " + args); }

bool has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

TEST(UiAudit, EachKindOfFindingIsNamedWithItsScreenSizeAndObjects) {
  const struct {
    const char* scene;
    std::vector<std::string> lines;  // parts of one finding line each
  } cases[] = {
      {"CoveredByAd",
       {"CoveredByAd screen 1280x720: covered button \"Canvas/Buy\": \"AdsLayer/Banner fixture-banner\" catches the "
        "touch at centre, bottom left, bottom right",
        "CoveredByAd screen 1280x720: covered text \"Canvas/Buy/Label\" (\"BUY\"): \"AdsLayer/Banner fixture-banner\" "
        "is drawn over it"}},
      // The badge lets touches through: only what the player sees is covered, at one corner.
      {"CoveredCorner",
       {"CoveredCorner screen 1280x720: covered button \"Canvas/Card/Ok\": \"Canvas/Card/Badge\" is drawn over it at "
        "top right\n"}},
      {"TextOverflow", {"TextOverflow screen 1280x720: text overflows \"Canvas/Card/Title\": \"A title far too long"}},
      {"TextOverlap",
       {"TextOverlap screen 1280x720: texts overlap: \"Canvas/Card/Title\" (\"LEVEL FAILED\") and "
        "\"Canvas/Card/Banner\" (\"TIME IS UP\")"}},
      {"OffScreen",
       {"OffScreen screen 1280x720: off the screen: button \"Canvas/Next\" 240x80 at (1140, 320) on a 1280x720 "
        "screen"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    const GameRun r = audit(std::string("--scene ") + c.scene + " --size 1280x720");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    for (const std::string& line : c.lines) EXPECT_TRUE(has(r.output, line)) << "expected: " << line << "\n" << r.output;
    EXPECT_TRUE(std::regex_search(r.output, std::regex("\nui audit: 1 screens, [0-9]+ buttons, [0-9]+ texts, " +
                                                       std::to_string(c.lines.size()) + " findings\n$")))
        << r.output;
  }
}

TEST(UiAudit, ACleanScreenPassesAtEverySize) {
  const GameRun r = audit("--scene Clean");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "ui audit: 5 screens, 5 buttons, 10 texts, 0 findings\n");
  // Behind a see-through panel that takes every touch, the HUD's button is not on offer and the
  // panel's card may lie over its text; a lock may lie over its own level's number.
  const GameRun behind = audit("--scene BehindAPanel");
  EXPECT_EQ(behind.exitCode, 0) << behind.output;
  EXPECT_EQ(behind.output, "ui audit: 5 screens, 10 buttons, 20 texts, 0 findings\n");
}

TEST(UiAudit, BadInputExitsWithTwoAndSaysWhy) {
  TempDir dir;
  const fs::path content = dir.path();
  fs::copy(kFixtures, content, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  auto withList = [&](const std::string& list) { writeFile((content / "ui_audit.txt").string(), list); };
  const std::string list = (content / "ui_audit.txt").string();
  const struct {
    std::string list;  // empty: the fixtures' own
    std::string args;
    std::string message;
  } cases[] = {
      {"", "--scene Nowhere", "--scene Nowhere: no such scene in the build list"},
      {"", "--play 4:0", "--ui-audit opens the scenes itself"},
      {"Clean\n", "", list + ":1: expected \"SCENE PANEL: STEPS\" or \"before: STEPS\", found \"Clean\""},
      {"# a comment\nNowhere screen:\n", "", list + ":2: no scene Nowhere in the build list"},
      {"Clean screen later: tap Canvas/Card/Ok\n", "", list + ":1: expected a scene, a panel name and perhaps \"fresh\""},
      {"Clean screen:\n\nClean screen: tap Canvas/Card/Ok\n", "", list + ":3: Clean screen is listed already, on line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args + " / " + c.list);
    withList(c.list.empty() ? "Clean screen:\n" : c.list);
    const GameRun r = runGame("--ui-audit --content-dir " + content.string() + " " + c.args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_TRUE(has(r.output, c.message)) << r.output;
  }
}

// The audit checks the screens in the language asked for: a translation too long for its box is a
// finding in that language only, and a text the English catalogue lacks is a finding in any.
TEST(UiAudit, RunsInTheLanguageAskedForAndFindsTextsMissingFromTheCatalogue) {
  const GameRun de = audit("--scene Clean --size 1280x720 --lang de");
  EXPECT_EQ(de.exitCode, 1) << de.output;
  EXPECT_TRUE(has(de.output, "Clean screen 1280x720: text overflows \"Canvas/Card/Title\": \"Eine saubere Karte, deren"))
      << de.output;
  EXPECT_TRUE(has(de.output, "ui audit: 1 screens, 1 buttons, 2 texts, 1 findings\n")) << de.output;
  EXPECT_EQ(audit("--scene Clean --size 1280x720 --lang en").exitCode, 0);
  EXPECT_EQ(audit("--scene Clean --size 1280x720 --lang es").exitCode, 2) << "no such catalogue";

  TempDir dir;
  fs::copy(kFixtures, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  writeFile(dir.file("lang/en.json"), R"({"name": "English", "texts": {"OK": "OK"}})");
  const GameRun missing = runGame("--ui-audit --content-dir " + dir.path() + " --scene Clean --size 1280x720");
  EXPECT_EQ(missing.exitCode, 1) << missing.output;
  EXPECT_TRUE(has(missing.output, "Clean screen 1280x720: text not in the catalogue \"Canvas/Card/Title\": \"A clean card\" "
                                  "(lang/en.json)"))
      << missing.output;
}

TEST(UiAudit, APanelThatDoesNotOpenIsAFindingNamingItsStep) {
  TempDir dir;
  fs::copy(kFixtures, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::string list = dir.file("ui_audit.txt");
  writeFile(list, "Clean screen:\nClean keys: tap Canvas/Card/Ok; expect active Canvas/KeysCard\n");
  const GameRun r = runGame("--ui-audit --scene Clean --size 800x480 --content-dir " + dir.path());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_TRUE(has(r.output, "Clean keys 800x480: cannot open the panel: " + list +
                                ":2 step:2: Canvas/KeysCard: expected an object, found none\n"))
      << r.output;
  EXPECT_TRUE(has(r.output, "ui audit: 2 screens, ")) << r.output;
  // Every scene of the build list needs a screen in the list.
  const GameRun all = runGame("--ui-audit --size 800x480 --content-dir " + dir.path());
  EXPECT_TRUE(has(all.output, "scene OffScreen has no panel in " + list)) << all.output;
  // A tap that fails names what is in the way.
  writeFile(list, "Clean screen:\nCoveredByAd buy: set int ConsentAd 1; wait 1; tap Canvas/Buy\n");
  const GameRun tap = runGame("--ui-audit --scene CoveredByAd --size 800x480 --content-dir " + dir.path());
  EXPECT_TRUE(has(tap.output, "CoveredByAd buy 800x480: cannot open the panel: " + list + ":2 step:3: cannot tap "
                              "Canvas/Buy: ui: tap on \"Canvas/Buy\" failed: \"AdsLayer/Banner fixture-banner\" catches "
                              "the touch"))
      << tap.output;
}

// What an ad draws stays inside its frame: a picture hanging out of the banner is found, one inside
// it is not.
TEST(UiAudit, AdArtOutsideItsFrameIsFound) {
  TempDir data;
  Options o;
  o.headless = true;
  o.contentDir = kFixtures;
  o.dataDir = data.path();
  o.network = "local";
  std::ostringstream err;
  auto world = makeGameWorld(o, err);
  ASSERT_TRUE(world) << err.str();
  World& w = *world;
  w.prefs().setInt("ConsentAd", 1);
  loadScene(w, "CoveredByAd");
  GameObject* banner = nullptr;
  for (int i = 0; i < 120 && !banner; ++i) {
    w.step(kFrame);
    for (GameObject* r : w.roots())
      if (auto* layer = r->getComponent<AdLayer>(); layer && !layer->frames().empty()) banner = layer->frames().front();
  }
  ASSERT_TRUE(banner) << "no banner came up";
  auto picture = [&](const char* name, Vec2 position, Vec2 size) {
    GameObject* o = w.createObject(name, banner);
    auto* r = o->addComponent<RectTransform>();
    r->anchoredPosition = position;
    r->sizeDelta = size;
    o->addComponent<Image>()->raycastTarget = false;
  };
  picture("Inside", {0, 0}, {40, 40});
  picture("Spill", {0, 60}, {40, 40});
  w.step(kFrame);
  const UiAuditResult r = auditScreen(w);
  std::string all;
  for (const std::string& f : r.findings) all += f + "\n";
  EXPECT_TRUE(has(all, "outside its frame: \"AdsLayer/Banner fixture-banner/Spill\" 40x40 at (620, 602), its frame "
                       "\"AdsLayer/Banner fixture-banner\" clips at 480x75 at (400, 645)"))
      << all;
  EXPECT_FALSE(has(all, "/Inside")) << all;
}

}  // namespace
}  // namespace rh::test
