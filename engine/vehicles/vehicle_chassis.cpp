// SPDX-License-Identifier: MIT
// Raycast wheels on Bullet's btRaycastVehicle, with a wheel raycaster that skips the chassis and
// every object without contact response. Needs Bullet and the physics world's native handles.
#include "engine/vehicles/vehicle_chassis.h"

#include <btBulletDynamicsCommon.h>

namespace rh {

namespace {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toRh(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toRh(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Bullet's default wheel raycaster stops at the first thing hit, triggers included, and then
// reports no ground. This one asks the world, which looks through triggers and the chassis.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(PhysicsWorld& world, BodyId chassis, void* chassisBody)
      : world_(world), chassis_(chassis), chassisBody_(chassisBody) {}

  // The wheels' rays of one update are cast in one small box: its broadphase entries are gathered
  // once, and each ray looks only at them (what it finds is the same).
  void gatherNear(const btRaycastVehicle& vehicle) {
    const btTransform& chassis = vehicle.getChassisWorldTransform();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
      const btWheelInfo& w = vehicle.getWheelInfo(i);
      // Where the vehicle casts the wheel's ray from and to (see btRaycastVehicle::rayCast).
      const btVector3 from = chassis * w.m_chassisConnectionPointCS;
      const btVector3 to = from + chassis.getBasis() * w.m_wheelDirectionCS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
      lo.setMin(from), lo.setMin(to), hi.setMax(from), hi.setMax(to);
    }
    const btVector3 margin(0.05f, 0.05f, 0.05f);  // far more than rounding could move a ray's end
    lo_ = lo - margin;
    hi_ = hi + margin;
    gathered_ = vehicle.getNumWheels() > 0;
    if (gathered_) world_.gatherNear(toRh(lo_), toRh(hi_), near_);
  }
  void forgetNear() { gathered_ = false; }

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    // A ray outside the box (which the vehicle never casts) looks at the whole broadphase.
    const bool inside = gathered_ && inBox(from) && inBox(to);
    auto hit = inside ? world_.raycastNear(near_, toRh(from), toRh(to), chassis_)
                      : world_.raycast(toRh(from), toRh(to), chassis_);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = toBt(hit->point);
    result.m_hitNormalInWorld = toBt(hit->normal);
    result.m_distFraction = hit->fraction;
    // Bullet only tests the result for null (the ground always counts as fixed).
    return chassisBody_;
  }

 private:
  bool inBox(const btVector3& p) const {
    return p.x() >= lo_.x() && p.y() >= lo_.y() && p.z() >= lo_.z() && p.x() <= hi_.x() && p.y() <= hi_.y() &&
           p.z() <= hi_.z();
  }

  PhysicsWorld& world_;
  BodyId chassis_;
  void* chassisBody_;
  std::vector<const void*> near_;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
  bool gathered_ = false;
};

}  // namespace

struct VehicleChassis::Impl {
  PhysicsWorld& world;
  BodyId body;
  btRigidBody* chassis;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::weak_ptr<const void> worldAlive;
  bool attached = false;

  Impl(PhysicsWorld& w, BodyId b) : world(w), body(b), worldAlive(w.lifetime()) {
    chassis = static_cast<btRigidBody*>(w.nativeBody(b));
  }
};

