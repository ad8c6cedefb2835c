// SPDX-License-Identifier: MIT
// The sky: a gradient from the horizon to the top with the sun's disc and glow, drawn as one
// screen-filling triangle on the far plane after the opaque meshes, so it shades only what they left.
#pragma once

#include "engine/render/gl_shared.h"

namespace rh::gfx::detail {

class SkyPass {
 public:
  bool init(ProgramCache& programs);
  void shutdown();
  void draw(const Pass& p, const Environment& env, FrameStats& stats);

 private:
  GLuint program_ = 0, emptyVao_ = 0;
  struct {
    GLint right, up, forward, top, horizon, sunDir, sunColor;
  } su{};
};

}  // namespace rh::gfx::detail
