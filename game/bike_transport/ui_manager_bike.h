// SPDX-License-Identifier: MIT
// The bike transport HUD over the route session (route_session.h): the level index field, the
// police siren on the first levels, and what a result does here: no events, and both results hide
// the level; a pause puts away the car's and the motorbike's controls, whichever the player had.
// Needs GameControllerBike::instance, TimeControllerBike and the vehicle package's cameras.
#pragma once

#include <vector>

#include "game/session/route_session.h"

namespace rh {

class UiManagerBike : public RouteSession<UiManagerBike> {
 public:
  static constexpr int kSirenLevels = 5;  // the police car follows on levels 0 .. 4

  int LevelIndexBike = 0;
  Handle<GameObject> policesiren;
  Handle<GameObject> cam;        // the motorbike camera object
  Handle<GameObject> followcam;  // the vehicle follow camera object
  std::vector<Handle<GameObject>> confettiFx;
  std::vector<Handle<GameObject>> power_particles;

  void siren();

  // How the route session differs here: the mode, whether it sends events, the scenes' names.
  static constexpr progress::Mode kMode = progress::BikeTransport;
  static constexpr session::RouteTraits kRoute{false, "PausePannel", "CompletePannel", "FailPannel", "SoundFx"};
  session::RouteParts parts();
  std::vector<GameObject*> vehicleSounds();
  void succeeded() { hideLevel(); }
  void failed() { hideLevel(); }

 protected:
  void start() override;

 private:
  void hideLevel();
};

}  // namespace rh
