// SPDX-License-Identifier: MIT
// The truck transport HUD over the route session (route_session.h): the level index field, the
// handling preset it starts with, and what a result shows here. Success and failure send their
// events; success switches the result canvas to its own camera, hides the level, plays the victory
// effect (the next button 2 s later) and stops the weather; failure stops the game's clock and the
// weather. Needs GameController::instance, TimeController and the vehicle package's follow camera.
#pragma once

#include <string>
#include <vector>

#include "game/session/route_session.h"
#include "platform/ui_canvas.h"

namespace rh {

class UiManager : public RouteSession<UiManager> {
 public:
  int LevelIndex = 0;
  Handle<GameObject> success;  // the panel behind the complete panel's continue button
  Handle<GameObject> nextBtn;
  Handle<Canvas> panels_Canvas;
  Handle<GameObject> canvas_camera;
  Handle<GameObject> victory_Effect;
  Handle<GameObject> Gold_Coins;
  Handle<GameObject> Power_Particles;
  std::string moreAppsUrl;  // the store page listing the maker's games

  void EnableNext();
  void victory_continue();
  void moreapps();

  // How the route session differs here: the mode, whether it sends events, the scenes' names.
  static constexpr progress::Mode kMode = progress::TruckTransport;
  static constexpr session::RouteTraits kRoute{true, "PausePannel", "CompletePannel", "FailPannel", "soundFx"};
  session::RouteParts parts();
  std::vector<GameObject*> vehicleSounds();
  void succeeded();
  void failed();

 protected:
  void start() override;
};

}  // namespace rh
