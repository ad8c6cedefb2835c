// SPDX-License-Identifier: MIT
// The cab controls in a truck parking level, with the shipped cab panel and the truck's cab kit:
// the steering-mode cycle from every start value, the indicator rules on lamps and HUD arrows, the
// camera views, the seat belt, music and alerts, and the sliding panel.
#include <gtest/gtest.h>

#include "game/controls/camera_flip.h"
#include "game/controls/controlls_manager.h"
#include "platform/animator.h"
#include "platform/asset_library.h"
#include "platform/input.h"
#include "platform/vehicles.h"
#include "tests/game/session/parking_scene.h"

namespace rh::test {
namespace {

// Truck parking level 0, whose HUD carries the cab panel and whose truck carries the cab kit.
struct Cab : ParkingScene {
  ControllsManager* cab = nullptr;
  CameraFlip* flip = nullptr;
  Cab() : ParkingScene(false, 0) {
    cab = at("Canvas/CabControls")->getComponent<ControllsManager>();
    flip = at("PlayerTruck/CabKit")->getComponent<CameraFlip>();
    run(0.2f);
  }
  bool lamp(const char* side) { return active(std::string("PlayerTruck/CabKit/") + side); }
  Animator& arrowBlink(const char* name) { return get<Animator>(std::string("Canvas/CabControls/") + name); }
  Image& arrowImage(const char* name) { return get<Image>(std::string("Canvas/CabControls/") + name); }
};

TEST(CabControls, SteeringModeCyclesFromEveryStartValue) {
  struct Case { int start; bool sensor; int after; bool changes; SteeringMode mode; const char* icon; } cases[] = {
      {0, true, 1, true, SteeringMode::Tilt, "gen:icon_tilt"},
      {0, false, 2, true, SteeringMode::SteeringWheel, "gen:icon_wheel"},  // no tilt sensor: tilt passed over
      {1, true, 2, true, SteeringMode::SteeringWheel, "gen:icon_wheel"},
      {2, true, 0, true, SteeringMode::TouchButtons, "gen:icon_arrows"},
      {7, true, 0, true, SteeringMode::TouchButtons, "gen:icon_arrows"},   // above 2: back to touch buttons
      {-1, true, 0, true, SteeringMode::TouchButtons, "gen:icon_arrows"},
      {-3, true, -2, false, SteeringMode::SteeringWheel, "gen:icon_belt_on"},  // below -1: only counts up
  };
  Cab c;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.start) + (k.sensor ? " with a tilt sensor" : " without"));
    if (k.sensor) c.w.input().setAcceleration(Vec3{0, 0, -1});
    else c.w.input().setAcceleration(std::nullopt);
    c.w.vehicleSettings().steering = SteeringMode::SteeringWheel;
    c.cab->controll = k.start;
    auto* icon = c.cab->controllBtn.get();
    icon->sprite = c.w.assets().sprite("gen:icon_belt_on");
    c.cab->ControllChange();
    EXPECT_EQ(c.cab->controll, k.after);
    EXPECT_EQ(c.w.vehicleSettings().steering, k.mode);
    EXPECT_EQ(icon->sprite, c.w.assets().sprite(k.icon));
  }
  // Three presses come back to the start.
  c.cab->controll = 0;
  for (int i = 0; i < 3; ++i) c.cab->ControllChange();
  EXPECT_EQ(c.cab->controll, 0);
  EXPECT_EQ(c.w.vehicleSettings().steering, SteeringMode::TouchButtons);
}

