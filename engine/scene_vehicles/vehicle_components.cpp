// SPDX-License-Identifier: MIT
// The vehicle package's components on top of the vehicle dynamics: car and motorbike controllers,
// their cameras, the on-screen and keyboard driving inputs, and the autopilot.
#include <algorithm>
#include <cmath>

#include "engine/animation/animator_controller.h"
#include "engine/scene_physics/physics_system.h"
#include "engine/vehicles/autopilot.h"
#include "engine/vehicles/car.h"
#include "engine/vehicles/human_pilot.h"
#include "engine/vehicles/motorbike.h"
#include "engine/vehicles/obstacle_watch.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/asset_library.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

Handle<FollowCamera> FollowCamera::instance;

namespace {

Handle<CarController> gActiveCar;
Handle<MotorbikeController> gActiveBike;

PhysicsSystem* physicsOf(const Component& c) { return c.world().system<PhysicsSystem>(); }

CarDesc descFor(VehicleKind kind) {
  switch (kind) {
    case VehicleKind::Truck: return CarDesc::truck();
    case VehicleKind::Tanker: return CarDesc::tanker();
    case VehicleKind::Trailer: return CarDesc::trailer();
    case VehicleKind::Car: break;
  }
  return CarDesc::car();
}

// The sound group of a vehicle: a child object holding the engine sound, made when missing.
AudioSource* engineSound(GameObject& vehicle, const char* groupName, const char* clip, float volume) {
  GameObject* group = vehicle.findChild(groupName);
  if (!group) {
    group = vehicle.world().createObject(groupName, &vehicle);
    auto* engine = group->addComponent<AudioSource>();
    engine->clip = vehicle.world().assets().clip(clip);
    engine->loop = true;
    engine->volume = volume;
    engine->playOnAwake = true;  // and again whenever the group is switched back on
    engine->Play();
    auto* horn = group->addComponent<AudioSource>();
    horn->clip = vehicle.world().assets().clip("synth:horn");
  }
  return group->getComponent<AudioSource>();
}

// Looks at `target` from `from`, with Y up.
Quat lookRotation(Vec3 from, Vec3 target) {
  Vec3 d = (target - from).normalized();
  if (d.length() < 1e-6f) return Quat::identity();
  float yaw = std::atan2(d.x, d.z);
  float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f));
  return Quat::euler(pitch * kRadToDeg, yaw * kRadToDeg, 0);
}

}  // namespace

// ---- the dynamics behind both controllers ----
// A controller's vehicle lives while its object is active: it is made at the next physics step (once
// the ground is in the world, so it settles onto it), stays when only the component is disabled
// (switched off, it coasts), and goes when the object leaves the hierarchy or is destroyed.

namespace {

template <class Dynamics, class Controller>
Dynamics* dynamicsOf(const Controller& c) {
  return static_cast<Dynamics*>(c.dynamics);
}

template <class Dynamics, class Controller>
void destroyDynamics(Controller& c) {
  auto* v = dynamicsOf<Dynamics>(c);
  if (!v) return;
  c.dynamics = nullptr;
  if (PhysicsSystem* sys = physicsOf(c)) sys->removeVehicle(c.gameObject());
  delete v;
}

// `make(physics, position, rotation)` builds the vehicle; `push(controller, vehicle)` hands it the
// controller's inputs before every physics step, whoever wrote them and even with the controller off.
template <class Dynamics, class Controller, class Make, class Push>
void wantDynamics(Controller& c, Make make, Push push) {
  if (auto* v = dynamicsOf<Dynamics>(c)) {
    v->setEnabled(true);
    return;
  }
  PhysicsSystem* sys = physicsOf(c);
  Handle<Controller> self(&c);
  sys->wantVehicle(c.gameObject(), [self, sys, make, push] {
    Controller* ctl = self.get();
    if (!ctl || ctl->dynamics) return;
    Transform& t = ctl->transform();
    Dynamics* v = make(sys->physics(), t.position(), t.rotation());
    ctl->dynamics = v;
    v->setEnabled(ctl->enabled());
    sys->addVehicle(
        ctl->gameObject(), *v, v->restingHeight(),
        [self] {
          if (Controller* x = self.get()) destroyDynamics<Dynamics>(*x);
        },
        [self, v, push](float) {
          Controller* x = self.get();
          if (x && x->dynamics == v) push(*x, *v);
        });
  });
}

template <class Dynamics, class Controller>
void disableDynamics(Controller& c) {
  auto* v = dynamicsOf<Dynamics>(c);
  if (!v) return;
  if (c.gameObject().activeInHierarchy()) v->setEnabled(false);  // the component alone: the vehicle stays
  else destroyDynamics<Dynamics>(c);
}


// The engine sound follows the revs.
void followRevs(GameObject& vehicle, const char* group, float revs, float base, float range) {
  if (GameObject* g = vehicle.findChild(group))
    if (auto* engine = g->getComponent<AudioSource>()) engine->pitch = base + range * revs;
}

}  // namespace

