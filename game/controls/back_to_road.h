// SPDX-License-Identifier: MIT
// A way back to the road for a player who left it: it watches the vehicle the player drives
// against the route being driven (the scene's first active AutopilotRoute, as the guide arrow and
// the pilots read it) and remembers the last route point passed. Off the route for `lostAfter`
// seconds, or turned over, the vehicle is lost: `button` shows, and Recover() (the button, or its
// key) puts the vehicle back at that point, upright and at rest, facing along the route, for
// `penaltySeconds` of the level's clock. Reset (F) stays as it is: upright where it stands.
// Sits on the HUD.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace rh {

class BackToRoad : public Component {
 public:
  Handle<GameObject> button;  // shown while the vehicle is lost
  Handle<GameObject> clock;   // the level's countdown (a component with `timeToCompleteLevel`)
  float offRoute = 7;         // metres from the route's line that count as off it
  float lostAfter = 5;        // seconds off the route before the way back is offered
  float penaltySeconds = 5;   // taken off the clock by a way back

  bool lost() const { return lost_; }
  // The route point the vehicle goes back to (-1 before one is known).
  int lastPassed() const { return lastPassed_; }
  void Recover();

 protected:
  void update() override;

 private:
  GameObject* driven() const;
  // The route's points in the world, kept while the route, its points and its place stay the same.
  const std::vector<Vec3>& route(int& reverseFrom);
  float offFor_ = 0;
  bool lost_ = false;
  int lastPassed_ = -1;
  Handle<GameObject> vehicle_, route_;  // what lastPassed_ belongs to
  size_t routesAt_ = static_cast<size_t>(-1);
  std::vector<Handle<GameObject>> routes_;
  std::vector<Vec3> points_;  // of route_, when it stood at pointsAt_ turned by pointsTurn_
  Vec3 pointsAt_;
  Quat pointsTurn_;
};

}  // namespace rh
