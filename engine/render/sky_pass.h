// SPDX-License-Identifier: MIT
// The sky: a gradient from the horizon to the top, drawn as one screen-filling triangle on the far
// plane after the opaque meshes, so it shades only what they left; then the sun's disc and glow
// added over it in a square around the sun.
#pragma once

#include "engine/render/gl_shared.h"

namespace rh::gfx::detail {

class SkyPass {
 public:
  bool init(ProgramCache& programs);
  void shutdown();
  void draw(const Pass& p, const Environment& env, FrameStats& stats);

 private:
  GLuint program_ = 0, sunProgram_ = 0, emptyVao_ = 0;
  struct {
    GLint right, up, forward, top, horizon;
  } su{};
  struct {
    GLint viewProj, sunDir, sunColor, half;
  } sun{};
};

}  // namespace rh::gfx::detail
