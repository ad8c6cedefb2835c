// SPDX-License-Identifier: MIT
#include "engine/window/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/window/sdl_library.h"
#include "platform/input.h"

namespace rh {

namespace {
// Keys by where they sit on the keyboard, not by what the layout prints on them: W A S D drive
// from the same four keys on a QWERTY, an AZERTY (Z Q S D) or a QWERTZ keyboard.
struct Position {
  // The place on the keyboard, named after the US key there; on an AZERTY keyboard SDL_SCANCODE_W
  // is the key that prints Z.
  SDL_Scancode code;
  Key key;
};
// Read in both directions: keyFor goes from scancode to key, layoutKeyName from key to scancode.
// Two scancodes may share a key (Return and keypad Enter, Escape and AC_BACK); layoutKeyName stops
// at the first row, so the row whose label should be shown goes first. F11 has no row: the window
// loop takes it for full screen before feedEvent sees it.
constexpr Position kPositions[] = {
    {SDL_SCANCODE_UP, Key::Up}, {SDL_SCANCODE_DOWN, Key::Down}, {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right}, {SDL_SCANCODE_W, Key::W}, {SDL_SCANCODE_A, Key::A}, {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_D, Key::D}, {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape}, {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_H, Key::H}, {SDL_SCANCODE_C, Key::C}, {SDL_SCANCODE_R, Key::R}, {SDL_SCANCODE_P, Key::P},
    {SDL_SCANCODE_M, Key::M}, {SDL_SCANCODE_Q, Key::Q}, {SDL_SCANCODE_E, Key::E}, {SDL_SCANCODE_X, Key::X},
    {SDL_SCANCODE_F, Key::F}, {SDL_SCANCODE_N, Key::N}, {SDL_SCANCODE_K, Key::K}, {SDL_SCANCODE_G, Key::G},
    {SDL_SCANCODE_B, Key::B}, {SDL_SCANCODE_V, Key::V}, {SDL_SCANCODE_I, Key::I}, {SDL_SCANCODE_J, Key::J},
    {SDL_SCANCODE_L, Key::L}, {SDL_SCANCODE_O, Key::O}, {SDL_SCANCODE_T, Key::T}, {SDL_SCANCODE_U, Key::U},
    {SDL_SCANCODE_Y, Key::Y}, {SDL_SCANCODE_Z, Key::Z}, {SDL_SCANCODE_0, Key::Num0}, {SDL_SCANCODE_1, Key::Num1},
    {SDL_SCANCODE_2, Key::Num2}, {SDL_SCANCODE_3, Key::Num3}, {SDL_SCANCODE_4, Key::Num4}, {SDL_SCANCODE_5, Key::Num5},
    {SDL_SCANCODE_6, Key::Num6}, {SDL_SCANCODE_7, Key::Num7}, {SDL_SCANCODE_8, Key::Num8}, {SDL_SCANCODE_9, Key::Num9},
    {SDL_SCANCODE_TAB, Key::Tab}, {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift}, {SDL_SCANCODE_LCTRL, Key::LeftCtrl}, {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_LALT, Key::LeftAlt}, {SDL_SCANCODE_RALT, Key::RightAlt}, {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F2, Key::F2}, {SDL_SCANCODE_F3, Key::F3}, {SDL_SCANCODE_F4, Key::F4}, {SDL_SCANCODE_F5, Key::F5},
    {SDL_SCANCODE_F6, Key::F6}, {SDL_SCANCODE_F7, Key::F7}, {SDL_SCANCODE_F8, Key::F8}, {SDL_SCANCODE_F9, Key::F9},
    {SDL_SCANCODE_F10, Key::F10}, {SDL_SCANCODE_F12, Key::F12}, {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete}, {SDL_SCANCODE_HOME, Key::Home}, {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp}, {SDL_SCANCODE_PAGEDOWN, Key::PageDown}, {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period}, {SDL_SCANCODE_SLASH, Key::Slash}, {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Apostrophe}, {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket}, {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals}, {SDL_SCANCODE_BACKSLASH, Key::Backslash}, {SDL_SCANCODE_GRAVE, Key::Grave},
};

// Leaves `out` as it was when the scancode has no row, so the result must be checked before `out`
// is read.
bool keyFor(SDL_Scancode k, Key& out) {
  for (const Position& p : kPositions)
    if (p.code == k) {
      out = p.key;
      return true;
    }
  return false;
}

// Gives SDL's function, reached through the table at run time, the plain function pointer type
// that layoutKeyName takes.
SDL_Keycode systemKeycode(SDL_Scancode code) { return sdl().SDL_GetKeyFromScancode(code); }

std::string systemLabel(Key key) { return layoutKeyName(key, systemKeycode); }

// Like keyFor, writes `out` only when it returns true.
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
    case SDL_CONTROLLER_BUTTON_GUIDE: out = Key::PadGuide; return true;
    case SDL_CONTROLLER_BUTTON_MISC1: out = Key::PadMisc; return true;
    case SDL_CONTROLLER_BUTTON_PADDLE1: out = Key::PadPaddle1; return true;
    case SDL_CONTROLLER_BUTTON_PADDLE2: out = Key::PadPaddle2; return true;
    case SDL_CONTROLLER_BUTTON_PADDLE3: out = Key::PadPaddle3; return true;
    case SDL_CONTROLLER_BUTTON_PADDLE4: out = Key::PadPaddle4; return true;
    case SDL_CONTROLLER_BUTTON_TOUCHPAD: out = Key::PadTouchpad; return true;
    default: return false;
  }
}

