// SPDX-License-Identifier: MIT
// Test drive of a vehicle preset on a flat plane (see vehicle_test.h). Needs the physics world,
// Car and Motorbike.
#include "engine/vehicles/vehicle_test.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <memory>

#include "engine/physics/physics_world.h"
#include "engine/vehicles/car.h"
#include "engine/vehicles/motorbike.h"

namespace rh {

namespace {

constexpr float kDt = PhysicsWorld::kFixedDt;

// One test run: a fresh world with one vehicle, plus the time its steps took. world is declared
// before vehicle, so the vehicle is destroyed first, as Vehicle asks.
struct Drive {
  PhysicsWorld world;
  std::unique_ptr<Vehicle> vehicle;
  double stepSeconds = 0;
  long steps = 0;

  explicit Drive(const std::string& kind) {
    BodyDesc ground;
    ground.type = BodyType::Static;
    // The box is 0.5 m in half height, so centring it at -0.5 puts its top face at y = 0.
    ground.position = {0, -0.5f, 0};
    ground.shapes = {ShapeDesc::box({6000, 0.5f, 6000})};
    ground.friction = 0.9f;
    world.createBody(ground);
    // Any other kind falls through to the car; runVehicleTest turns unknown names away before a
    // Drive is made.
    if (kind == "bike") vehicle = std::make_unique<Motorbike>(world);
    else if (kind == "truck") vehicle = std::make_unique<Car>(world, CarDesc::truck());
    else if (kind == "tanker") vehicle = std::make_unique<Car>(world, CarDesc::tanker());
    else vehicle = std::make_unique<Car>(world, CarDesc::car());
  }

  // One frame: throttle, brake and a light hand on the wheel that keeps the vehicle on the +Z line.
  void step(float throttle, float brake, float handbrake = 0) {
    Vec3 p = vehicle->position();
    Vec3 f = vehicle->forward();
    float heading = std::atan2(f.x, f.z);
    VehicleInput in;
    in.throttle = throttle;
    in.brake = brake;
    in.handbrake = handbrake;
    // Both terms steer against the error, since positive steer turns towards +X. At x = 2 m and
    // heading 0.1 rad this gives -0.1 - 0.15 = -0.25, a gentle left.
    in.steer = std::clamp(-0.05f * p.x - 1.5f * heading, -1.0f, 1.0f);
    vehicle->setInput(in);
    // The clock spans simulate() alone, so working out the steering stays out of the step cost.
    auto t0 = std::chrono::steady_clock::now();
    world.simulate(kDt);
    stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++steps;
  }
};

}  // namespace

int runVehicleTest(const std::string& kind, std::ostream& out) {
  if (kind != "truck" && kind != "tanker" && kind != "car" && kind != "bike") {
    out << "vehicle test: unknown vehicle kind \"" << kind << "\"; use truck, tanker, car or bike\n";
    return 2;
  }
  bool ok = true;
  double stepSeconds = 0;
  long steps = 0;

  // Top speed: full throttle until the speed stops rising (or 3 minutes).
  float top = 0;
  {
    Drive d(kind);
    float best = 0;
    int flat = 0;
    for (int i = 0; i < 180 * 60 && flat < 5 * 60; ++i) {
      d.step(1, 0);
      float v = d.vehicle->speedKmh();
      top = std::max(top, v);
      // best moves only on a gain above 0.05 km/h, so a slow creep adds up until it counts: from
      // 100.00, 100.03 is flat but 100.06 restarts the count. top still keeps the highest speed
      // seen.
      if (v > best + 0.05f) {
        best = v;
        flat = 0;
      } else {
        ++flat;
      }
    }
    stepSeconds += d.stepSeconds;
    steps += d.steps;
  }

  // 0-50 km/h from standstill, then full brakes from 50 km/h to a stop.
  float accelTime = -1, brakeDistance = -1;
  {
    Drive d(kind);
    for (int i = 0; i < 60; ++i) d.step(0, 0, 1);  // settle on the wheels
    for (int i = 0; i < 90 * 60; ++i) {
      d.step(1, 0);
      if (d.vehicle->speedKmh() >= 50) {
        // i starts at 0, so i + 1 steps have run; the settling steps are left out.
        accelTime = static_cast<float>(i + 1) * kDt;
        break;
      }
    }
    // Braking carries on in the same Drive, from the step that reached 50 km/h. Without that step
    // brakeDistance stays -1 and both results below are reported as failed.
    if (accelTime > 0) {
      Vec3 start = d.vehicle->position();
      for (int i = 0; i < 60 * 60; ++i) {
        d.step(0, 1);
        if (std::fabs(d.vehicle->speedKmh()) < 0.5f) {
          Vec3 end = d.vehicle->position();
          // Height is left out, so the body moving on its suspension adds nothing.
          brakeDistance = std::sqrt((end.x - start.x) * (end.x - start.x) + (end.z - start.z) * (end.z - start.z));
          break;
        }
      }
    }
    stepSeconds += d.stepSeconds;
    steps += d.steps;
  }

  out << std::fixed << std::setprecision(1);
  out << "top speed: " << top << " km/h\n";
  if (accelTime > 0) {
    out << "0-50 km/h: " << accelTime << " s\n";
  } else {
    out << "0-50 km/h: never reached 50 km/h\n";
    ok = false;
  }
  if (brakeDistance >= 0) {
    out << "braking 50-0: " << brakeDistance << " m\n";
  } else {
    out << "braking 50-0: did not stop\n";
    ok = false;
  }
  // Mean over the steps of both runs, settling included: 0.3 s over 6000 steps prints 50.0 us.
  out << "step cost: " << (steps > 0 ? stepSeconds / static_cast<double>(steps) * 1e6 : 0.0) << " us\n";
  return ok ? 0 : 1;
}

}  // namespace rh
