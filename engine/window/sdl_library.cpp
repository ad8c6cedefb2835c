#include "engine/window/sdl_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace rh {

namespace {

constexpr const char* kSdlFile = "libSDL2-2.0.so.0";

struct Opened {
  SdlLibrary functions;
  bool ok = false;
  std::string error;
};

const Opened& opened() {
  static const Opened once = [] {
    Opened o;
    // RTLD_NOW: a missing function shows here, not as a crash in the middle of a frame. The handle
    // stays open for the life of the process, as a linked library would.
    void* handle = dlopen(kSdlFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      o.error = std::string("cannot load ") + kSdlFile + " (" + (why ? why : "unknown reason") + ")";
      return o;
    }
    bool complete = true;
    auto bind = [&](auto& slot, const char* name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
      if (!slot && complete) {
        complete = false;
        o.error = std::string(kSdlFile) + " lacks " + name + " (an older SDL than the game was built for)";
      }
    };
#define RH_SDL_FUNCTION(name) bind(o.functions.name, #name);
#include "engine/window/sdl_functions.inc"
#undef RH_SDL_FUNCTION
    o.ok = complete;
    return o;
  }();
  return once;
}

}  // namespace

const SdlLibrary* openSdl(std::string* error) {
  const Opened& o = opened();
  if (!o.ok && error) *error = o.error;
  return o.ok ? &o.functions : nullptr;
}

const SdlLibrary& sdl() {
  std::string error;
  if (const SdlLibrary* s = openSdl(&error)) return *s;
  std::fprintf(stderr, "roadhaul: %s\n", error.c_str());
  std::exit(2);
}

}  // namespace rh
