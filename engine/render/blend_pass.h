// SPDX-License-Identifier: MIT
// Blob shadows under vehicles and camera-facing particles: recorded into the camera pass as quads,
// drawn blended after the opaque meshes with one shader (a procedural blob or a texture, fogged).
#pragma once

#include <span>
#include <vector>

#include "engine/render/gpu_resources.h"

namespace rh::gfx::detail {

class BlendPass {
 public:
  bool init(ProgramCache& programs);
  void shutdown();

  // Recording (see Renderer::drawShadow and Renderer::drawParticles).
  static void addShadow(Pass& p, const Environment& env, Vec3 groundPoint, Vec2 size, float headingDeg,
                        float strength);
  static void addParticles(Pass& p, std::span<const Particle> particles, TextureHandle texture, bool additive);

  void drawShadows(const Pass& p, GpuResources& res, FrameStats& stats);
  void drawParticles(const Pass& p, GpuResources& res, FrameStats& stats);

 private:
  void ensureQuadIndices(GLsizei quads);
  void begin();
  void upload(const std::vector<BlendVertex>& verts);

  GLuint program_ = 0;
  GLint texLoc_ = -1, blobLoc_ = -1;
  GLuint vao_ = 0, vbo_ = 0, quadIbo_ = 0;
  GLsizei quadIboQuads_ = 0;
};

}  // namespace rh::gfx::detail
