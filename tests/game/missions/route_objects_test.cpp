// SPDX-License-Identifier: MIT
// The route's small parts in a fixture scene: a checkpoint chain that reveals one checkpoint at a
// time and stops at the last, and the arrow whose colour cycles while it is enabled.
#include <gtest/gtest.h>

#include "game/controls/activate.h"
#include "game/controls/checkpoint.h"
#include "game/truck_transport/indicator.h"
#include "platform/assets.h"
#include "platform/audio_source.h"
#include "platform/mesh_renderer.h"
#include "tests/game/missions/fixture_scene.h"

namespace rh {
namespace {

using test::FixtureScene;

TEST(CheckpointChain, EachPassRevealsTheNextAndTheLastRevealsNothing) {
  FixtureScene s("missions/checkpoints");
  AudioSource& ding = s.get<AudioSource>("Sounds/Ding");
  struct Pass {
    const char* into;
    std::vector<bool> shown;  // CP1..CP4 afterwards
  } passes[] = {
      {nullptr, {true, false, false, false}},
      {"Route/CP1", {false, true, false, false}},
      {"Route/CP2", {false, false, true, false}},
      {"Route/CP3", {false, false, false, false}},  // isLast: CP4 stays hidden
  };
  int sounds = 0;
  for (const Pass& p : passes) {
    SCOPED_TRACE(p.into ? p.into : "start");
    if (p.into) {
      // The crate is no player's vehicle: any collider passes a checkpoint.
      s.putInto("Crate", p.into);
      s.frames(3);
      ++sounds;
    }
    std::vector<bool> shown;
    for (int i = 1; i <= 4; ++i) shown.push_back(s.active("Route/CP" + std::to_string(i)));
    EXPECT_EQ(shown, p.shown);
    EXPECT_EQ(ding.playCount(), sounds);
  }
  // A passed checkpoint stays passed: driving through its place again changes nothing.
  s.putInto("Crate", "Route/CP2");
  s.frames(3);
  EXPECT_FALSE(s.active("Route/CP2"));
  EXPECT_FALSE(s.active("Route/CP3"));
  EXPECT_EQ(ding.playCount(), sounds);
}

TEST(CheckpointChain, ACheckpointWithoutANextOneOnlyGoesOff) {
  FixtureScene s("missions/checkpoints");
  s.putInto("Crate", "Route/Lone");
  s.frames(3);
  EXPECT_FALSE(s.active("Route/Lone"));
  EXPECT_FALSE(s.active("Route/CP2"));
  EXPECT_TRUE(s.active("Route/CP1"));
}

Color colourOf(FixtureScene& s, const char* path) { return s.get<MeshRenderer>(path).materials.at(0)->color; }

TEST(RouteArrow, StepsThroughItsColoursEveryFifthOfASecondAndStartsOver) {
  FixtureScene s("missions/checkpoints");
  const Color white = Color::white(), red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  // The scene woke one frame before the fixture hands it over.
  const float t0 = FixtureScene::kFrame;
  struct Sample {
    float at;
    Color colour;
  } samples[] = {{0.1f, white}, {0.3f, red}, {0.5f, green}, {0.7f, blue}, {0.9f, red}, {1.1f, green}};
  float now = t0;
  for (const Sample& p : samples) {
    s.run(p.at - now);
    now = p.at;
    EXPECT_EQ(colourOf(s, "Arrow"), p.colour) << p.at;
  }
  // The arrow took a material of its own: another object with the same material keeps white.
  EXPECT_EQ(colourOf(s, "Twin"), white);
  // An empty list waits instead of spinning and leaves its arrow alone.
  EXPECT_EQ(colourOf(s, "Blank"), white);
}

TEST(RouteArrow, SwitchedOffItHoldsItsColourAndSwitchedOnItStartsOnce) {
  FixtureScene s("missions/checkpoints");
  Indicator& arrow = s.get<Indicator>("Arrow");
  s.run(0.3f);
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  ASSERT_EQ(colourOf(s, "Arrow"), red);
  arrow.setEnabled(false);
  for (int i = 0; i < 10; ++i) {
    s.run(0.1f);
    EXPECT_EQ(colourOf(s, "Arrow"), red) << "switched off for " << (i + 1) * 0.1f << " s";
  }
  arrow.setEnabled(true);
  // One cycle from the start of the list: a second, left-over cycle would change it in between.
  struct Sample {
    float at;
    Color colour;
  } samples[] = {{0.1f, red}, {0.15f, red}, {0.25f, red}, {0.35f, red}, {0.45f, green}};
  float now = 0;
  for (const Sample& p : samples) {
    s.run(p.at - now);
    now = p.at;
    EXPECT_EQ(colourOf(s, "Arrow"), p.colour) << p.at;
  }
}

}  // namespace
}  // namespace rh
