// SPDX-License-Identifier: MIT
// The truck transport session: the level's weather chosen by priority and each preset's road,
// sky, ambient light, fog and effects; thunder 2 s after a rainy start and every 4 s until the
// effects stop; the night's dark sky, dim sun and lit lamps; the fuel gauge's 0 to 100 % over its time; the route arrows scrolling in game time.
#include <gtest/gtest.h>

#include "game/truck_transport/game_controller.h"
#include "game/truck_transport/level_controller.h"
#include "engine/render/renderer.h"
#include "game/truck_transport/ui_manager.h"
#include "platform/device.h"
#include "platform/ui_canvas.h"
#include "platform/audio_source.h"
#include "platform/render_settings.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"
#include "tests/game/session/transport_scene.h"

namespace rh {
namespace {

using test::TransportScene;

// Follows the weather from a level's flags to the screen: LevelController turns the flags into a
// preset name, and GameController applies that name to the road material, render settings and
// particle objects. This first test needs only a bare LevelController, while the others play the
// transport scene. Because components start in the first step, tests that call the controllers
// directly step once beforehand. Timed effects are then checked by running the scene for a known
// number of game seconds.
TEST(TransportWeather, TheFirstFlagSetWinsInTheOrderDayRainSnowNight) {
  struct Case {
    bool day, rain, snow, night;
    const char* weather;
  } cases[] = {
      {true, false, true, false, "Day"},   {false, true, true, true, "Rain"}, {false, false, true, true, "Snow"},
      {false, false, false, true, "Night"}, {true, true, true, true, "Day"},  {false, false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    LevelController lc;
    lc.isDay = c.day, lc.isRain = c.rain, lc.isSnow = c.snow, lc.isNight = c.night;
    const char* got = lc.weather();
    if (!c.weather)
      EXPECT_EQ(got, nullptr);
    else
      EXPECT_STREQ(got, c.weather);
  }
}

TEST(TransportWeather, ASnowyLevelFlaggedForDayTooGetsTheDay) {
  TransportScene s(14);  // a snowy level
  // Level objects are numbered from one, so level index 14 is the object Level15.
  auto& lc = s.get<LevelController>("Levels/Level15");
  ASSERT_TRUE(lc.isSnow);
  // The flag has to change between waking and the first step, because the weather is picked when
  // the level starts. The snow flag stays set, so the result shows priority and not a missing
  // flag.
  lc.isDay = true;  // before the level starts
  s.run(0.5f);
  const RenderSettings& rs = s.w.renderSettings();
  EXPECT_FALSE(s.active("CarCamera/Weather/SnowParticles"));
  EXPECT_FALSE(rs.fog);
  ASSERT_TRUE(rs.skybox);
  EXPECT_EQ(rs.skybox->name(), "SkyCity");
  EXPECT_EQ(s.get<GameController>("GameController").roadMat->mainTexture->name(), "gen:road");
}

TEST(TransportWeather, EachPresetSetsOnlyWhatItNames) {
  struct Case {
    const char* name;
    const char* road;  // nullptr: untouched
    const char* sky;
    Color ambient;
    bool rain, snow, fog;
  } cases[] = {
      {"Day", "gen:road", "SkyCity", {1, 0.95f, 0.95f, 1}, false, false, false},
      {"Rain", "gen:road", "SkyRainy", {0.35f, 0.35f, 0.35f, 1}, true, false, false},
      {"Snow", "gen:snow_road", "SkyWinter", {1, 1, 1, 1}, false, true, true},
      {"Night", "gen:road", "SkyNight", {0.35f, 0.35f, 0.35f, 1}, false, false, false},
      {"night", nullptr, nullptr, {0.1f, 0.2f, 0.3f, 1}, false, false, false},  // compared exactly
      {"", nullptr, nullptr, {0.1f, 0.2f, 0.3f, 1}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransportScene s(0);
    s.step();
    GameController& gc = s.get<GameController>("GameController");
    RenderSettings& rs = s.w.renderSettings();
    // Replaces whatever the level's own start has set. The ambient colour is one that no preset
    // uses, and sky and road are cleared, so a name that matches no preset must leave exactly
    // these values behind.
    rs.skybox = nullptr;
    rs.ambientLight = {0.1f, 0.2f, 0.3f, 1};
    rs.fog = false;
    gc.roadMat->mainTexture = nullptr;
    gc.WeatherMode(c.name);
    if (c.road) {
      ASSERT_TRUE(gc.roadMat->mainTexture);
      EXPECT_EQ(gc.roadMat->mainTexture->name(), c.road);
      ASSERT_TRUE(rs.skybox);
      EXPECT_EQ(rs.skybox->name(), c.sky);
    } else {
      EXPECT_FALSE(gc.roadMat->mainTexture);
      EXPECT_FALSE(rs.skybox);
    }
    EXPECT_NEAR(rs.ambientLight.r, c.ambient.r, 1e-4);
    EXPECT_NEAR(rs.ambientLight.g, c.ambient.g, 1e-4);
    EXPECT_EQ(rs.fog, c.fog);
    EXPECT_EQ(s.active("CarCamera/Weather/RainParticles"), c.rain);
    // Thunder belongs to the rain preset and has no flag of its own in the table, hence the same
    // expected value as for rain.
    EXPECT_EQ(s.active("CarCamera/Weather/ThunderParticles"), c.rain);
    EXPECT_EQ(s.active("CarCamera/Weather/SnowParticles"), c.snow);
  }
}

// Only the night preset changes the light: a sky dark down to the horizon and a dim moon for a
// sun, under which lamps glow; by day, in the rain and in the snow lamps stay unlit paint.
TEST(TransportWeather, NightDarkensTheSkyDimsTheSunAndLightsTheLamps) {
  auto luminance = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  for (const char* preset : {"Day", "Rain", "Snow", "Night"}) {
    SCOPED_TRACE(preset);
    TransportScene s(0);
    s.step();
    RenderSettings& rs = s.w.renderSettings();
    const RenderSettings before = rs;
    s.get<GameController>("GameController").WeatherMode(preset);
    gfx::Environment env;
    env.sunColor = rs.sunColor;
    const bool night = std::string(preset) == "Night";
    if (night) {
      EXPECT_GT(rs.skyHorizon.a, 0) << "the horizon is set, not mixed towards white";
      EXPECT_LT(luminance(rs.skyHorizon), 0.15f);
      EXPECT_LT(luminance(rs.sunColor), 0.3f);
      EXPECT_GT(gfx::lampGlow(env), 0.8f);
    } else {
      EXPECT_EQ(rs.skyHorizon, before.skyHorizon);
      EXPECT_EQ(rs.sunColor, before.sunColor);
      EXPECT_EQ(gfx::lampGlow(env), 0) << "a day picture is the same with or without lamps";
    }
  }
}

// The running total goes 1.95 s, 2.05 s, 5.95 s, 6.05 s and 10.05 s, which brackets the strikes at
// 2 s and 6 s closely and takes in the one at 10 s.
TEST(TransportWeather, ThunderTwoSecondsInThenEveryFourUntilTheEffectsStop) {
  TransportScene s(4);  // a rainy level
  auto& thunder = s.get<AudioSource>("CarCamera/Weather/ThunderParticles");
  s.run(1.95f);
  EXPECT_EQ(thunder.playCount(), 0);
  s.run(0.1f);
  EXPECT_EQ(thunder.playCount(), 1);
  s.run(3.9f);
  EXPECT_EQ(thunder.playCount(), 1);
  s.run(0.1f);
  EXPECT_EQ(thunder.playCount(), 2);
  s.run(4);
  EXPECT_EQ(thunder.playCount(), 3);
  GameController& gc = s.get<GameController>("GameController");
  gc.StopEffects();
  EXPECT_FALSE(s.active("CarCamera/Weather/RainParticles/RainRipples"));
  // Eight seconds cover two more periods, so a repeat that was not cancelled would raise the count
  // to 5.
  s.run(8);
  EXPECT_EQ(thunder.playCount(), 3);
  EXPECT_FALSE(gc.isInvoking("PlayThunder"));
}

// The loaded dumper of a lifter level tips as it is shown: the bed swings up about its rear hinge
// and the load lands behind the truck, all inside the 3 s before the level is won.
TEST(TransportLifter, TheDumperTipsItsLoadWithinTheCelebration) {
  for (int level : {7, 15}) {
    SCOPED_TRACE(level);
    TransportScene s(level);
    s.step();
    const std::string dumper = "Levels/Level" + std::to_string(level + 1) + "/LiftTruck/LoadedDumper";
    s.at(dumper)->parent()->setActive(true);
    s.at(dumper)->setActive(true);
    s.step();
    GameObject* bed = s.at(dumper + "/Tipper");
    GameObject* heap = s.at(dumper + "/Heap");
    EXPECT_NEAR(angleBetween(bed->transform().localRotation(), Quat::identity()), 0, 1);
    EXPECT_LT(heap->transform().localScale().x, 0.1f);
    s.run(2.9f);
    // The front of the bed is raised: its forward points up.
    Vec3 fwd = bed->transform().localRotation() * Vec3{0, 0, 1};
    EXPECT_GT(fwd.y, 0.6f);
    EXPECT_GT(heap->transform().localScale().x, 2.5f);
    EXPECT_LT(s.at(dumper + "/Tipper/Load")->transform().localScale().x, 0.5f);
  }
}

TEST(TransportGauge, FuelFillerEffectCountsZeroToHundredOverItsTime) {
  TransportScene s(0);
  s.step();
  GameController& gc = s.get<GameController>("GameController");
  // Hidden first, so that the next check proves the effect shows the gauge by itself.
  gc.Filler->setActive(false);
  gc.FuelFillerEffect(20);
  EXPECT_TRUE(s.active("Canvas/Hud/Filler"));
  s.step();
  // Two frames are about 0.03 s of 20 s, or 0.17 %, which is still shown as 0%.
  s.step();
  EXPECT_EQ(gc.progressTxt->text, "0%");
  s.run(10);
  EXPECT_EQ(gc.progressTxt->text, "50%");
  // About 19.4 s have passed by now, near 97 %, so the gauge must not read full yet. The next 0.7
  // s take it past 20 s.
  s.run(9.4f);
  EXPECT_NE(gc.progressTxt->text, "100%");
  s.run(0.7f);
  EXPECT_EQ(gc.progressTxt->text, "100%");
  EXPECT_NEAR(gc.FuelFiller->anchoredPosition.y, GameController::kGaugeFull, 1e-3);
  s.run(2);
  EXPECT_TRUE(s.active("Canvas/Hud/Filler"));  // the callers hide it
}

TEST(TransportArrows, TheArrowTextureScrollsAlongXInGameTimeOnly) {
  TransportScene s(0);
  s.step();
  GameController& gc = s.get<GameController>("GameController");
  EXPECT_FLOAT_EQ(gc.animateArrowMat->textureOffset.x, 0);
  s.run(1.1f);
  // One step of animateSpeed x 0.01 every 0.01 s after the first 0.1 s.
  float x = gc.animateArrowMat->textureOffset.x;
  // Of the 1.1 s, the first 0.1 s is the delay, which leaves 1 s or 100 steps. Two steps of slack
  // allow for where the frames fall.
  EXPECT_NEAR(x, 100 * gc.animateSpeed * 0.01f, 2 * gc.animateSpeed * 0.01f);
  EXPECT_FLOAT_EQ(gc.animateArrowMat->textureOffset.y, 0);
  // Frames go on at time scale 0, but the offset must not move at all. Setting the scale back to 1
  // must be enough to continue, without starting the scroll again.
  s.w.time().setTimeScale(0);
  s.run(1);
  EXPECT_FLOAT_EQ(gc.animateArrowMat->textureOffset.x, x);
  s.w.time().setTimeScale(1);
  s.run(1);
  EXPECT_GT(gc.animateArrowMat->textureOffset.x, x);
}

// Tries the first, an inner and the last index of the 37 levels, so an off-by-one at either end
// shows up.
TEST(TransportLevels, OnlyTheChosenLevelIsSwitchedOn) {
  for (int level : {0, 17, 36}) {
    TransportScene s(level);
    s.step();
    GameController& gc = s.get<GameController>("GameController");
    // Must hold before the loop below, which indexes the list up to 36.
    ASSERT_EQ(gc.Levels.size(), 37u);
    for (int i = 0; i < 37; ++i)
      EXPECT_EQ(gc.Levels[static_cast<size_t>(i)]->activeSelf(), i == level) << "level " << level << ", object " << i;
    EXPECT_TRUE(gc.isFirst);
  }
}

TEST(TransportHud, AWinDrawsTheResultPanelsThroughTheirCameraAndMoreGamesOpensTheStorePage) {
  TransportScene s(3);
  s.step();
  UiManager& hud = s.get<UiManager>("UiManager");
  // Checked before the win as well, to show that it is the win that changes the render mode.
  EXPECT_EQ(hud.panels_Canvas->renderMode, Canvas::RenderMode::ScreenSpaceOverlay);
  hud.SuccessPannel();
  EXPECT_EQ(hud.panels_Canvas->renderMode, Canvas::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(hud.panels_Canvas->worldCamera.get(), s.at("CanvasCamera"));
  // Level index 3 is the object Level4, which the win puts away.
  EXPECT_FALSE(s.active("Levels/Level4"));
  hud.moreapps();
  // Exactly one page may be opened, and the next line reads the first entry, so the count is
  // settled first.
  ASSERT_EQ(s.w.device().openedUrls().size(), 1u);
  EXPECT_EQ(s.w.device().openedUrls()[0], hud.moreAppsUrl);
}

}  // namespace
}  // namespace rh