// ---- CarController ----

CarController* CarController::activePlayer() { return gActiveCar.get(); }

static Car* carOf(const CarController& c) { return dynamicsOf<Car>(c); }

void CarController::awake() {
  if (kind != VehicleKind::Trailer) engineSound(gameObject(), "All Audio Sources", "synth:engine", engineVolume);
}

void CarController::onEnable() {
  if (playerVehicle && kind != VehicleKind::Trailer) gActiveCar = this;
  CarDesc d = descFor(kind);
  const VehicleSettings* settings = &world().vehicleSettings();  // read when the body is made
  wantDynamics<Car>(
      *this,
      [d, settings](PhysicsWorld& p, Vec3 at, Quat rot) {
        CarDesc desc = d;
        desc.handling = settings->handling;
        return new Car(p, desc, at + Vec3{0, 1.0f, 0}, rot);
      },
      [](CarController& c, Car& car) {
        car.setCanControl(c.canControl && c.enabled());
        car.setHandling(c.world().vehicleSettings().handling);
        car.setInput({c.throttleInput, c.brakeInput, c.handbrakeInput, c.steerInput});
        c.wheelAngle = car.steerAngle();
      });
}

void CarController::onDisable() {
  disableDynamics<Car>(*this);
  if (gActiveCar.get() == this) gActiveCar = nullptr;
}

void CarController::onDestroy() { destroyDynamics<Car>(*this); }

void CarController::fixedUpdate() {}

void CarController::update() {
  if (Car* car = carOf(*this)) followRevs(gameObject(), "All Audio Sources", car->engineRevs(), 0.7f, 1.3f);
}

float CarController::speedKmh() const { return carOf(*this) ? carOf(*this)->speedKmh() : 0; }
float CarController::revs() const { return carOf(*this) ? carOf(*this)->engineRevs() : 0; }

void CarController::resetPosition() {
  if (Car* car = carOf(*this)) car->reset();
}

Vec3 CarController::putBack(Vec3 position, float yaw) {
  Car* car = carOf(*this);
  if (!car) return transform().position();
  car->resetAt(position, yaw);
  return car->position();
}

void CarController::holdBack(const GroundDrag& drag) {
  if (Car* car = carOf(*this)) car->addGroundDrag(drag);
}

// ---- MotorbikeController ----

MotorbikeController* MotorbikeController::activePlayer() { return gActiveBike.get(); }

static Motorbike* bikeOf(const MotorbikeController& c) { return dynamicsOf<Motorbike>(c); }

void MotorbikeController::awake() { engineSound(gameObject(), "Sounds", "synth:engine_bike", 0.5f); }

void MotorbikeController::onEnable() {
  gActiveBike = this;
  Handle<MotorbikeController> self(this);
  wantDynamics<Motorbike>(
      *this,
      [self](PhysicsWorld& p, Vec3 at, Quat rot) {
        auto* bike = new Motorbike(p, MotorbikeDesc{}, at + Vec3{0, 0.5f, 0}, rot);
        // Called inside a physics step, on the main thread.
        bike->onCrash = [self] {
          if (MotorbikeController* m = self.get())
            for (auto& fn : std::vector<std::function<void()>>(m->crashListeners_)) fn();
        };
        return bike;
      },
      [](MotorbikeController& m, Motorbike& bike) {
        bike.setCanControl(m.canControl && m.enabled());
        bike.setInput({m.throttleInput, m.brakeInput, 0, m.steerInput});
        m.wheelAngle = bike.steerAngle();
      });
}

void MotorbikeController::onDisable() {
  disableDynamics<Motorbike>(*this);
  if (gActiveBike.get() == this) gActiveBike = nullptr;
}

void MotorbikeController::onDestroy() { destroyDynamics<Motorbike>(*this); }

void MotorbikeController::fixedUpdate() {}

void MotorbikeController::update() {
  if (Motorbike* bike = bikeOf(*this)) followRevs(gameObject(), "Sounds", bike->engineRevs(), 0.8f, 1.4f);
}

float MotorbikeController::speedKmh() const { return bikeOf(*this) ? bikeOf(*this)->speedKmh() : 0; }
bool MotorbikeController::crashed() const { return bikeOf(*this) && bikeOf(*this)->crashed(); }
int MotorbikeController::crashCount() const { return bikeOf(*this) ? bikeOf(*this)->crashCount() : 0; }
void MotorbikeController::resetBike() {
  if (Motorbike* bike = bikeOf(*this)) bike->reset();
}

