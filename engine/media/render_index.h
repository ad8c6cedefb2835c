// The objects the renderer draws: every mesh renderer and camera that has woken, kept by handle so
// the frame's drawing need not walk the whole scene. Kept headless too (it costs nothing).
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
  void add(MeshRenderer& m) { meshes_.emplace_back(&m); }
  void add(Camera& c) { cameras_.emplace_back(&c); }
  void add(ParticleSystem& p) { particles_.emplace_back(&p); }
  // Live entries, dead ones dropped.
  const std::vector<Handle<MeshRenderer>>& meshes();
  const std::vector<Handle<Camera>>& cameras();
  const std::vector<Handle<ParticleSystem>>& particles();

 private:
  std::vector<Handle<MeshRenderer>> meshes_;
  std::vector<Handle<Camera>> cameras_;
  std::vector<Handle<ParticleSystem>> particles_;
};

}  // namespace rh
