// SPDX-License-Identifier: MIT
// The renderer's GL table (see engine/render/gl_library.h) in the browser: WebGL 2, called through
// Emscripten's GL ES 3.0 functions, which are linked in, so every member points straight at its
// function and there is nothing to open.
#pragma once

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <string>

namespace rh::gfx {

struct GlLibrary {
#define RH_GL_FUNCTION(name) decltype(&::name) name = &::name;
#include "engine/render/gl_functions.inc"
#undef RH_GL_FUNCTION
  // WebGL 2 is GL ES 3.0, in epoxy's numbering.
  int (*epoxy_gl_version)() = [] { return 30; };
};

// Always there in the browser; kept for the callers the desktop shares.
const GlLibrary* openGl(std::string* error = nullptr);

inline const GlLibrary& gl() {
  static const GlLibrary table;
  return table;
}

}  // namespace rh::gfx