Vec3 MotorbikeController::putBack(Vec3 position, float yaw) {
  Motorbike* bike = bikeOf(*this);
  if (!bike) return transform().position();
  bike->resetAt(position, yaw);
  return bike->position();
}

void MotorbikeController::holdBack(const GroundDrag& drag) {
  if (Motorbike* bike = bikeOf(*this)) bike->addGroundDrag(drag);
}

// ---- cameras ----

void FollowCamera::awake() {
  if (!instance) instance = this;
}

namespace {
void chase(Transform& cam, const Transform& target, float distance, float height, float pitchDeg, float smoothing,
           float dt, bool snap) {
  // Behind the target along its heading, looking down at it by the pitch angle.
  Vec3 fwd = target.forward();
  fwd.y = 0;
  fwd = fwd.length() > 1e-3f ? fwd.normalized() : Vec3::forward();
  Vec3 want = target.position() - fwd * distance + Vec3{0, height, 0};
  Vec3 look = target.position() + Vec3{0, height - distance * std::tan(pitchDeg * kDegToRad), 0};
  // A pitch steeper than the camera's own angle over the target swings the camera up around the
  // target at that angle (a top-down view), still looking at the target.
  float pitch = pitchDeg * kDegToRad;
  if (pitch > std::atan2(height, distance)) {
    float r = std::hypot(distance, height);
    want = target.position() - fwd * (r * std::cos(pitch)) + Vec3{0, r * std::sin(pitch), 0};
    look = target.position();
  }
  Vec3 pos = snap ? want : lerp(cam.position(), want, std::clamp(smoothing * dt, 0.0f, 1.0f));
  cam.setPosition(pos);
  cam.setRotation(lookRotation(pos, look));
}
}  // namespace

void FollowCamera::lateUpdate() {
  GameObject* t = target.get();
  if (!t) return;
  float dt = world().time().deltaTime();
  bool snap = (transform().position() - t->transform().position()).length() > distance * 4;
  chase(transform(), t->transform(), distance, height, pitchAngle, smoothing, dt, snap);
}

void MotorbikeCamera::lateUpdate() {
  GameObject* t = target.get();
  if (!t) return;
  float dt = world().time().deltaTime();
  bool snap = (transform().position() - t->transform().position()).length() > distance * 4;
  chase(transform(), t->transform(), distance, height, 10, 6, dt, snap);
}

// ---- on-screen and keyboard inputs ----

void VehicleControls::update() {
  Input& in = world().input();
  bool keyUp = in.key(Key::Up) || in.key(Key::W), keyDown = in.key(Key::Down) || in.key(Key::S);
  bool keyLeft = in.key(Key::Left) || in.key(Key::A), keyRight = in.key(Key::Right) || in.key(Key::D);
  float steer = 0;
  // Controls without a wheel (the motorbike's) show their buttons in the wheel mode, and so do all
  // where no tilt sensor reports: the player is never left without a way to steer.
  const SteeringMode mode = world().vehicleSettings().steering;
  SteeringMode shown = mode;
  if ((mode == SteeringMode::SteeringWheel && !steeringWheel) || (mode == SteeringMode::Tilt && !in.acceleration()))
    shown = SteeringMode::TouchButtons;
  switch (mode) {
    case SteeringMode::TouchButtons: steer = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f); break;
    case SteeringMode::SteeringWheel: steer = wheel_; break;
    case SteeringMode::Tilt: {
      // The device's sideways tilt, smoothed, with a neutral zone around level.
      float raw = 0;
      if (auto a = in.acceleration()) {
        raw = std::clamp(a->x * 2.0f, -1.0f, 1.0f);
        raw = std::fabs(raw) < 0.1f ? 0.0f : (raw - std::copysign(0.1f, raw)) / 0.9f;
      }
      tilt_ += (raw - tilt_) * std::clamp(8.0f * world().time().unscaledDeltaTime(), 0.0f, 1.0f);
      steer = tilt_;
      break;
    }
  }
  if (shown != mode && (left_ || right_)) steer = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
  // Arrow keys and a game controller steer in every mode (on desktop they stand in for tilt).
  if (keyLeft || keyRight) steer = (keyRight ? 1.0f : 0.0f) - (keyLeft ? 1.0f : 0.0f);
  if (std::fabs(in.padSteer) > 0.05f) steer = in.padSteer;
  float gas = gas_ || keyUp ? 1.0f : std::max(0.0f, in.padThrottle);
  float back = brake_ || keyDown ? 1.0f : std::max(0.0f, in.padBrake);
  float hand = handbrake_ || in.key(Key::Space) || in.padHandbrake ? 1.0f : 0.0f;

  if (GameObject* b = steerButtons.get()) b->setActive(shown == SteeringMode::TouchButtons);
  if (GameObject* w = steeringWheel.get()) w->setActive(shown == SteeringMode::SteeringWheel);

  // Brake while rolling forward; once stopped the same pedal reverses.
  if (MotorbikeController* bike = MotorbikeController::activePlayer(); bike && !bike->autopilot && bike->isActiveAndEnabled()) {
    VehicleInput in = pedalInput(gas, back, 0, steer, bike->speedKmh());
    bike->throttleInput = in.throttle;
    bike->brakeInput = in.brake;
    bike->steerInput = in.steer;
  }
  if (CarController* car = CarController::activePlayer(); car && !car->autopilot && car->isActiveAndEnabled()) {
    VehicleInput in = pedalInput(gas, back, hand, steer, car->speedKmh());
    car->throttleInput = in.throttle;
    car->brakeInput = in.brake;
    car->handbrakeInput = in.handbrake;
    car->steerInput = in.steer;
  }
}

