// SPDX-License-Identifier: MIT
#include "engine/render/gl_library.h"

namespace rh::gfx {

const GlLibrary* openGl(std::string*) { return &gl(); }

}  // namespace rh::gfx
