// SPDX-License-Identifier: MIT
// The oil missions in the truck transport scene: the camera pitch the cut-scene asks for, the
// cut-scene's tanker in the player's own paint and body, the oil stream without a particle system
// of its own, and the scheduled steps dropped when a cut-scene is switched off.
#include <gtest/gtest.h>

#include "game/truck_transport/collect_oil.h"
#include "game/truck_transport/oil_truck_parking.h"
#include "game/truck_transport/ui_manager.h"
#include "platform/asset_library.h"
#include "platform/mesh_renderer.h"
#include "platform/vehicles.h"
#include "platform/world.h"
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

// A paint and a body bought for the truck (here: set on the player's tanker before it parks)
// are what the cut-scene shows, in both kinds of cut-scene; the cut-scene's own parts keep theirs.
TEST(OilTruckParking, TheCutSceneTankerTakesThePlayersPaintAndBody) {
  struct Case {
    int level;
    const char* ownPart;
  } cases[] = {{0, "Cap/Lid"}, {30, "Pipe/Hose"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TransportScene s(c.level);
    s.step();
    const std::string lv = "Levels/Level" + std::to_string(c.level + 1);
    const std::string player = lv + "/PlayerTanker", stand = lv + "/CutScene/CutSceneTruck";
    auto paint = s.w.assets().material("#8e24aa"), tank = s.w.assets().material("#20c0a0");
    std::vector<MeshRenderer*> own = s.at(player)->getComponents<MeshRenderer>();
    ASSERT_EQ(own.size(), 2u);
    own[0]->materials = {paint};
    own[0]->mesh = "truck";
    s.get<MeshRenderer>(player + "/Tank").materials = {tank};
    auto partLook = s.get<MeshRenderer>(stand + "/" + c.ownPart).materials;
    EXPECT_NE(s.get<MeshRenderer>(stand).material(), paint);

    s.get<OilTruckParking>(player).SetCutSceneOn();
    std::vector<MeshRenderer*> shown = s.at(stand)->getComponents<MeshRenderer>();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->mesh, "truck");
    EXPECT_EQ(shown[0]->material(), paint);
    EXPECT_EQ(shown[1]->mesh, own[1]->mesh);
    EXPECT_EQ(shown[1]->materials, own[1]->materials);
    EXPECT_EQ(s.get<MeshRenderer>(stand + "/Tank").material(), tank);
    EXPECT_EQ(s.get<MeshRenderer>(stand + "/" + c.ownPart).materials, partLook);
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