void VehicleControls::onDisable() {
  left_ = right_ = gas_ = brake_ = handbrake_ = false;
  wheel_ = 0;
  // Let go of every pedal the controls held.
  if (CarController* car = CarController::activePlayer(); car && !car->autopilot) {
    car->throttleInput = car->brakeInput = car->steerInput = 0;
  }
  if (MotorbikeController* bike = MotorbikeController::activePlayer(); bike && !bike->autopilot) {
    bike->throttleInput = bike->brakeInput = bike->steerInput = 0;
  }
}

// ---- autopilot ----

std::vector<Vec3> AutopilotRoute::points() const {
  std::vector<Vec3> out;
  for (GameObject* c : gameObject().children()) out.push_back(c->transform().position());
  return out;
}

namespace {

// The route a driver on `vehicle` follows, and the vehicle's build; false (after a warning) when
// the scene has no route.
struct RouteSetup {
  std::vector<Vec3> points;
  Vec3 goal;
  float goalRadius = 1.5f;
  int reverseFrom = -1;
  VehicleDesc vehicle;
  bool bike = false;
};

bool routeFor(const Component& driver, RouteSetup& out) {
  AutopilotRoute* route = driver.world().findComponent<AutopilotRoute>();
  if (!route || route->points().empty()) {
    driver.log().warn("autopilot: no route in the scene for \"" + driver.gameObject().path() + "\"");
    return false;
  }
  out.points = route->points();
  out.goal = out.points.back();
  out.points.pop_back();
  out.goalRadius = route->goalRadius;
  out.reverseFrom = route->reverseFrom;
  out.vehicle = CarDesc::car();
  if (auto* car = driver.gameObject().getComponent<CarController>()) {
    out.vehicle = carOf(*car) ? carOf(*car)->desc() : static_cast<VehicleDesc>(descFor(car->kind));
  } else if (driver.gameObject().getComponent<MotorbikeController>()) {
    out.vehicle = MotorbikeDesc{};
    out.bike = true;
  }
  return true;
}

// What a driver sees of the moving obstacles that cross its route: the trigger boxes of parts that
// an animator moves on a cycle (a boom, a gate). The scene is searched again every second, since
// levels are set up and taken down while it drives.
struct BarrierEyes {
  ObstacleWatch watch;
  std::vector<Handle<BoxCollider>> boxes;
  std::vector<Handle<Animator>> movers;  // the animator nearest above each box, when it was found
  float every = 0.1f;  // s between looks
  float clock = 0, sinceLook = 1e9f, sinceSearch = 1e9f;
};

// The watch for a driver of `vehicle`: its body from its own solid boxes, its pace from its build.
ObstacleWatchDesc watchDescFor(const GameObject& vehicle, const RouteSetup& r, const AutopilotDesc& line, bool human) {
  ObstacleWatchDesc d;
  const VehicleDesc& v = r.vehicle;
  d.halfWidth = v.chassisHalfExtents.x;
  d.halfLength = v.chassisHalfExtents.z;
  d.bottom = -v.chassisHalfExtents.y;
  d.top = v.chassisHalfExtents.y + v.chassisRaise;
  bool first = true;
  for (BoxCollider* b : vehicle.getComponents<BoxCollider>()) {
    if (b->isTrigger) continue;
    const Vec3 s = vehicle.transform().lossyScale();
    const Vec3 half{std::fabs(b->size.x * s.x) * 0.5f, std::fabs(b->size.y * s.y) * 0.5f, std::fabs(b->size.z * s.z) * 0.5f};
    const Vec3 c{b->center.x * s.x, b->center.y * s.y, b->center.z * s.z};
    d.halfWidth = first ? std::fabs(c.x) + half.x : std::max(d.halfWidth, std::fabs(c.x) + half.x);
    d.halfLength = first ? std::fabs(c.z) + half.z : std::max(d.halfLength, std::fabs(c.z) + half.z);
    d.bottom = first ? c.y - half.y : std::min(d.bottom, c.y - half.y);
    d.top = first ? c.y + half.y : std::max(d.top, c.y + half.y);
    first = false;
  }
  // Pulling away: the drive force less what rolling takes, with something in hand.
  const float pull = v.maxDriveForce / std::max(1.0f, v.mass) - v.rollingResistance * 9.81f;
  d.setOffAccel = std::clamp(0.75f * pull, 0.4f, 3.0f);
  d.passSpeed = std::min(8.0f, 0.8f * line.cruiseSpeedKmh / 3.6f);
  d.reaction = human ? 0.4f : 0.15f;
  d.lookInterval = human ? 0.2f : 0.1f;
  if (r.bike) d.margin = 0.4f;
  return d;
}

BarrierEyes* eyesFor(const Component& driver, const RouteSetup& r, const Autopilot& line, bool human) {
  auto* e = new BarrierEyes{ObstacleWatch(watchDescFor(driver.gameObject(), r, line.desc(), human)), {}, {}};
  e->every = e->watch.desc().lookInterval;
  e->watch.setRoute(line.path());
  return e;
}

// Where an object comes in a walk of the world: its root's place among the roots, then each
// object's place among its siblings on the way down.
std::vector<size_t> hierarchyOrder(const GameObject& o) {
  std::vector<size_t> at;
  for (const GameObject* p = &o; p; p = p->parent()) at.push_back(p->siblingIndex());
  std::reverse(at.begin(), at.end());
  return at;
}

bool partOf(const GameObject& o, const GameObject& vehicle) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &vehicle) return true;
  return false;
}

