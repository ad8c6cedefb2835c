// SPDX-License-Identifier: MIT
#include "engine/render/overdraw_view.h"
#include "engine/render/program_cache.h"

namespace rh::gfx::detail {

namespace {

// Needs no vertex buffer: the three corners come from gl_VertexID. IDs 0, 1 and 2 give (-1,-1),
// (3,-1) and (-1,3), one triangle that reaches past the screen's edges and so covers every pixel
// once.
constexpr const char* kViewVs = R"(#version 300 es
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The texture returns a byte as a fraction, so the shader scales by 255 and rounds: a stored 3
// reads as about 0.0118 and comes back as 3, yellow. The min keeps higher counts on the ramp's
// last entry, index 6.
constexpr const char* kViewFs = R"(#version 300 es
precision highp float;
uniform sampler2D uCounts;
out vec4 fragColor;
void main() {
  float n = floor(texelFetch(uCounts, ivec2(gl_FragCoord.xy), 0).r * 255.0 + 0.5);
  vec3 ramp[7] = vec3[7](vec3(0.0), vec3(0.05, 0.15, 0.75), vec3(0.1, 0.65, 0.2), vec3(0.95, 0.9, 0.15),
                         vec3(1.0, 0.55, 0.1), vec3(0.9, 0.1, 0.1), vec3(1.0));
  fragColor = vec4(ramp[int(min(n, 6.0))], 1.0);
}
)";

}  // namespace

bool OverdrawView::init(ProgramCache& programs) {
  program_ = programs.link(kViewVs, kViewFs, "overdraw-view");
  if (!program_) return false;
  countsLoc_ = gl().glGetUniformLocation(program_, "uCounts");
  gl().glGenVertexArrays(1, &vao_);
  gl().glGenTextures(1, &texture_);
  return true;
}

void OverdrawView::shutdown() {
  if (program_) gl().glDeleteProgram(program_);
  if (vao_) gl().glDeleteVertexArrays(1, &vao_);
  if (texture_) gl().glDeleteTextures(1, &texture_);
  // Zeroed names make ready() false and show() a no-op, and zeroed sizes make show() allocate
  // storage again after another init().
  program_ = vao_ = texture_ = 0;
  texW_ = texH_ = 0;
  pixels_.clear();
  pixels_.shrink_to_fit();
}

double OverdrawView::counted(int w, int h) {
  pixels_.resize(static_cast<size_t>(w) * h * 4);
  // Rows must be packed without padding, because the buffer is exactly w * h * 4 bytes and the
  // loop steps through it without row gaps.
  gl().glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl().glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  double sum = 0;
  for (size_t i = 0; i < pixels_.size(); i += 4) sum += pixels_[i];
  return sum;
}

void OverdrawView::show(int w, int h, FrameStats& stats) {
  if (!program_) return;
  gl().glActiveTexture(GL_TEXTURE0);
  gl().glBindTexture(GL_TEXTURE_2D, texture_);
  if (w != texW_ || h != texH_) {
    gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 present the texture would be
    // incomplete and not sample properly.
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    texW_ = w;
    texH_ = h;
  }
  // The counts have to be copied out before the draw, which overwrites the very framebuffer that
  // holds them.
  gl().glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
  gl().glViewport(0, 0, w, h);
  gl().glDisable(GL_SCISSOR_TEST);
  gl().glDisable(GL_DEPTH_TEST);
  gl().glDisable(GL_BLEND);
  gl().glUseProgram(program_);
  gl().glUniform1i(countsLoc_, 0);
  gl().glBindVertexArray(vao_);
  gl().glDrawArrays(GL_TRIANGLES, 0, 3);
  gl().glBindVertexArray(0);
  stats.drawCalls++;
}

}  // namespace rh::gfx::detail
