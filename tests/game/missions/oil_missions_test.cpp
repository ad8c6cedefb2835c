// The oil missions in the truck transport scene: the camera pitch the cut-scene asks for, the oil
// stream without a particle system of its own, and the scheduled steps dropped when a cut-scene
// is switched off.
#include <gtest/gtest.h>

#include "game/missions/collect_oil.h"
#include "game/missions/oil_truck_parking.h"
#include "game/session/ui_manager.h"
#include "platform/vehicles.h"
#include "tests/game/session/transport_scene.h"

namespace rh {
namespace {

using test::TransportScene;

TEST(OilTruckParking, CutScenePitchFollowsTheVehicleItShows) {
  struct Case {
    bool truck, trailer;
    float pitch;
  } cases[] = {{true, false, 50}, {true, true, 50}, {false, true, 10}, {false, false, 14}};
  for (const Case& c : cases) {
    TransportScene s(0);
    s.step();
    auto& parking = s.get<OilTruckParking>("Levels/Level1/PlayerTanker");
    FollowCamera& cam = s.get<FollowCamera>("CarCamera");
    cam.pitchAngle = 14;
    parking.isTruck = c.truck;
    parking.isOilTrailer = c.trailer;
    parking.SetCutSceneOn();
    EXPECT_FLOAT_EQ(cam.pitchAngle, c.pitch) << c.truck << c.trailer;
    EXPECT_EQ(cam.currentTarget(), s.at("Levels/Level1/CutScene/CutSceneTruck"));
    EXPECT_FALSE(s.active("Levels/Level1/PlayerTanker"));
    EXPECT_TRUE(s.active("Levels/Level1/CutScene"));
  }
}

TEST(CollectOil, AStreamWithoutParticlesHidesItsFirstChildAndDisablingDropsTheClose) {
  TransportScene s(0);
  s.step();
  s.get<OilTruckParking>("Levels/Level1/PlayerTanker").SetCutSceneOn();
  s.step();
  auto& oil = s.get<CollectOil>("Levels/Level1/CutScene/CutSceneTruck");
  GameObject* stream = s.w.createObject("PlainStream", s.at("Levels/Level1/CutScene"));
  GameObject* first = s.w.createObject("Drops", stream);
  GameObject* second = s.w.createObject("Splash", stream);
  oil.oilParticles = stream;
  oil.TankFill();
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
  EXPECT_TRUE(oil.isInvoking("CapClose"));
  oil.setEnabled(false);
  EXPECT_FALSE(oil.isInvoking("CapClose"));
  s.run(5);
  EXPECT_FALSE(UiManager::instance->levelEnded());
}

}  // namespace
}  // namespace rh