// Time passes for the eyes; at each look the watch is told where the moving obstacles are. Returns
// true with `hold` (the wait point, or Autopilot::kNoHold) when it looked.
bool lookAround(BarrierEyes& e, const Component& driver, float dt, float progress, float travel, float& hold);

// The autopilot's eyes, every tenth of a second: where to wait, if anywhere.
void watchAhead(void* eyes, const Component& driver, Autopilot& a, float speedKmh, float dt, bool& waiting) {
  auto* e = static_cast<BarrierEyes*>(eyes);
  float hold = Autopilot::kNoHold;
  const float travel = (a.reversing() ? -speedKmh : speedKmh) / 3.6f;
  if (e && lookAround(*e, driver, dt, a.progress(), travel, hold)) {
    if (hold < Autopilot::kNoHold) a.setHold(hold);
    else a.clearHold();
    waiting = e->watch.waiting();
  }
}

bool lookAround(BarrierEyes& e, const Component& driver, float dt, float progress, float travel, float& hold) {
  e.clock += dt;
  e.sinceLook += dt;
  e.sinceSearch += dt;
  if (e.sinceLook + 1e-4f < e.every) return false;
  e.sinceLook = 0;
  World& w = driver.world();
  if (e.sinceSearch >= 1.0f) {
    e.sinceSearch = 0;
    e.boxes.clear();
    // The trigger boxes that a cycling animator nearest above them moves, in the order of the
    // hierarchy (the order a walk of the whole world would meet them in).
    e.movers.clear();
    std::vector<std::pair<BoxCollider*, Animator*>> found;
    for (Animator* animator : animatorsOf(w)) {
      if (!animator->cycling() || !animator->gameObject().activeInHierarchy()) continue;
      for (BoxCollider* b : animator->gameObject().getComponentsInChildren<BoxCollider>())
        if (b->isTrigger && !partOf(b->gameObject(), driver.gameObject()) &&
            b->gameObject().getComponentInParent<Animator>() == animator)
          found.push_back({b, animator});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return hierarchyOrder(a.first->gameObject()) < hierarchyOrder(b.first->gameObject());
    });
    for (const auto& [b, animator] : found) {
      e.boxes.emplace_back(b);
      e.movers.emplace_back(animator);
    }
  }
  std::vector<ObstacleBox> seen;
  for (size_t i = 0; i < e.boxes.size(); ++i) {
    BoxCollider* b = e.boxes[i].get();
    if (!b || !b->gameObject().activeInHierarchy()) continue;
    const Transform& t = b->gameObject().transform();
    const Vec3 s = t.lossyScale();
    ObstacleBox box;
    box.id = reinterpret_cast<uintptr_t>(b);
    box.centre = t.transformPoint(b->center);
    box.axes[0] = t.right(), box.axes[1] = t.up(), box.axes[2] = t.forward();
    box.half = {std::fabs(b->size.x * s.x) * 0.5f, std::fabs(b->size.y * s.y) * 0.5f, std::fabs(b->size.z * s.z) * 0.5f};
    // What turns it, and how far it can reach: a player sees a boom on its post and how it moves.
    // The animator found with the box, while it is there still; else the one above it now.
    Animator* animator = e.movers[i].get();
    if (!animator || animator->destroyRequested()) animator = b->gameObject().getComponentInParent<Animator>();
    if (animator) {
      box.pivot = animator->transform().position();
      for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
          for (float z : {-1.0f, 1.0f})
            box.reach = std::max(box.reach, distance(box.pivot, box.centre + box.axes[0] * (x * box.half.x) +
                                                                    box.axes[1] * (y * box.half.y) +
                                                                    box.axes[2] * (z * box.half.z)));
      if (animator->speed > 1e-3f) box.period = animator->stateLength() / animator->speed;
    }
    seen.push_back(box);
  }
  const bool wasWaiting = e.watch.waiting();
  const uint64_t before = e.watch.waitingFor();
  hold = e.watch.look(e.clock, progress, travel, driver.transform().position().y, seen);
  if (e.watch.waiting() != wasWaiting || (wasWaiting && e.watch.waitingFor() != before)) {
    std::string what;
    for (const Handle<BoxCollider>& h : e.boxes)
      if (BoxCollider* b = h.get(); b && reinterpret_cast<uintptr_t>(b) == (e.watch.waiting() ? e.watch.waitingFor() : before))
        what = b->gameObject().path();
    driver.log().info("pilot: \"" + driver.gameObject().name() + "\" " + (e.watch.waiting() ? "waits for" : "goes through") +
                      " \"" + what + "\" at " + std::to_string(e.clock) + " s");
  }
  return true;
}

