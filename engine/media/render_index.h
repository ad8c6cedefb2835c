// SPDX-License-Identifier: MIT
// The objects the renderer draws: every mesh renderer and camera that has woken, kept by handle so
// the frame's drawing need not walk the whole scene. Kept headless too (it costs nothing): entries of
// destroyed components are dropped whenever a list would grow, so nothing piles up without a renderer.
#pragma once

#include <vector>

#include "engine/core/system.h"
#include "platform/handle.h"

namespace rh {

class MeshRenderer;
class Camera;
class ParticleSystem;

class RenderIndex : public System {
 public:
  using System::System;
  void add(MeshRenderer& m) { append(meshes_, m); }
  void add(Camera& c) { append(cameras_, c); }
  void add(ParticleSystem& p) { append(particles_, p); }
  // Live entries, dead ones dropped.
  const std::vector<Handle<MeshRenderer>>& meshes();
  const std::vector<Handle<Camera>>& cameras();
  const std::vector<Handle<ParticleSystem>>& particles();

 private:
  template <class T>
  static void append(std::vector<Handle<T>>& list, T& item) {
    if (list.size() == list.capacity()) std::erase_if(list, [](const Handle<T>& h) { return !h; });
    list.emplace_back(&item);
  }
  std::vector<Handle<MeshRenderer>> meshes_;
  std::vector<Handle<Camera>> cameras_;
  std::vector<Handle<ParticleSystem>> particles_;
};

}  // namespace rh
