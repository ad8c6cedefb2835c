// SPDX-License-Identifier: MIT
// The renderer's GPU meshes and textures: slots addressed by generation-checked handles, uploads,
// the pictures generated in code, and the white texture untextured draws sample.
#pragma once

#include <array>
#include <vector>

#include "engine/render/gl_shared.h"

namespace rh::gfx::detail {

class GpuResources {
 public:
  Log* log = nullptr;
  bool ready = false;  // uploads before the renderer's init are refused

  std::vector<GpuMesh> meshes;
  std::vector<uint32_t> freeMeshes;
  std::vector<GpuTexture> textures;
  std::vector<uint32_t> freeTextures;
  std::array<TextureHandle, 7> generated{};
  TextureHandle white;

  void shutdown();

  static void freeMesh(GpuMesh& m);
  GpuMesh* mesh(MeshHandle h);
  void fill(GpuMesh& m, const MeshData& data);
  MeshHandle upload(const MeshData& data);
  void release(MeshHandle h);

  GpuTexture* texture(TextureHandle h);
  static void uploadPixels(GpuTexture& t, int w, int h, const uint8_t* rgba);
  TextureHandle create(int w, int h, const uint8_t* rgba, const TextureOptions& o);
  void release(TextureHandle h);
  TextureHandle generatedTexture(GeneratedTexture kind);
  GLuint glTextureOr(TextureHandle h, GLuint fallback);
  GLuint whiteTex();
};

}  // namespace rh::gfx::detail