// Scales a stick or trigger to -1..1 with a dead zone, so that a stick at rest does not steer. A
// reading of 3000 gives 0.09 and becomes 0; 16384 gives 0.5. The lowest reading, -32768, comes out
// just under -1, hence the clamp. The rest of the range is not stretched: the first value past the
// dead zone is about 0.12.
float axis(Sint16 v) {
  float f = v / 32767.0f;
  return std::fabs(f) < 0.12f ? 0.0f : std::clamp(f, -1.0f, 1.0f);
}
}  // namespace

// Finds the key's position in the table, asks `keycodeFor` what the layout has there, and has SDL
// name the result. Taking the key map as a parameter lets a layout other than the system's be
// tried.
std::string layoutKeyName(Key key, SDL_Keycode (*keycodeFor)(SDL_Scancode)) {
  if (isPadButton(key)) return "";
  for (const Position& p : kPositions) {
    if (p.key != key) continue;
    // For Key::W on an AZERTY keyboard this is 'z', which passes the test below and is named "Z".
    // Tab, Enter, Esc and an unknown key (0) lie at or below space; Delete is 127 and needs its
    // own test; arrows and function keys carry the scancode bit.
    const SDL_Keycode code = keycodeFor(p.code);
    // Keys that print a character are named by it; the others (arrows, Esc, Shift) keep the
    // game's own names, the same on every layout.
    if (code <= SDLK_SPACE || code == SDLK_DELETE || (code & SDLK_SCANCODE_MASK)) return "";
    // SDL owns this text and may reuse its buffer at the next call, so it is returned as a string
    // of its own.
    const char* name = sdl().SDL_GetKeyName(code);
    return name ? name : "";
  }
  return "";
}

void useLayoutKeyNames() { keyLabeller() = systemLabel; }

bool openLayoutKeyNames() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Checked before SDL is touched, so that without a display the library is not even loaded. A
  // variable set to nothing counts as unset.
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
  // openSdl() rather than sdl(), which would end the process if the library were missing; here
  // that only means false. Video stays started on success, since systemLabel asks SDL for the
  // layout later.
  const SdlLibrary* lib = openSdl();
  if (!lib || lib->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  useLayoutKeyNames();
  return true;
}

// The controller and sensor subsystems must be running already, as runWindow sees to. The handles
// are not kept: opening a device is what makes SDL send its events, and feedEvent works from
// those.
void openInputDevices() {
  useLayoutKeyNames();
  for (int i = 0; i < sdl().SDL_NumJoysticks(); ++i)
    if (sdl().SDL_IsGameController(i)) sdl().SDL_GameControllerOpen(i);
  for (int i = 0; i < sdl().SDL_NumSensors(); ++i)
    if (sdl().SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sdl().SDL_SensorOpen(i);
}

// `k` holds a value only after keyFor or padKeyFor has returned true. Events with no case here are
// ignored and still return true.
bool feedEvent(const SDL_Event& e, Input& in, int width, int height) {
  Key k;
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The system's auto-repeat is dropped, so a held key counts as one press.
      if (!e.key.repeat && keyFor(e.key.keysym.scancode, k)) in.press(k, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events under this id; the finger cases below handle
      // them, and without this test one tap would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      in.pushPointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                      {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, 0});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // The position follows the mouse with no button held as well.
      in.setPointerPosition(Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      in.pushPointer({PointerEvent::Type::Move, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, 0});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      PointerEvent::Type t = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                             : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                      : PointerEvent::Type::Move;
      // Touches arrive as 0..1: x = 0.25 in a window 1280 wide is pixel 320. Pointer 0 is the
      // mouse, so fingers are numbered from 1.
      in.pushPointer({t, {e.tfinger.x * width, e.tfinger.y * height}, 1 + static_cast<int>(e.tfinger.fingerId & 0xffff)});
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      // Each event carries one axis; the other inputs keep their last values.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) in.padSteer = axis(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) in.padThrottle = std::max(0.0f, axis(e.caxis.value));
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) in.padBrake = std::max(0.0f, axis(e.caxis.value));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // A is both the handbrake, held as long as the button is, and the PadA key pressed below.
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) in.padHandbrake = down;
      // Buttons act like keys: the interface's shortcuts list them by name.
      if (padKeyFor(e.cbutton.button, k)) in.press(k, down);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // A controller plugged in while the game runs.
      if (sdl().SDL_IsGameController(e.cdevice.which)) sdl().SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_WINDOWEVENT: {
      // Keys held when the window loses focus never see their release: let go of them all.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        in.releaseAll();
      break;
    }
    case SDL_SENSORUPDATE: {
      // SDL reports m/s²; dividing by 9.81 gives units of g, so a device at rest reads a length of
      // about 1.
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
