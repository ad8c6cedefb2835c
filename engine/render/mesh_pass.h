// SPDX-License-Identifier: MIT
// The mesh pass: opaque and transparent meshes of one camera, drawn instanced. Copies of a mesh
// with the same texture and culling share one call; camera, light and fog come from the Frame
// uniform block, which the blob shadows and particles read too.
#pragma once

#include <vector>

#include "engine/render/gpu_resources.h"

namespace rh::gfx::detail {

class MeshPass {
 public:
  bool init(ProgramCache& programs);
  void shutdown();

  // The pass's camera, light and fog into the Frame block (call first in each camera pass).
  void uploadFrameBlock(const Pass& p, const Environment& env);
  // Sorts the pass's draws into runs and uploads their instances.
  void prepare(Pass& p, GpuResources& res, FrameStats& stats);
  void drawOpaque(GpuResources& res, FrameStats& stats) { draw(opaqueRuns_, res, stats); }
  void drawTransparent(GpuResources& res, FrameStats& stats) { draw(transparentRuns_, res, stats); }

 private:
  // A run of draws of one mesh with one texture and culling, drawn as one instanced call.
  struct MeshRun {
    uint32_t mesh;
    GLuint tex;
    bool cull;
    uint32_t first, count;  // in `instances_`
    float depth;            // the far side of the nearest instance's bounds
  };

  void buildRuns(const std::vector<MeshDraw>& list, GpuResources& res, std::vector<MeshRun>& runs);
  void draw(const std::vector<MeshRun>& runs, GpuResources& res, FrameStats& stats);

  // On a CPU rasteriser, the opaque draws are handed over in parts of about this many triangles,
  // so its threads shade one part while this thread sets up the next (0: at the end only).
  int flushTriangles_ = 0;
  GLuint program_ = 0;       // textured
  GLuint plainProgram_ = 0;  // untextured draws
  GLint texLoc_ = -1;
  GLuint frameUbo_ = 0, instanceVbo_ = 0;
  std::vector<Instance> instances_;  // the pass's mesh instances, uploaded once per pass
  std::vector<MeshRun> opaqueRuns_, transparentRuns_;
};

}  // namespace rh::gfx::detail
