// SPDX-License-Identifier: MIT
// Truck transport a level at a time: the scene holds an empty stand-in for each level, and the
// spawner puts the level played, from its template, in its stand-in's place as the scene wakes,
// linked to the HUD's controls and fuel gauge (and a level asked for later is made then). Every
// level's road is edged on both sides by the band of hills.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/truck_transport/lifter.h"
#include "game/truck_transport/lifter_final_point.h"
#include "game/truck_transport/refill_bay.h"
#include "game/truck_transport/game_controller.h"
#include "game/truck_transport/level_controller.h"
#include "platform/math.h"
#include "tests/game/session/transport_scene.h"

namespace rh {
namespace {

using test::TransportScene;

TEST(TransportLevels, TheLevelPlayedStandsInItsStandInsPlaceAndTheOthersAreEmpty) {
  struct Case {
    int level;
    const char* what;
  } cases[] = {{0, "oil collection"}, {5, "two-bay refuelling"}, {7, "lifter"}, {36, "big truck"}};
  for (const Case& c : cases) {
    TransportScene s(c.level);  // woken, not started
    GameController& gc = s.get<GameController>("GameController");
    GameObject* levels = s.at("Levels");
    ASSERT_EQ(gc.Levels.size(), 37u) << c.what;
    for (size_t i = 0; i < 37; ++i) {
      GameObject* level = gc.Levels[i].get();
      ASSERT_TRUE(level) << c.what << ", level " << i;
      EXPECT_EQ(level->name(), "Level" + std::to_string(i + 1));
      EXPECT_EQ(level->parent(), levels);
      EXPECT_FALSE(level->activeSelf()) << "nothing is switched on before the scene starts";
      EXPECT_EQ(level->getComponent<LevelController>() != nullptr, static_cast<int>(i) == c.level) << c.what << ", level " << i;
      if (static_cast<int>(i) != c.level) {
        EXPECT_TRUE(level->children().empty()) << c.what << ", level " << i;
      }
    }
    EXPECT_EQ(s.at("Levels/Level" + std::to_string(c.level + 1)), gc.Levels[static_cast<size_t>(c.level)].get());
    // What the template cannot name, the spawner gives it.
    GameObject* played = gc.Levels[static_cast<size_t>(c.level)].get();
    for (RefillBay* bay : played->getComponentsInChildren<RefillBay>(true)) {
      EXPECT_EQ(bay->fuelSlider.get(), gc.HudGauge.get());
    }
    for (Lifter* l : played->getComponentsInChildren<Lifter>(true)) {
      EXPECT_EQ(l->Controlls.get(), gc.CarController.get());
    }
    for (LifterFinalPoint* p : played->getComponentsInChildren<LifterFinalPoint>(true)) {
      EXPECT_EQ(p->Controlls.get(), gc.CarController.get());
    }
    s.step();  // the stand-in it replaced is gone at the end of the frame
    EXPECT_TRUE(played->activeSelf()) << c.what;
    ASSERT_EQ(levels->children().size(), 37u) << c.what;
    for (size_t i = 0; i < 37; ++i) EXPECT_EQ(levels->children()[i], gc.Levels[i].get()) << c.what << ", level " << i;
  }
  // The two families that link to the HUD do have such missions.
  EXPECT_FALSE(TransportScene(5).at("Levels/Level6")->getComponentsInChildren<RefillBay>(true).empty());
  EXPECT_FALSE(TransportScene(7).at("Levels/Level8")->getComponentsInChildren<Lifter>(true).empty());
}

TEST(TransportLevels, ALevelAskedForLaterIsMadeFromItsTemplateThen) {
  TransportScene s(0);
  s.step();
  GameController& gc = s.get<GameController>("GameController");
  gc.LevelsDecision(9);
  GameObject* level = gc.Levels[9].get();
  ASSERT_TRUE(level);
  EXPECT_TRUE(level->getComponent<LevelController>());
  EXPECT_TRUE(level->activeSelf());
  EXPECT_EQ(s.at("Levels/Level10"), level);
  EXPECT_TRUE(s.at("Levels/Level10/ParkingPoint"));
  EXPECT_TRUE(s.active("Levels/Level1")) << "the level played stays as it was";
}

TEST(TransportLevels, EveryLevelsRoadIsEdgedByHillsOnBothSides) {
  for (int level = 0; level < 37; ++level) {
    TransportScene s(level);
    const std::string root = "Levels/Level" + std::to_string(level + 1);
    GameObject* edge = s.at(root + "/Edge");
    ASSERT_GT(edge->children().size(), 20u) << "level " << level;
    // Beside every guide arrow on the road, a hill within 65 m on its left and on its right.
    for (GameObject* arrow : s.at(root + "/GuideArrows")->children()) {
      const Vec3 at = arrow->transform().position();
      const Vec3 right = arrow->transform().rotation() * Vec3{0, 0, -1};  // the arrow points along its X
      for (float side : {-1.0f, 1.0f}) {
        float nearest = 1e9f;
        for (GameObject* hill : edge->children()) {
          const Vec3 d = hill->transform().position() - at;
          if ((d.x * right.x + d.z * right.z) * side > 10) nearest = std::min(nearest, std::hypot(d.x, d.z));
        }
        EXPECT_LT(nearest, 65) << "level " << level << ", " << arrow->name() << (side > 0 ? ", right" : ", left");
      }
    }
  }
}

}  // namespace
}  // namespace rh