// What a player sees at a look: the way the guide arrow points while it shows, and how far the
// view the vehicle travels towards is clear, swept by three rays from the bumper at the body's
// middle height. Ground it can drive up, its own body and what it tows are not in the way.
PilotSight seen(const Component& driver, const HumanPilot& pilot, GameObject* arrow, bool looksAhead,
                const BarrierEyes* eyes, float speedKmh) {
  PilotSight sight;
  if (arrow && arrow->activeInHierarchy()) {
    const Vec3 f = arrow->transform().rotation() * Vec3::forward();
    if (f.x * f.x + f.z * f.z > 1e-6f) {
      sight.arrow = true;
      sight.arrowYaw = std::atan2(f.x, f.z);
      sight.arrowAt = arrow->transform().position();
    }
  }
  PhysicsSystem* sys = physicsOf(driver);
  if (!looksAhead || !eyes || !sys) return sight;
  const ObstacleWatchDesc& body = eyes->watch.desc();
  const Transform& t = driver.transform();
  const float way = pilot.reversing() ? -1.0f : 1.0f;
  const Vec3 fwd = t.forward() * way, right = t.right(), up = t.up();
  const float v = std::fabs(speedKmh) / 3.6f;
  const float reach = std::min(30.0f, v * v / (2.0f * pilot.desc().line.brakeDecel) + v * pilot.desc().reactionSeconds + 4.0f);
  const BodyId own = sys->bodyOfObject(driver.gameObject());
  const Vec3 mid = t.position() + up * (0.5f * (body.bottom + body.top)) + fwd * body.halfLength;
  for (float side : {-0.8f, 0.0f, 0.8f}) {
    const Vec3 from = mid + right * (side * body.halfWidth);
    const std::optional<RayHit> hit = sys->physics().raycast(from, from + fwd * reach, own);
    if (!hit || hit->normal.y > 0.6f) continue;
    if (GameObject* o = sys->objectOf(*hit)) {
      if (partOf(*o, driver.gameObject())) continue;
      if (auto* towed = o->getComponentInParent<CarController>(); towed && towed->kind == VehicleKind::Trailer) continue;
    }
    sight.clearAhead = std::min(sight.clearAhead, hit->fraction * reach);
  }
  return sight;
}

}  // namespace

void AutoDriver::start() {
  RouteSetup r;
  if (!routeFor(*this, r)) return;
  AutopilotDesc d = r.bike ? AutopilotDesc::bike() : AutopilotDesc::forVehicle(r.vehicle);
  auto* a = new Autopilot(d);
  a->setRoute(r.points, r.goal, r.goalRadius, r.reverseFrom);
  driver = a;
  eyes = eyesFor(*this, r, *a, false);
}