TEST(CabControls, IndicatorsDriveTheLampsAndTheHudArrows) {
  // Each letter is one press: L left, R right, H hazard. A side press cancels the other side and
  // the hazard, so "HL" leaves only the left on; H overrides a single side, and the same button
  // twice switches everything off.
  struct Case { const char* presses; bool left, right, hazard; } cases[] = {
      {"L", true, false, false},  {"LL", false, false, false}, {"LR", false, true, false},
      {"H", true, true, true},    {"HL", true, false, false},  {"HH", false, false, false},
      {"RH", true, true, true},   {"HR", false, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.presses);
    // A new cab for each row, since the indicator flags carry over from press to press.
    Cab c;
    for (const char* p = k.presses; *p; ++p) {
      if (*p == 'L') c.cab->LeftIndicatorsEnable();
      if (*p == 'R') c.cab->RightIndicatorsEnable();
      if (*p == 'H') c.cab->HazardIndicator();
    }
    // The flags change on the press, but lamps and arrow animators are checked after some frames
    // have run.
    c.run(0.3f);
    EXPECT_EQ(c.cab->leftIndicator, k.left);
    EXPECT_EQ(c.cab->rightIndicator, k.right);
    EXPECT_EQ(c.cab->hazardIndicator, k.hazard);
    EXPECT_EQ(c.lamp("LeftIndicators"), k.left);
    EXPECT_EQ(c.lamp("RightIndicators"), k.right);
    EXPECT_EQ(c.arrowBlink("IndicatorLeft").enabled(), k.left);
    EXPECT_EQ(c.arrowBlink("IndicatorRight").enabled(), k.right);
    // The colour is checked only for an arrow that is off; one that is on may be at any point of
    // its blink.
    if (!k.left) {
      EXPECT_EQ(c.arrowImage("IndicatorLeft").color, Color::white());
    }
    if (!k.right) {
      EXPECT_EQ(c.arrowImage("IndicatorRight").color, Color::white());
    }
  }
}

// Starting touches neither the lamps nor the arrows: they begin as the scene has them, and only a
// press of an indicator button sets them.
TEST(CabControls, StartingLeavesTheLampsAndArrowsAsTheSceneSetsThem) {
  {
    // The scene has the arrows white and their blink switched off: a switched-off animator does
    // not pose them in its first state's green.
    Cab c;
    EXPECT_EQ(c.arrowImage("IndicatorLeft").color, Color::white());
    EXPECT_EQ(c.arrowImage("IndicatorRight").color, Color::white());
  }
  ParkingScene s(false, 0);  // woken, not yet started
  s.get<Animator>("Canvas/CabControls/IndicatorLeft").setEnabled(true);
  s.at("PlayerTruck/CabKit/LeftIndicators")->setActive(true);
  s.run(0.2f);
  EXPECT_TRUE(s.get<Animator>("Canvas/CabControls/IndicatorLeft").enabled());
  EXPECT_TRUE(s.active("PlayerTruck/CabKit/LeftIndicators"));
}

TEST(CabControls, ArrowsBlinkAndComeBackWhiteWhenSwitchedOff) {
  Cab c;
  c.cab->LeftIndicatorsEnable();
  c.run(0.2f);  // in the lit half of the blink
  EXPECT_NE(c.arrowImage("IndicatorLeft").color, Color::white());
  c.cab->LeftIndicatorsEnable();
  // Switched off while tinted, the arrow has to be put back to white; a blink that merely stopped
  // would keep the tint.
  c.run(0.05f);
  EXPECT_EQ(c.arrowImage("IndicatorLeft").color, Color::white());
}

TEST(CabControls, CameraButtonCyclesTheVehiclesViews) {
  Cab c;
  Camera* follow = c.cab->followCameraComponent();
  ASSERT_NE(follow, nullptr);
  // The order is follow camera, cab, rear and back to follow, with one view on at a time.
  struct Step { bool follow, cab, rear; } steps[] = {{false, true, false}, {false, false, true}, {true, false, false}};
  // The second round shows that the cycle starts over properly after the rear view.
  for (int round = 0; round < 2; ++round)
    for (const Step& s : steps) {
      c.cab->CameraFlip();
      EXPECT_EQ(follow->enabled(), s.follow);
      EXPECT_EQ(c.active("PlayerTruck/CabKit/CabCamera"), s.cab);
      EXPECT_EQ(c.active("PlayerTruck/CabKit/RearCamera"), s.rear);
    }
  // A vehicle without extra views keeps the follow camera.
  c.flip->cameras.clear();
  // Two full rounds have ended on the follow camera, so with the list emptied this press must
  // leave it on and the index at 0.
  c.cab->CameraFlip();
  EXPECT_TRUE(follow->enabled());
  EXPECT_EQ(c.flip->current, 0);
}

