// SPDX-License-Identifier: MIT
// Draws a world's scene through the renderer: every enabled camera in depth order with the meshes,
// shadows and particles it sees, under the scene's sky, light and fog; then the interface exactly
// as the interface system laid it out (what a touch is tested against is what is drawn), with the
// particle effects that sit on interface objects.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace rh {

class World;
class Texture;
class Material;
class ParticleSystem;
struct UiElement;

class SceneRenderer {
 public:
  // Loads the interface fonts; the renderer must be initialised.
  SceneRenderer(gfx::Renderer& renderer, World& world);
  ~SceneRenderer();

  // One frame at the given drawable size; returns the renderer's figures. `overlay`, when not
  // empty, is written over everything near the top (the frame-time figures).
  gfx::FrameStats draw(int width, int height, const std::string& overlay = {});

 private:
  gfx::MeshHandle mesh(const std::string& name);
  // The version of a model to draw at `model` for the camera: a far one where its lattice's cells
  // would be too small on the screen to tell apart.
  gfx::MeshHandle meshFor(const std::string& name, const Mat4& model, const gfx::Camera& camera);
  gfx::TextureHandle texture(const std::shared_ptr<Texture>& t);
  gfx::Material material(const Material* m) ;
  const gfx::Font& font(const std::string& name) const;
  void drawScene(int height);
  void drawInterface();
  void drawParticles(const UiElement& e, const ParticleSystem& ps);

  gfx::Renderer& r_;
  World& world_;
  std::map<std::string, gfx::MeshHandle> meshes_;  // far versions under "NAME@LEVEL"
  float focalPx_ = 0;  // the current camera's pixels per unit of tangent
  struct Uploaded {
    gfx::TextureHandle handle;
    unsigned revision;
    std::weak_ptr<Texture> source;
  };
  std::map<const Texture*, Uploaded> textures_;
  std::map<std::string, std::unique_ptr<gfx::Font>> fonts_;
};

}  // namespace rh
