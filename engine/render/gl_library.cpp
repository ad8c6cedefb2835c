#include "engine/render/gl_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace rh::gfx {

namespace {

constexpr const char* kEpoxyFile = "libepoxy.so.0";

#define RH_GL_NAME(name) #name
#define RH_GL_EXPANDED_NAME(name) RH_GL_NAME(name)

struct Opened {
  GlLibrary functions;
  bool ok = false;
  std::string error;
};

const Opened& opened() {
  static const Opened once = [] {
    Opened o;
    // The handle stays open for the life of the process, as a linked library would.
    void* handle = dlopen(kEpoxyFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      o.error = std::string("cannot load ") + kEpoxyFile + " (" + (why ? why : "unknown reason") + ")";
      return o;
    }
    bool complete = true;
    auto find = [&](const char* name) {
      void* found = dlsym(handle, name);
      if (!found && complete) {
        complete = false;
        o.error = std::string(kEpoxyFile) + " lacks " + name + " (an older libepoxy than the game was built for)";
      }
      return found;
    };
    // Each GL function is a pointer variable in epoxy; the table keeps where each one lives.
#define RH_GL_FUNCTION(name) \
  o.functions.name.slot = reinterpret_cast<decltype(o.functions.name.slot)>(find(RH_GL_EXPANDED_NAME(name)));
#include "engine/render/gl_functions.inc"
#undef RH_GL_FUNCTION
    o.functions.epoxy_gl_version = reinterpret_cast<decltype(o.functions.epoxy_gl_version)>(find("epoxy_gl_version"));
    o.ok = complete;
    return o;
  }();
  return once;
}

}  // namespace

namespace detail {
std::atomic<const GlLibrary*> gOpenedGl{nullptr};

void glMissing() {
  std::fprintf(stderr, "roadhaul: %s\n", opened().error.c_str());
  std::exit(2);
}
}  // namespace detail

const GlLibrary* openGl(std::string* error) {
  const Opened& o = opened();
  if (!o.ok && error) *error = o.error;
  if (!o.ok) return nullptr;
  detail::gOpenedGl.store(&o.functions, std::memory_order_release);
  return &o.functions;
}

}  // namespace rh::gfx