void AutoDriver::fixedUpdate() {
  auto* a = static_cast<Autopilot*>(driver);
  if (!a) return;
  Transform& t = transform();
  float dt = world().time().fixedDeltaTime();
  // The controller is looked for once, and again only if it goes.
  if (!car_ && !bike_) {
    car_ = Handle<CarController>(gameObject().getComponent<CarController>());
    if (!car_) bike_ = Handle<MotorbikeController>(gameObject().getComponent<MotorbikeController>());
  }
  if (auto* car = car_.get()) {
    // A controller switched off (a parked vehicle) is no longer driven.
    if (!car->dynamics || !car->enabled()) return;
    const float speed = car->speedKmh();
    watchAhead(eyes, *this, *a, speed, dt, waiting_);
    VehicleInput in = a->drive(t.position(), t.rotation(), speed, dt);
    car->autopilot = true;
    car->throttleInput = in.throttle;
    car->brakeInput = in.brake;
    car->handbrakeInput = in.handbrake;
    car->steerInput = in.steer;
    throttle = in.throttle, steer = in.steer, brake = in.brake, handbrake = in.handbrake;
    ++steps;
  } else if (auto* bike = bike_.get()) {
    if (!bike->dynamics || !bike->enabled()) return;
    const float speed = bike->speedKmh();
    watchAhead(eyes, *this, *a, speed, dt, waiting_);
    VehicleInput in = a->drive(t.position(), t.rotation(), speed, dt);
    bike->autopilot = true;
    bike->throttleInput = in.throttle;
    bike->brakeInput = in.brake;
    bike->steerInput = in.steer;
    throttle = in.throttle, steer = in.steer, brake = in.brake, handbrake = 0;
    ++steps;
  }
  arrived_ = a->arrived();
}

void AutoDriver::onDestroy() {
  delete static_cast<Autopilot*>(driver);
  driver = nullptr;
  delete static_cast<BarrierEyes*>(eyes);
  eyes = nullptr;
}

// ---- the human-like pilot ----

void HumanDriver::start() {
  RouteSetup r;
  if (!routeFor(*this, r)) return;
  HumanPilotDesc d = HumanPilotDesc::forVehicle(r.vehicle);
  if (r.bike) {
    // On two wheels a player rides slower: a late press leans the bike as well as turning it.
    d.line.cornerAccel = std::min(d.line.cornerAccel, AutopilotDesc::bike().cornerAccel * 0.7f);
    d.line.cruiseSpeedKmh = std::min(d.line.cruiseSpeedKmh, 30.0f);
    d.line.lookaheadTime = 0.4f;  // and steers more smoothly, looking further ahead
  }
  if (reactionSeconds > 0) d.reactionSeconds = d.anticipation = reactionSeconds;
  d.aimErrorDeg = aimErrorDeg;
  d.seed = seed;
  auto* p = new HumanPilot(d);
  p->setRoute(r.points, r.goal, r.goalRadius, r.reverseFrom);
  driver = p;
  eyes = eyesFor(*this, r, p->line(), true);
  sinceLook_ = d.reactionSeconds;  // the first look comes at once
}

void HumanDriver::update() {
  auto* p = static_cast<HumanPilot*>(driver);
  if (!p) return;
  sinceLook_ += world().time().deltaTime();
  sinceAll_ += world().time().deltaTime();
  if (sinceLook_ + 1e-4f < p->desc().reactionSeconds) return;
  sinceLook_ = 0;
  if (paused) {
    release();
    return;
  }
  // Once its vehicle is parked (its controller switched off), the pilot's fingers are off the
  // buttons, which now drive the next vehicle: it forgets what it held and presses nothing.
  auto* ownCar = gameObject().getComponent<CarController>();
  auto* ownBike = gameObject().getComponent<MotorbikeController>();
  if ((ownCar && !ownCar->isActiveAndEnabled()) || (ownBike && !ownBike->isActiveAndEnabled())) {
    forget();
    return;
  }
  VehicleControls* controls = world().findComponent<VehicleControls>();
  // Hidden controls let go of every button (a barrier, a fuel stop, a hitch): when they are shown
  // again, the pilot presses afresh what it needs.
  if (!controls || !controls->isActiveAndEnabled()) {
    forget();
    return;
  }
  // The on-screen controls drive the active player vehicle: a pilot whose vehicle was handed over
  // takes its fingers off the buttons.
  float speed = 0;
  bool mine = false;
  if (auto* car = gameObject().getComponent<CarController>()) {
    mine = car->dynamics && CarController::activePlayer() == car;
    speed = car->speedKmh();
  } else if (auto* bike = gameObject().getComponent<MotorbikeController>()) {
    mine = bike->dynamics && MotorbikeController::activePlayer() == bike;
    speed = bike->speedKmh();
  }
  if (!mine) {
    release();
    return;
  }
  // A player sees the barriers ahead as they move, at the same look.
  if (auto* e = static_cast<BarrierEyes*>(eyes)) {
    float hold = Autopilot::kNoHold;
    const float travel = (p->reversing() ? -speed : speed) / 3.6f;
    e->sinceLook = e->every;
    if (lookAround(*e, *this, sinceAll_, p->line().progress(), travel, hold)) {
      if (hold < Autopilot::kNoHold) p->setHold(hold);
      else p->clearHold();
      waiting_ = e->watch.waiting();
    }
  }
  sinceAll_ = 0;
  PilotButtons b;
  if (guide || looksAhead) {
    const PilotSight sight = seen(*this, *p, guide.get(), looksAhead, static_cast<BarrierEyes*>(eyes), speed);
    b = p->decide(transform().position(), transform().rotation(), speed, &sight);
  } else {
    b = p->decide(transform().position(), transform().rotation(), speed);
  }
  ++looks_;
  arrived_ = p->arrived();
  // Press and let go only what changes, as fingers on the buttons do.
  if (b.steer != steer_) {
    if (steer_ < 0) controls->LeftUp();
    if (steer_ > 0) controls->RightUp();
    if (b.steer < 0) controls->LeftDown();
    if (b.steer > 0) controls->RightDown();
    steer_ = b.steer;
  }
  if (b.gas != gas_) (b.gas ? controls->GasDown() : controls->GasUp()), gas_ = b.gas;
  if (b.brake != brake_) (b.brake ? controls->BrakeDown() : controls->BrakeUp()), brake_ = b.brake;
  if (b.handbrake != handbrake_)
    (b.handbrake ? controls->HandbrakeDown() : controls->HandbrakeUp()), handbrake_ = b.handbrake;
}

