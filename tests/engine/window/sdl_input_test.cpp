// SPDX-License-Identifier: MIT
// Window events into the engine's input: a key held down repeats in the system, never in the game;
// controller buttons are keys; a window that loses focus lets go of every key.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/window/sdl_input.h"
#include "platform/input.h"

namespace rh {
namespace {

// A key as a QWERTY keyboard reports it: the layout's symbol is the key's position's.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, int repeat = 0, SDL_Keycode sym = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym ? sym : SDL_SCANCODE_TO_KEYCODE(code);
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

// On an AZERTY keyboard the keys where QWERTY has W A S D print Z Q S D, and where QWERTY has Q
// and M they print A and a comma: the game reads the position, so the same hand position drives.
TEST(SdlInput, KeysAreReadByPositionWhateverTheLayoutPrintsOnThem) {
  struct Case {
    SDL_Scancode position;
    SDL_Keycode azerty;  // what the layout calls the key
    Key key;
  } cases[] = {
      {SDL_SCANCODE_W, SDLK_z, Key::W}, {SDL_SCANCODE_A, SDLK_q, Key::A}, {SDL_SCANCODE_S, SDLK_s, Key::S},
      {SDL_SCANCODE_D, SDLK_d, Key::D}, {SDL_SCANCODE_Q, SDLK_a, Key::Q}, {SDL_SCANCODE_M, SDLK_COMMA, Key::M},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(keyInfo(c.key).name);
    Input in;
    feedEvent(keyEvent(SDL_KEYDOWN, c.position, 0, c.azerty), in, 1280, 720);
    EXPECT_TRUE(in.keyDown(c.key));
    in.endFrame();
    feedEvent(keyEvent(SDL_KEYUP, c.position, 0, c.azerty), in, 1280, 720);
    EXPECT_TRUE(in.keyUp(c.key));
  }
  // The key AZERTY calls W sits where QWERTY has Z, which drives nothing.
  Input in;
  feedEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z, 0, SDLK_w), in, 1280, 720);
  EXPECT_FALSE(in.key(Key::W));
}

TEST(SdlInput, KeyRepeatIsNoNewPress) {
  Input in;
  feedEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_P), in, 1280, 720);
  EXPECT_TRUE(in.keyDown(Key::P));
  in.endFrame();
  for (int i = 0; i < 10; ++i) {
    feedEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_P, 1), in, 1280, 720);
    EXPECT_FALSE(in.keyDown(Key::P)) << i;
    EXPECT_TRUE(in.key(Key::P));
    in.endFrame();
  }
  feedEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_P), in, 1280, 720);
  EXPECT_TRUE(in.keyUp(Key::P));
}

TEST(SdlInput, ControllerButtonsAreKeysAndFocusLossLetsGo) {
  Input in;
  struct Case { Uint8 button; Key key; } cases[] = {
      {SDL_CONTROLLER_BUTTON_START, Key::PadStart}, {SDL_CONTROLLER_BUTTON_B, Key::PadB},
      {SDL_CONTROLLER_BUTTON_Y, Key::PadY}, {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = c.button;
    feedEvent(e, in, 1280, 720);
    EXPECT_TRUE(in.keyDown(c.key)) << keyInfo(c.key).name;
  }
  EXPECT_TRUE(in.backPressed()) << "B is the back key";
  feedEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE), in, 1280, 720);
  in.endFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  feedEvent(focus, in, 1280, 720);
  EXPECT_FALSE(in.key(Key::Space));
  EXPECT_FALSE(in.key(Key::PadStart));
}

}  // namespace
}  // namespace rh