VehicleChassis::VehicleChassis(PhysicsWorld& world, BodyId body) : impl_(std::make_unique<Impl>(world, body)) {
  Impl& c = *impl_;
  if (!c.chassis) return;
  c.raycaster = std::make_unique<WheelRaycaster>(c.world, c.body, c.chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  c.vehicle = std::make_unique<btRaycastVehicle>(tuning, c.chassis, c.raycaster.get());
  c.vehicle->setCoordinateSystem(0, 1, 2);
  c.attached = true;
}

VehicleChassis::~VehicleChassis() = default;

bool VehicleChassis::refresh() {
  Impl& c = *impl_;
  if (c.worldAlive.expired()) {
    c.attached = false;
    return false;
  }
  if (c.attached && c.world.nativeBody(c.body) != c.chassis) c.attached = false;
  return c.attached;
}

void VehicleChassis::update(float dt) {
  Impl& c = *impl_;
  if (!refresh()) return;
  // A kinematic chassis has no mass to push (Bullet's suspension would divide by zero).
  if (c.world.isKinematic(c.body)) return;
  c.raycaster->gatherNear(*c.vehicle);
  c.vehicle->updateVehicle(dt);
  c.raycaster->forgetNear();
}

int VehicleChassis::addWheel(const ChassisWheel& w) {
  Impl& c = *impl_;
  if (!c.vehicle) return -1;
  btRaycastVehicle::btVehicleTuning t;
  t.m_suspensionStiffness = w.stiffness;
  t.m_suspensionCompression = w.dampingCompression;
  t.m_suspensionDamping = w.dampingRelaxation;
  t.m_maxSuspensionTravelCm = w.maxTravel * 100.0f;
  t.m_frictionSlip = w.grip;
  t.m_maxSuspensionForce = w.maxSuspensionForce;
  btWheelInfo& info = c.vehicle->addWheel(toBt(w.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.restLength,
                                          w.radius, t, w.front);
  info.m_rollInfluence = w.rollInfluence;
  c.vehicle->resetSuspension();
  return c.vehicle->getNumWheels() - 1;
}

int VehicleChassis::wheelCount() const { return impl_->vehicle ? impl_->vehicle->getNumWheels() : 0; }

void VehicleChassis::setControls(int wheel, float driveForce, float brakeForce, float steerAngle) {
  Impl& c = *impl_;
  if (wheel < 0 || wheel >= wheelCount()) return;
  c.vehicle->applyEngineForce(driveForce, wheel);
  // Bullet takes the brake as the largest rolling-friction impulse per step.
  c.vehicle->setBrake(std::max(0.0f, brakeForce) * PhysicsWorld::kFixedDt, wheel);
  c.vehicle->setSteeringValue(steerAngle, wheel);
}

float VehicleChassis::steerAngle(int wheel) const {
  if (wheel < 0 || wheel >= wheelCount()) return 0;
  return impl_->vehicle->getSteeringValue(wheel);
}

bool VehicleChassis::grounded(int wheel) const {
  if (wheel < 0 || wheel >= wheelCount()) return false;
  return impl_->attached && impl_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_groundObject != nullptr;
}

float VehicleChassis::skid(int wheel) const {
  if (wheel < 0 || wheel >= wheelCount()) return 1;
  return impl_->vehicle->getWheelInfo(wheel).m_skidInfo;
}

float VehicleChassis::suspensionLength(int wheel) const {
  if (wheel < 0 || wheel >= wheelCount()) return 0;
  return impl_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_suspensionLength;
}

WheelPose VehicleChassis::pose(int wheel) const {
  const Impl& c = *impl_;
  WheelPose p;
  if (wheel < 0 || wheel >= wheelCount() || c.worldAlive.expired() || c.world.nativeBody(c.body) != c.chassis)
    return p;
  // Worked out here rather than by Bullet's wheel transform update, which also clears the
  // contact flag the next step still needs.
  const btWheelInfo& info = c.vehicle->getWheelInfo(wheel);
  const btTransform& t = c.chassis->getWorldTransform();
  btVector3 hard = t * info.m_chassisConnectionPointCS;
  btVector3 dir = t.getBasis() * info.m_wheelDirectionCS;
  p.position = toRh(hard + dir * info.m_raycastInfo.m_suspensionLength);
  Quat body = toRh(t.getRotation());
  p.rotation = (body * Quat::axisAngle({0, 1, 0}, info.m_steering) * Quat::axisAngle({1, 0, 0}, info.m_rotation))
                   .normalized();
  p.grounded = grounded(wheel);
  return p;
}

void VehicleChassis::resetSuspension() {
  if (impl_->vehicle) impl_->vehicle->resetSuspension();
}

}  // namespace rh
