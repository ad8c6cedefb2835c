// SPDX-License-Identifier: MIT
#include "engine/window/sdl_input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/window/sdl_library.h"
#include "platform/input.h"

namespace rh {

namespace {
// Keys by where they sit on the keyboard, not by what the layout prints on them: W A S D drive
// from the same four keys on a QWERTY, an AZERTY (Z Q S D) or a QWERTZ keyboard.
bool keyFor(SDL_Scancode k, Key& out) {
  switch (k) {
    case SDL_SCANCODE_UP: out = Key::Up; return true;
    case SDL_SCANCODE_DOWN: out = Key::Down; return true;
    case SDL_SCANCODE_LEFT: out = Key::Left; return true;
    case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
    case SDL_SCANCODE_W: out = Key::W; return true;
    case SDL_SCANCODE_A: out = Key::A; return true;
    case SDL_SCANCODE_S: out = Key::S; return true;
    case SDL_SCANCODE_D: out = Key::D; return true;
    case SDL_SCANCODE_SPACE: out = Key::Space; return true;
    case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: out = Key::Escape; return true;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: out = Key::Enter; return true;
    case SDL_SCANCODE_H: out = Key::H; return true;
    case SDL_SCANCODE_C: out = Key::C; return true;
    case SDL_SCANCODE_R: out = Key::R; return true;
    case SDL_SCANCODE_P: out = Key::P; return true;
    case SDL_SCANCODE_M: out = Key::M; return true;
    case SDL_SCANCODE_Q: out = Key::Q; return true;
    case SDL_SCANCODE_E: out = Key::E; return true;
    case SDL_SCANCODE_X: out = Key::X; return true;
    case SDL_SCANCODE_F: out = Key::F; return true;
    case SDL_SCANCODE_N: out = Key::N; return true;
    case SDL_SCANCODE_K: out = Key::K; return true;
    case SDL_SCANCODE_G: out = Key::G; return true;
    case SDL_SCANCODE_B: out = Key::B; return true;
    case SDL_SCANCODE_V: out = Key::V; return true;
    default: return false;
  }
}

bool padKeyFor(Uint8 b, Key& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = Key::PadA; return true;
    case SDL_CONTROLLER_BUTTON_B: out = Key::PadB; return true;
    case SDL_CONTROLLER_BUTTON_X: out = Key::PadX; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = Key::PadY; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = Key::PadBack; return true;
    case SDL_CONTROLLER_BUTTON_START: out = Key::PadStart; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = Key::PadLeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = Key::PadRightStick; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = Key::PadLeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = Key::PadRightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = Key::PadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Key::PadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Key::PadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Key::PadRight; return true;
    default: return false;
  }
}

float axis(Sint16 v) {
  float f = v / 32767.0f;
  return std::fabs(f) < 0.12f ? 0.0f : std::clamp(f, -1.0f, 1.0f);
}
}  // namespace

void openInputDevices() {
  for (int i = 0; i < sdl().SDL_NumJoysticks(); ++i)
    if (sdl().SDL_IsGameController(i)) sdl().SDL_GameControllerOpen(i);
  for (int i = 0; i < sdl().SDL_NumSensors(); ++i)
    if (sdl().SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sdl().SDL_SensorOpen(i);
}

bool feedEvent(const SDL_Event& e, Input& in, int width, int height) {
  Key k;
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!e.key.repeat && keyFor(e.key.keysym.scancode, k)) in.setKey(k, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      in.pushPointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                      {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, 0});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      in.setPointerPosition(Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      in.pushPointer({PointerEvent::Type::Move, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, 0});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      PointerEvent::Type t = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                             : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                      : PointerEvent::Type::Move;
      in.pushPointer({t, {e.tfinger.x * width, e.tfinger.y * height}, 1 + static_cast<int>(e.tfinger.fingerId & 0xffff)});
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) in.padSteer = axis(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) in.padThrottle = std::max(0.0f, axis(e.caxis.value));
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) in.padBrake = std::max(0.0f, axis(e.caxis.value));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) in.padHandbrake = down;
      // Buttons act like keys: the interface's shortcuts list them by name.
      if (padKeyFor(e.cbutton.button, k)) in.setKey(k, down);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // A controller plugged in while the game runs.
      if (sdl().SDL_IsGameController(e.cdevice.which)) sdl().SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_WINDOWEVENT: {
      // Keys held when the window loses focus never see their release: let go of them all.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        for (const KeyName& key : kKeyNames) in.setKey(key.key, false);
      break;
    }
    case SDL_SENSORUPDATE: {
      SDL_Sensor* s = sdl().SDL_SensorFromInstanceID(e.sensor.which);
      if (s && sdl().SDL_SensorGetType(s) == SDL_SENSOR_ACCEL)
        in.setAcceleration(Vec3{e.sensor.data[0] / 9.81f, e.sensor.data[1] / 9.81f, e.sensor.data[2] / 9.81f});
      break;
    }
    default: break;
  }
  return true;
}

}  // namespace rh
