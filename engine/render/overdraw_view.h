// SPDX-License-Identifier: MIT
// The overdraw view's last step: the frame's counts (one step of red per fragment shaded, see
// countingShader) read back per part of the frame, then turned into colours on the screen: black
// for none, then blue, green, yellow, orange and red, white for six or more. Internal to engine/render.
#pragma once

#include <vector>

#include "engine/render/gl_shared.h"

namespace rh::gfx::detail {

class OverdrawView {
 public:
  // Links its own program; call with the counting off.
  bool init(ProgramCache& programs);
  void shutdown();
  bool ready() const { return program_ != 0; }

  // Fragments counted on the screen so far this frame (the sum of the counts of every pixel).
  double counted(int screenW, int screenH);
  // Paints the counts as colours over the whole screen.
  void show(int screenW, int screenH, FrameStats& stats);

 private:
  GLuint program_ = 0, vao_ = 0, texture_ = 0;
  GLint countsLoc_ = -1;
  int texW_ = 0, texH_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace rh::gfx::detail
