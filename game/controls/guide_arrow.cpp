#include "game/controls/guide_arrow.h"

#include "game/missions/checkpoint.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

namespace {

// The object a player drives towards now, or nullptr.
GameObject* currentGoal(const World& w) {
  if (checkpoint* next = w.findComponent<checkpoint>()) return &next->gameObject();
  AutopilotRoute* route = w.findComponent<AutopilotRoute>();
  if (!route || route->gameObject().childCount() == 0) return nullptr;
  return route->gameObject().child(route->gameObject().childCount() - 1);
}

}  // namespace

GameObject* GuideArrow::drivenVehicle(float& height) const {
  CarController* car = CarController::activePlayer();
  if (car && car->isActiveAndEnabled() && car->canControl) {
    height = car->kind == VehicleKind::Car ? carHeight : truckHeight;
    return &car->gameObject();
  }
  MotorbikeController* bike = MotorbikeController::activePlayer();
  if (bike && bike->isActiveAndEnabled() && bike->canControl) {
    height = bikeHeight;
    return &bike->gameObject();
  }
  return nullptr;
}

void GuideArrow::start() { Retarget(); }

void GuideArrow::Retarget() {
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
  if (sinceLook_ >= retargetEvery) Retarget();
  float height = 0;
  GameObject* vehicle = drivenVehicle(height);
  bool show = vehicle && a->Target.get();
  if (show) {
    // Upright and unturned: the arrow's own turn is then its heading in the world.
    transform().setPositionAndRotation(vehicle->transform().position() + Vec3{0, height, 0}, Quat::identity());
  }
  if (a->gameObject().activeSelf() != show) {
    a->gameObject().setActive(show);
    if (show) a->PointToTarget();
  }
}

}  // namespace rh

using rh::GuideArrow;
RH_COMPONENT(GuideArrow) {
  t.field("arrow", &GuideArrow::arrow);
  t.field("carHeight", &GuideArrow::carHeight);
  t.field("truckHeight", &GuideArrow::truckHeight);
  t.field("bikeHeight", &GuideArrow::bikeHeight);
  t.field("retargetEvery", &GuideArrow::retargetEvery);
  t.method("Retarget", &GuideArrow::Retarget);
}
