// SPDX-License-Identifier: MIT
#include "engine/render/gl_library.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/runtime_library.h"

namespace rh::gfx {

namespace {

// Opens libepoxy at run time and fills the table of GL functions the renderer calls through. The
// first openGl() builds one function-local static holding library and table, so a failed open is
// remembered and reported again by later calls. On success the table's address is published for
// gl(), which then skips this path.
#define RH_GL_NAME(name) #name
// The extra step expands the argument before quoting it, so glDrawArrays is looked up as
// "epoxy_glDrawArrays".
#define RH_GL_EXPANDED_NAME(name) RH_GL_NAME(name)

struct Opened {
  RuntimeLibrary library{"libepoxy.so.0", "libepoxy"};
  GlLibrary functions;

  Opened() {
    // Each GL function is a pointer variable in epoxy; the table keeps where each one lives.
#define RH_GL_FUNCTION(name) \
  functions.name.slot = reinterpret_cast<decltype(functions.name.slot)>(library.find(RH_GL_EXPANDED_NAME(name)));
#include "engine/render/gl_functions.inc"
#undef RH_GL_FUNCTION
    functions.epoxy_gl_version = reinterpret_cast<decltype(functions.epoxy_gl_version)>(library.find("epoxy_gl_version"));
  }
};

const Opened& opened() {
  static const Opened once;
  return once;
}

}  // namespace

namespace detail {
std::atomic<const GlLibrary*> gOpenedGl{nullptr};

void glMissing() {
  std::fprintf(stderr, "roadhaul: %s\n", opened().library.error().c_str());
  std::exit(2);
}
}  // namespace detail

const GlLibrary* openGl(std::string* error) {
  const Opened& o = opened();
  if (!o.library.ok()) {
    if (error) *error = o.library.error();
    return nullptr;
  }
  // Release pairs with the acquire load in gl(): a thread that sees the pointer also sees the
  // filled table.
  detail::gOpenedGl.store(&o.functions, std::memory_order_release);
  return &o.functions;
}

}  // namespace rh::gfx
