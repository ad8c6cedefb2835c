// SPDX-License-Identifier: MIT
#include "game/bike_transport/ui_manager_bike.h"

#include "game/bike_transport/game_controller_bike.h"
#include "game/bike_transport/time_controller_bike.h"
#include "platform/vehicles.h"

namespace rh {

namespace {
// Supplies the route session with what is particular to this mode: the control sets to put away,
// the sound groups of the vehicle in view and the level to hide on a result. Vehicles are not
// tracked here; they are found through the spawner and the cameras' current targets, so a handover
// in the chain needs no notice to the HUD.
GameObject* bikeCameraTarget() {
  GameControllerBike* spawner = GameControllerBike::instance.get();
  GameObject* rig = spawner ? spawner->BikeCamera.get() : nullptr;
  auto* cam = rig ? rig->getComponent<MotorbikeCamera>() : nullptr;
  return cam ? cam->target.get() : nullptr;
}
}  // namespace

void UiManagerBike::start() { siren(); }

void UiManagerBike::siren() {
  // Index 4 still has the police car and index 5 is the first without it; the else case is
  // switched off explicitly.
  if (GameObject* police = policesiren.get()) police->setActive(LevelIndexBike < kSirenLevels);
}

session::RouteParts UiManagerBike::parts() {
  GameControllerBike* spawner = GameControllerBike::instance.get();
  // Before a spawner exists there are no control sets to name, so the level index and the
  // game-over flag go alone.
  if (!spawner) return {LevelIndexBike, TimeControllerBike::isGameOver};
  return {LevelIndexBike, TimeControllerBike::isGameOver, spawner->CarController.get(), spawner->BikeController.get()};
}

// The sound groups of the vehicle on show: the motorbike's when the motorbike camera is on, else
// the car's when the follow camera is on.
std::vector<GameObject*> UiManagerBike::vehicleSounds() {
  // The motorbike camera is asked first, so it wins if both camera objects are active.
  if (cam && cam->activeInHierarchy()) {
    GameObject* bike = bikeCameraTarget();
    // Groups under the bike's first child come first, followed by those directly on the bike.
    std::vector<GameObject*> groups = session::childrenNamed(bike ? bike->child(0) : nullptr, "Sounds");
    // The motorbike package keeps its group on the bike itself.
    for (GameObject* g : session::childrenNamed(bike, "Sounds")) groups.push_back(g);
    return groups;
  }
  if (followcam && followcam->activeInHierarchy()) {
    FollowCamera* follow = FollowCamera::instance.get();
    return session::childrenNamed(follow ? follow->currentTarget() : nullptr, "All Audio Sources");
  }
  // With neither camera on, no vehicle is in view and there is nothing to list.
  return {};
}

void UiManagerBike::hideLevel() {
  if (GameControllerBike* spawner = GameControllerBike::instance.get()) session::show(spawner->CurrentLevel.get(), false);
}

}  // namespace rh

using rh::UiManagerBike;
RH_ROUTE_SESSION(UiManagerBike) {
  t.field("LevelIndexBike", &UiManagerBike::LevelIndexBike);
  t.field("policesiren", &UiManagerBike::policesiren);
  t.field("cam", &UiManagerBike::cam);
  t.field("followcam", &UiManagerBike::followcam);
  t.field("confettiFx", &UiManagerBike::confettiFx);
  t.field("power_particles", &UiManagerBike::power_particles);
  t.method("siren", &UiManagerBike::siren);
}