float HumanDriver::progress() const {
  auto* p = static_cast<const HumanPilot*>(driver);
  return p ? p->line().progress() : 0.0f;
}

void HumanDriver::forget() {
  steer_ = 0;
  gas_ = brake_ = handbrake_ = false;
}

void HumanDriver::release() {
  if (!steer_ && !gas_ && !brake_ && !handbrake_) return;
  if (VehicleControls* controls = world().findComponent<VehicleControls>(true)) {
    if (steer_ < 0) controls->LeftUp();
    if (steer_ > 0) controls->RightUp();
    if (gas_) controls->GasUp();
    if (brake_) controls->BrakeUp();
    if (handbrake_) controls->HandbrakeUp();
  }
  steer_ = 0;
  gas_ = brake_ = handbrake_ = false;
}

void HumanDriver::onDisable() { release(); }

void HumanDriver::onDestroy() {
  delete static_cast<HumanPilot*>(driver);
  driver = nullptr;
  delete static_cast<BarrierEyes*>(eyes);
  eyes = nullptr;
}

}  // namespace rh

using namespace rh;

RH_COMPONENT(CarController) {
  t.field("kind", &CarController::kind, {"Car", "Truck", "Tanker", "Trailer"});
  t.field("canControl", &CarController::canControl);
  t.field("playerVehicle", &CarController::playerVehicle);
  t.field("engineVolume", &CarController::engineVolume);
  t.field("wheelAngle", &CarController::wheelAngle);
  t.method("resetPosition", &CarController::resetPosition);
}

RH_COMPONENT(MotorbikeController) {
  t.field("canControl", &MotorbikeController::canControl);
  t.field("wheelAngle", &MotorbikeController::wheelAngle);
  t.method("resetBike", &MotorbikeController::resetBike);
}

RH_COMPONENT(FollowCamera) {
  t.field("target", &FollowCamera::target);
  t.field("distance", &FollowCamera::distance);
  t.field("height", &FollowCamera::height);
  t.field("pitchAngle", &FollowCamera::pitchAngle);
  t.field("smoothing", &FollowCamera::smoothing);
}

RH_COMPONENT(MotorbikeCamera) {
  t.field("target", &MotorbikeCamera::target);
  t.field("distance", &MotorbikeCamera::distance);
  t.field("height", &MotorbikeCamera::height);
}

RH_COMPONENT(VehicleControls) {
  t.field("steerButtons", &VehicleControls::steerButtons);
  t.field("steeringWheel", &VehicleControls::steeringWheel);
  t.method("LeftDown", &VehicleControls::LeftDown);
  t.method("LeftUp", &VehicleControls::LeftUp);
  t.method("RightDown", &VehicleControls::RightDown);
  t.method("RightUp", &VehicleControls::RightUp);
  t.method("GasDown", &VehicleControls::GasDown);
  t.method("GasUp", &VehicleControls::GasUp);
  t.method("BrakeDown", &VehicleControls::BrakeDown);
  t.method("BrakeUp", &VehicleControls::BrakeUp);
  t.method("HandbrakeDown", &VehicleControls::HandbrakeDown);
  t.method("HandbrakeUp", &VehicleControls::HandbrakeUp);
}

RH_COMPONENT(AutopilotRoute) {
  t.field("goalRadius", &AutopilotRoute::goalRadius);
  t.field("reverseFrom", &AutopilotRoute::reverseFrom);
}

RH_COMPONENT(AutoDriver) {}

RH_COMPONENT(HumanDriver) {}
