// SPDX-License-Identifier: MIT
// SDL in the browser: Emscripten's SDL2 backend is linked in (built from Debian's source package by
// scripts/web.sh), so the table (engine/window/sdl_library.h) points straight at its functions.
#include "engine/window/sdl_library.h"

namespace rh {

namespace {
SdlLibrary linked() {
  SdlLibrary s;
#define RH_SDL_FUNCTION(name) s.name = &::name;
#include "engine/window/sdl_functions.inc"
#undef RH_SDL_FUNCTION
  return s;
}
}  // namespace

const SdlLibrary* openSdl(std::string*) {
  static const SdlLibrary table = linked();
  return &table;
}

const SdlLibrary& sdl() { return *openSdl(); }

}  // namespace rh
