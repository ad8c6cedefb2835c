// SPDX-License-Identifier: MIT
// libepoxy (the GL loader) is opened when the first GL context is, rather than linked: a headless
// run never loads it, and loading it cost every headless start its 3,500 symbol look-ups. Its
// header still gives the GL types and constants. Every GL function the renderer calls is a member
// of GlLibrary under its GL name, so a call reads gl().glDrawArrays(GL_TRIANGLES, 0, n); each
// member calls through epoxy's own pointer for that function, which epoxy points at the driver's
// function on the first call.
//
// (epoxy's header defines each GL name as its epoxy_ name, so the members are in fact called
// epoxy_glDrawArrays and so on, and every use of the GL name finds them.)
#pragma once

// The browser backend calls WebGL 2 through Emscripten's GL ES 3.0 functions instead (the same
// gl() table, engine/web/web_gl.h).
#ifdef __EMSCRIPTEN__
#include "engine/web/web_gl.h"
#else

#include <epoxy/gl.h>

#include <atomic>
#include <string>

namespace rh::gfx {

// A call through one of epoxy's function pointers.
template <class Fn>
struct GlCall;
template <class R, class... Args>
struct GlCall<R (*)(Args...)> {
  R (**slot)(Args...) = nullptr;
  R operator()(Args... args) const { return (*slot)(args...); }
};

struct GlLibrary {
#define RH_GL_FUNCTION(name) GlCall<decltype(::epoxy_##name)> name;
#include "engine/render/gl_functions.inc"
#undef RH_GL_FUNCTION
  decltype(&::epoxy_gl_version) epoxy_gl_version = nullptr;
};

// epoxy, opened on the first call; later calls give the same. Null when it cannot be opened (no
// such library, or one that lacks a function we call), with `error` set to say why.
const GlLibrary* openGl(std::string* error = nullptr);

namespace detail {
extern std::atomic<const GlLibrary*> gOpenedGl;  // set once epoxy has been opened
[[noreturn]] void glMissing();
}  // namespace detail

// epoxy for code that runs only once a context is open (which opened it first): if it cannot be
// opened after all, says why on standard error and ends the process with status 2. Every GL call
// goes through here, so once open it is one load.
inline const GlLibrary& gl() {
  if (const GlLibrary* g = detail::gOpenedGl.load(std::memory_order_acquire)) return *g;
  if (const GlLibrary* g = openGl()) return *g;
  detail::glMissing();
}

}  // namespace rh::gfx

#endif  // __EMSCRIPTEN__
