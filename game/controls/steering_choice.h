// SPDX-License-Identifier: MIT
// The player's steering choice: touch buttons, tilt or the on-screen wheel. The settings choose it
// and keep it in the progress store ("SteeringMode": 0 buttons, 1 tilt, 2 wheel); every level
// starts from it, and the cab panel's steering button changes it for that level only. Tilt is
// offered only where a tilt sensor reports.
#pragma once

#include "platform/vehicle_types.h"

namespace rh {

class Prefs;
class World;

namespace steering {

inline constexpr const char* kSteeringMode = "SteeringMode";
inline constexpr const char* kNoTiltReason = "TILT needs a tilt sensor";

// The saved choice; buttons when nothing (or nothing sensible) is saved.
SteeringMode saved(const Prefs& prefs);
void save(Prefs& prefs, SteeringMode mode);
// A tilt sensor reports on this device.
bool tiltAvailable(World& world);
// The mode after `mode` in the cycle buttons, tilt, wheel; tilt is passed over without a sensor.
SteeringMode next(SteeringMode mode, bool tilt);
// The saved choice written into the world's vehicle settings (a saved tilt without a sensor is
// buttons).
void applySaved(World& world);
const char* name(SteeringMode mode);

}  // namespace steering
}  // namespace rh
