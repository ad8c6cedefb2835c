// SPDX-License-Identifier: MIT
// Cost of one physics frame, and of one whole game frame of the same level: a car driving circles among 200 static box obstacles on a ground
// plane, through rh::PhysicsWorld::simulate(1/60), against a bare btDiscreteDynamicsWorld holding
// the same bodies (chassis, ground, obstacles, a Bullet raycast vehicle) stepped once per frame
// the same way. The bare runs report engine_ratio, the engine frame's cost over theirs; the second
// bare run refreshes only moving objects' bounds each step, as PhysicsWorld does. Frames are timed in
// process CPU seconds, so the ratios hold on a loaded machine.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/vehicles/car.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "platform/world.h"

#include "cpu_clock.h"

namespace {

constexpr int kObstacles = 200;
constexpr float kDt = rh::PhysicsWorld::kFixedDt;

// Obstacles on a ring outside the circle the car drives.
rh::Vec3 obstaclePosition(int i) {
  float angle = static_cast<float>(i) * 2.39996f;  // golden angle
  float r = 60.0f + static_cast<float>(i % 10) * 6.0f;
  return {r * std::cos(angle), 0.75f, r * std::sin(angle)};
}

constexpr float kCruiseKmh = 30;
constexpr float kCircleSteer = 0.14f;  // rad: a circle of about 19 m radius for the car's wheelbase

double engineFrameSeconds = 0;
double gameFrameSeconds = 0;

// A whole game frame (World::step): the same level as scene objects, a car with its controller,
// ground and 200 obstacles as colliders, driven by its inputs.
void BM_GameFrame(benchmark::State& state) {
  rh::WorldOptions o;
  o.quietLog = true;
  rh::World w(o);
  rh::GameObject* ground = w.createObject("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->addComponent<rh::BoxCollider>()->size = {2000, 1, 2000};
  for (int i = 0; i < kObstacles; ++i) {
    rh::GameObject* box = w.createObject("Obstacle");
    box->setTag("Hurdles");
    box->transform().setPosition(obstaclePosition(i));
    box->addComponent<rh::BoxCollider>()->size = {2, 1.5f, 2};
  }
  rh::GameObject* v = w.createObject("Car");
  v->addComponent<rh::Rigidbody>();
  v->addComponent<rh::BoxCollider>()->size = {1.8f, 1.4f, 4.4f};
  auto* car = v->addComponent<rh::CarController>();
  for (int i = 0; i < 120; ++i) {
    car->throttleInput = car->speedKmh() < kCruiseKmh ? 0.5f : 0.0f;
    car->steerInput = 0.3f;
    w.step(kDt);
  }
  long frames = 0;
  const double t0 = rh::bench::processCpuSeconds();
  for (auto _ : state) {
    car->throttleInput = car->speedKmh() < kCruiseKmh ? 0.5f : 0.0f;
    w.step(kDt);
    ++frames;
  }
  double seconds = rh::bench::processCpuSeconds() - t0;
  gameFrameSeconds = seconds / static_cast<double>(std::max(1L, frames));
  state.counters["speed_kmh"] = car->speedKmh();
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) {
  rh::PhysicsWorld world;
  rh::BodyDesc ground;
  ground.type = rh::BodyType::Static;
  ground.position = {0, -0.5f, 0};
  ground.shapes = {rh::ShapeDesc::box({1000, 0.5f, 1000})};
  world.createBody(ground);
  for (int i = 0; i < kObstacles; ++i) {
    rh::BodyDesc box;
    box.type = rh::BodyType::Static;
    box.position = obstaclePosition(i);
    box.shapes = {rh::ShapeDesc::box({1, 0.75f, 1})};
    world.createBody(box);
  }
  rh::Car car(world, rh::CarDesc::car());
  // Hold the cruise speed on the same steering angle as the bare vehicle.
  // (the car's steering lock narrows with speed)
  world.onFixedStep = [&](float) {
    const rh::VehicleDesc& d = car.desc();
    float fade = std::clamp(std::fabs(car.speedKmh()) / d.steerFadeSpeedKmh, 0.0f, 1.0f);
    float lock = rh::lerp(d.maxSteerAngle, d.highSpeedSteerAngle, fade);
    car.setInput({car.speedKmh() < kCruiseKmh ? 0.5f : 0.0f, 0, 0, std::min(1.0f, kCircleSteer / lock)});
  };
  for (int i = 0; i < 120; ++i) world.simulate(kDt);
  long frames = 0;
  const double t0 = rh::bench::processCpuSeconds();
  for (auto _ : state) {
    world.simulate(kDt);
    ++frames;
  }
  double seconds = rh::bench::processCpuSeconds() - t0;
  engineFrameSeconds = seconds / static_cast<double>(std::max(1L, frames));
  state.counters["speed_kmh"] = car.speedKmh();
  state.counters["from_centre_m"] = car.position().length();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_BareBulletFrame(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Argument 1: only refresh moving objects' bounds each step, as PhysicsWorld does.
  const int activeOnly = static_cast<int>(state.range(0));
  world.setForceUpdateAllAabbs(activeOnly == 0);
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto addStatic = [&](btCollisionShape* shape, btVector3 at) {
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape);
    ci.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(ci));
    world.addRigidBody(bodies.back().get());
  };
  shapes.push_back(std::make_unique<btBoxShape>(btVector3(1000, 0.5f, 1000)));
  addStatic(shapes.back().get(), btVector3(0, -0.5f, 0));
  for (int i = 0; i < kObstacles; ++i) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 0.75f, 1)));
    rh::Vec3 p = obstaclePosition(i);
    addStatic(shapes.back().get(), btVector3(p.x, p.y, p.z));
  }
  // The same chassis: a raised box in a compound, so the centre of mass sits low.
  const rh::CarDesc d = rh::CarDesc::car();
  auto box = std::make_unique<btBoxShape>(btVector3(d.chassisHalfExtents.x, d.chassisHalfExtents.y, d.chassisHalfExtents.z));
  auto compound = std::make_unique<btCompoundShape>();
  compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, d.chassisRaise, 0)), box.get());
  btVector3 inertia;
  compound->calculateLocalInertia(d.mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo ci(d.mass, nullptr, compound.get(), inertia);
  ci.m_startWorldTransform.setOrigin(btVector3(0, 0.56f, 0));
  btRigidBody chassis(ci);
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = d.suspensionStiffness;
  tuning.m_suspensionCompression = 3.3f;
  tuning.m_suspensionDamping = 3.3f;
  tuning.m_maxSuspensionTravelCm = d.suspensionTravel * 100;
  tuning.m_frictionSlip = d.tyreGrip;
  tuning.m_maxSuspensionForce = 2 * d.mass * 9.81f;
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  for (const rh::WheelDesc& w : d.wheels)
    vehicle.addWheel(btVector3(w.position.x, w.position.y, w.position.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                     d.suspensionRestLength, d.wheelRadius, tuning, w.steered);
  world.addAction(&vehicle);
  auto frame = [&] {
    bool drive = vehicle.getCurrentSpeedKmHour() < kCruiseKmh;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
      const rh::WheelDesc& w = d.wheels[static_cast<size_t>(i)];
      vehicle.applyEngineForce(w.driven && drive ? 1500.0f : 0.0f, i);
      vehicle.setSteeringValue(w.steered ? kCircleSteer : 0.0f, i);
    }
    world.stepSimulation(kDt, 0, kDt);
  };
  for (int i = 0; i < 120; ++i) frame();
  long frames = 0;
  const double t0 = rh::bench::processCpuSeconds();
  for (auto _ : state) {
    frame();
    ++frames;
  }
  double seconds = rh::bench::processCpuSeconds() - t0;
  const double frameSeconds = seconds / static_cast<double>(std::max(1L, frames));
  // The engine frame runs first (registration order): its cost over this one.
  if (engineFrameSeconds > 0) state.counters["engine_ratio"] = engineFrameSeconds / frameSeconds;
  // A whole game frame of the same level, over this bare step.
  if (gameFrameSeconds > 0) state.counters["game_frame_ratio"] = gameFrameSeconds / frameSeconds;
  state.counters["speed_kmh"] = vehicle.getCurrentSpeedKmHour();
  state.counters["from_centre_m"] = chassis.getWorldTransform().getOrigin().length();
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  for (auto& b : bodies) world.removeRigidBody(b.get());
}
BENCHMARK(BM_BareBulletFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
