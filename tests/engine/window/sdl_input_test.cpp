// Window events into the engine's input: a key held down repeats in the system, never in the game;
// controller buttons are keys; a window that loses focus lets go of every key.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/window/sdl_input.h"
#include "platform/input.h"

namespace rh {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, int repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

TEST(SdlInput, KeyRepeatIsNoNewPress) {
  Input in;
  feedEvent(keyEvent(SDL_KEYDOWN, SDLK_p), in, 1280, 720);
  EXPECT_TRUE(in.keyDown(Key::P));
  in.endFrame();
  for (int i = 0; i < 10; ++i) {
    feedEvent(keyEvent(SDL_KEYDOWN, SDLK_p, 1), in, 1280, 720);
    EXPECT_FALSE(in.keyDown(Key::P)) << i;
    EXPECT_TRUE(in.key(Key::P));
    in.endFrame();
  }
  feedEvent(keyEvent(SDL_KEYUP, SDLK_p), in, 1280, 720);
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
  feedEvent(keyEvent(SDL_KEYDOWN, SDLK_SPACE), in, 1280, 720);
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
