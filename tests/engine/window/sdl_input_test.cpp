// SPDX-License-Identifier: MIT
// Window events into the engine's input: a key held down repeats in the system, never in the game;
// controller buttons are keys; a window that loses focus lets go of every key.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <utility>

#include "engine/window/sdl_input.h"
#include "engine/window/sdl_library.h"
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

// What the system's key map says each position prints: an AZERTY map, as SDL_GetKeyFromScancode
// gives it with a French layout.
SDL_Keycode azertyMap(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W: return SDLK_z;
    case SDL_SCANCODE_Z: return SDLK_w;
    case SDL_SCANCODE_A: return SDLK_q;
    case SDL_SCANCODE_Q: return SDLK_a;
    case SDL_SCANCODE_M: return SDLK_COMMA;
    case SDL_SCANCODE_1: return SDLK_AMPERSAND;
    default: return SDL_SCANCODE_TO_KEYCODE(code) | SDLK_SCANCODE_MASK;  // what prints no character
  }
}

TEST(SdlInput, KeysAreNamedByWhatTheLayoutPrintsOnThem) {
  if (!openSdl()) GTEST_SKIP() << "no SDL library";
  const std::pair<Key, std::string> cases[] = {
      {Key::W, "Z"}, {Key::Z, "W"}, {Key::A, "Q"}, {Key::Q, "A"}, {Key::M, ","}, {Key::Num1, "&"},
      // Keys that print nothing keep the game's names (the arrows as arrows), and so do buttons.
      {Key::Up, ""}, {Key::Escape, ""}, {Key::Space, ""}, {Key::PadA, ""},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(layoutKeyName(key, azertyMap), name) << keyInfo(key).name;
}

TEST(SdlInput, ABoundKeyWorksTheGameKeyItIsBoundTo) {
  Input in;
  in.bind(Key::P, Key::O);
  in.bind(Key::PadStart, Key::PadPaddle1);
  feedEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_O), in, 1280, 720);
  EXPECT_TRUE(in.keyDown(Key::P));
  in.endFrame();
  feedEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_O), in, 1280, 720);
  feedEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_P), in, 1280, 720);
  EXPECT_FALSE(in.key(Key::P)) << "P works nothing now";
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_PADDLE1;
  feedEvent(e, in, 1280, 720);
  EXPECT_TRUE(in.keyDown(Key::PadStart));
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
