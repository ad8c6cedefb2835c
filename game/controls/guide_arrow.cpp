/*
 * Keeps the arrow above the vehicle under control and, at intervals, chooses what it points at.
 * currentGoal() finds the goal and drivenVehicle() the vehicle with its offset and size; update()
 * shows the arrow only when both exist. This component moves and scales its own transform, while
 * the child LookatTarget does the turning.
 */
#include "game/controls/guide_arrow.h"

#include "game/missions/checkpoint.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

namespace {

// The object a player drives towards now, or nullptr.
GameObject* currentGoal(const World& w) {
  // A checkpoint takes precedence over the route. The route's last child counts as its end, and a
  // route without children gives no goal.
  if (checkpoint* next = w.findComponent<checkpoint>()) return &next->gameObject();
  AutopilotRoute* route = w.findComponent<AutopilotRoute>();
  if (!route || route->gameObject().childCount() == 0) return nullptr;
  return route->gameObject().child(route->gameObject().childCount() - 1);
}

}  // namespace

// Fills `where` only when it returns a vehicle. A CarController under control is preferred to a
// motorbike, and each kind other than Car gets the truck placement.
GameObject* GuideArrow::drivenVehicle(Placement& where) const {
  CarController* car = CarController::activePlayer();
  if (car && car->isActiveAndEnabled() && car->canControl) {
    where = car->kind == VehicleKind::Car ? Placement{carOffset, carSize} : Placement{truckOffset, truckSize};
    return &car->gameObject();
  }
  MotorbikeController* bike = MotorbikeController::activePlayer();
  if (bike && bike->isActiveAndEnabled() && bike->canControl) {
    where = {bikeOffset, bikeSize};
    return &bike->gameObject();
  }
  return nullptr;
}

void GuideArrow::start() { Retarget(); }

void GuideArrow::Retarget() {
  // Reset before the early return, so a direct call also puts the next look a full interval away.
  sinceLook_ = 0;
  LookatTarget* a = arrow.get();
  if (!a) return;
  GameObject* g = currentGoal(world());
  if (g != a->Target.get()) {
    a->Target = g;
    // A new goal shows at once rather than after the arrow's next turn.
    if (g && a->gameObject().activeInHierarchy()) a->PointToTarget();
  }
}

void GuideArrow::update() {
  LookatTarget* a = arrow.get();
  if (!a) return;
  sinceLook_ += world().time().deltaTime();
  // Checked once per frame, so looks fall on frame boundaries: with 0.03 s frames and an interval
  // of 0.1 s, the fourth frame (0.12 s) triggers one.
  if (sinceLook_ >= retargetEvery) Retarget();
  Placement where{};
  GameObject* vehicle = drivenVehicle(where);
  bool show = vehicle && a->Target.get();
  if (show) {
    const Transform& v = vehicle->transform();
    Vec3 fwd = v.rotation() * Vec3{0, 0, 1};
    // Dropping the vertical part keeps the offset level on slopes. A vehicle pointing almost
    // straight up or down has no usable heading left, and world forward is taken instead.
    fwd.y = 0;
    fwd = fwd.length() > 1e-4f ? fwd.normalized() : Vec3{0, 0, 1};
    // The heading turned by a quarter in the ground plane: forward (0, 0, 1) gives right (1, 0,
    // 0).
    Vec3 right{fwd.z, 0, -fwd.x};
    // Upright and unturned: the arrow's own turn is then its heading in the world.
    transform().setPositionAndRotation(
        v.position() + right * where.offset.x + Vec3{0, where.offset.y, 0} + fwd * where.offset.z, Quat::identity());
    transform().setLocalScale({where.size, where.size, where.size});
  }
  // Acts only on a change of visibility. A newly shown arrow is aimed at once, as its last turn
  // may be out of date.
  if (a->gameObject().activeSelf() != show) {
    a->gameObject().setActive(show);
    if (show) a->PointToTarget();
  }
}

}  // namespace rh

using rh::GuideArrow;
RH_COMPONENT(GuideArrow) {
  t.field("arrow", &GuideArrow::arrow);
  t.field("carOffset", &GuideArrow::carOffset);
  t.field("truckOffset", &GuideArrow::truckOffset);
  t.field("bikeOffset", &GuideArrow::bikeOffset);
  t.field("carSize", &GuideArrow::carSize);
  t.field("truckSize", &GuideArrow::truckSize);
  t.field("bikeSize", &GuideArrow::bikeSize);
  t.field("retargetEvery", &GuideArrow::retargetEvery);
  t.method("Retarget", &GuideArrow::Retarget);
}