// The button is still hidden 1.1 s after the press and back by 1.25 s, with the belt object gone
// again. The sprite is swapped at once, while the button cannot be seen, and a second press plays
// the opposite animation.
TEST(CabControls, SeatBeltHidesItsButtonWhileTheAnimationPlays) {
  Cab c;
  auto* button = c.cab->SeatBeltBtn.get();
  c.cab->SetUpSeatBelt();
  EXPECT_TRUE(c.cab->PutSeatBelt);
  EXPECT_FALSE(button->gameObject().activeSelf());
  EXPECT_TRUE(c.active("Canvas/CabControls/SeatBelt"));
  EXPECT_EQ(c.get<Animator>("Canvas/CabControls/SeatBelt").currentState(), "SeatBelt ON");
  EXPECT_EQ(button->sprite, c.cab->onBelt);
  c.run(1.1f);
  EXPECT_FALSE(button->gameObject().activeSelf());
  c.run(0.15f);
  EXPECT_TRUE(button->gameObject().activeSelf());
  EXPECT_FALSE(c.active("Canvas/CabControls/SeatBelt"));
  c.cab->SetUpSeatBelt();
  EXPECT_EQ(c.get<Animator>("Canvas/CabControls/SeatBelt").currentState(), "SeatBelt OFF");
  EXPECT_EQ(button->sprite, c.cab->OffBelt);
}

TEST(CabControls, MusicAndAlertsFollowTheirListsInRangeOnly) {
  Cab c;
  Dropdown* music = c.cab->musicSelector.get();
  AudioSource* fx = c.cab->musicFx.get();
  // Gives the dropdown an entry 3 that has no track behind it.
  music->options.push_back("off the list");
  // Ends on entry 0, so music1 is the clip that the entry without a track must leave in place.
  for (int entry : {1, 2, 0}) {
    music->setValue(entry);
    EXPECT_TRUE(fx->isPlaying());
    // Entry n plays the track numbered n + 1: entry 1 is music2.
    const std::shared_ptr<AudioClip>* want[] = {&c.cab->music1, &c.cab->music2, &c.cab->music3};
    EXPECT_EQ(fx->clip, *want[entry]);
  }
  music->setValue(3);  // outside the three tracks: nothing changes
  EXPECT_EQ(fx->clip, c.cab->music1);
}

// Opening swaps the open button for the panel at once and slides it to x = 430 within 1.05 s.
// Closing slides first: the panel is still active after 0.5 s and is hidden, with the button back,
// by 1.1 s.
TEST(CabControls, PanelSlidesInAndHidesOnlyWhenItHasSlidOut) {
  Cab c;
  auto& slide = c.get<RectTransform>("Canvas/CabControls/Panel/Slide");
  auto& panel = c.get<ControlPanel>("Canvas/CabControls");
  panel.EnableControlPanel();
  EXPECT_FALSE(c.active("Canvas/CabControls/Open"));
  EXPECT_TRUE(c.active("Canvas/CabControls/Panel"));
  c.run(1.05f);
  EXPECT_NEAR(slide.anchoredPosition.x, 430, 0.5f);
  panel.DisableControlPanel();
  c.run(0.5f);
  EXPECT_TRUE(c.active("Canvas/CabControls/Panel"));
  c.run(0.6f);
  EXPECT_NEAR(slide.anchoredPosition.x, 0, 0.5f);
  EXPECT_FALSE(c.active("Canvas/CabControls/Panel"));
  EXPECT_TRUE(c.active("Canvas/CabControls/Open"));
}

}  // namespace
}  // namespace rh::test
