// SPDX-License-Identifier: MIT
// What an object looks like: a model built in code (by name: "truck", "traffic_cone", "box", ...)
// drawn with a material, and the cameras that look at the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"

namespace rh {

class MeshRenderer : public Component {
 public:
  std::string mesh = "box";  // a model name of the renderer's library
  // The first material tints the model's paintable parts; a second one, when given, its trim.
  std::vector<std::shared_ptr<Material>> materials;
  std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials[0]; }
  bool castShadow = false;            // a soft blob shadow on the ground under it
  Vec2 shadowSize{2, 4};

 protected:
  void awake() override;
};

class Camera : public Component {
 public:
  enum class Clear { Skybox, SolidColor, DepthOnly };
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;         // cameras draw in rising depth order
  Vec2 viewportPosition{0, 0};  // normalised, bottom left
  Vec2 viewportSize{1, 1};
  Clear clearFlags = Clear::Skybox;
  Color backgroundColor{0.2f, 0.3f, 0.45f, 1};

 protected:
  void awake() override;
};

}  // namespace rh
