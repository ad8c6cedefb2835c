// SPDX-License-Identifier: MIT
#include "engine/window/sdl_library.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/runtime_library.h"

namespace rh {

namespace {

struct Opened {
  RuntimeLibrary library{"libSDL2-2.0.so.0", "SDL"};
  SdlLibrary functions;

  Opened() {
// Each name in the list becomes one lookup, cast to the type of the member it fills.
#define RH_SDL_FUNCTION(name) functions.name = reinterpret_cast<decltype(functions.name)>(library.find(#name));
#include "engine/window/sdl_functions.inc"
#undef RH_SDL_FUNCTION
  }
};

// Opened once, on the first call; a failure is kept too and not tried again.
const Opened& opened() {
  static const Opened once;
  return once;
}

}  // namespace

const SdlLibrary* openSdl(std::string* error) {
  // The constructor has looked up every name by now, so ok() is asked after the lookups, not just
  // after the opening.
  const Opened& o = opened();
  if (!o.library.ok() && error) *error = o.library.error();
  return o.library.ok() ? &o.functions : nullptr;
}

const SdlLibrary& sdl() {
  std::string error;
  if (const SdlLibrary* s = openSdl(&error)) return *s;
  std::fprintf(stderr, "roadhaul: %s\n", error.c_str());
  std::exit(2);
}

}  // namespace rh
