// SPDX-License-Identifier: MIT
// A test drive on a flat plane for tuning and checking a vehicle preset: top speed, 0-50 km/h,
// braking distance from 50 km/h and the cost of a physics step. Needs the physics world and the
// vehicle presets.
#pragma once

#include <ostream>
#include <string>

namespace rh {

// kind: truck, tanker, car or bike. Prints "top speed: N km/h", "0-50 km/h: N s",
// "braking 50-0: N m" and "step cost: N us". Returns 0, 1 when a run never got there, 2 for an
// unknown kind (with a message saying which kinds there are).
int runVehicleTest(const std::string& kind, std::ostream& out);

}  // namespace rh
