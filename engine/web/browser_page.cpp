// SPDX-License-Identifier: MIT
#include "engine/web/browser_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/input.h"

// The page's side: the screen's turn, and its hooks for the first frame and the end.
EM_JS(int, rh_page_screen_angle, (), {
  if (screen.orientation && typeof screen.orientation.angle === "number") return screen.orientation.angle;
  return typeof window.orientation === "number" ? window.orientation : 0;
});
EM_JS(void, rh_page_first_frame, (), {
  if (Module.rhFirstFrame) Module.rhFirstFrame();
});
EM_JS(void, rh_page_quit, (), {
  if (Module.rhQuit) Module.rhQuit();
});

namespace rh {

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// Gravity in the device's own axes (x to the right of its natural screen, y up, z out of the
// screen) from the orientation angles (the page's rotations: alpha about z, beta about x, gamma
// about y), then turned to the screen as it is shown (0, 90, -90 or 180 degrees).
Vec3 gravityOnScreen(double beta, double gamma, int screenAngle) {
  const double b = beta * kDegrees, g = gamma * kDegrees;
  const double x = std::sin(g) * std::cos(b), y = -std::sin(b), z = -std::cos(g) * std::cos(b);
  const double a = screenAngle * kDegrees;
  return Vec3{static_cast<float>(std::cos(a) * x + std::sin(a) * y),
              static_cast<float>(-std::sin(a) * x + std::cos(a) * y), static_cast<float>(z)};
}


EM_BOOL onOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* user) {
  // A browser without the sensor sends one event with no angles at all.
  if (std::isnan(e->beta) || std::isnan(e->gamma) || (e->beta == 0 && e->gamma == 0 && e->alpha == 0)) return EM_FALSE;
  static_cast<Input*>(user)->setAcceleration(gravityOnScreen(e->beta, e->gamma, rh_page_screen_angle()));
  return EM_FALSE;
}

}  // namespace

void watchSensors(Input& input) { emscripten_set_deviceorientation_callback(&input, EM_FALSE, onOrientation); }


void browserFirstFrame() { rh_page_first_frame(); }

void browserQuit() { rh_page_quit(); }

}  // namespace rh
