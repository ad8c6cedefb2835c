// SPDX-License-Identifier: MIT
// The scene's render settings: sky, ambient light and fog. The renderer draws with them and the
// game switches them for weather (a rainy level turns fog on and darkens the sky).
#pragma once

#include <memory>

#include "platform/assets.h"
#include "platform/math.h"

namespace rh {

class RenderSettings {
 public:
  // The sky: its material's colour is the colour at the zenith; the horizon is a lighter mix of
  // it unless `skyHorizon` is set.
  std::shared_ptr<Material> skybox;
  Color skyHorizon = Color::clear();  // alpha 0: derived from the sky colour
  Color ambientLight{0.55f, 0.58f, 0.65f, 1};
  Vec3 sunDirection{-0.4f, -1.0f, 0.35f};
  Color sunColor{1.0f, 0.96f, 0.88f, 1};
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  float fogStart = 60, fogEnd = 260;
  unsigned changes = 0;  // raised by the game when it switches any of the above (counted headless)

  void reset() { *this = RenderSettings(); }
};

}  // namespace rh

#include "platform/component.h"

namespace rh {

// A scene's sky, light and fog, put in force when the scene wakes (weather presets change them later).
class SceneEnvironment : public Component {
 public:
  std::shared_ptr<Material> skybox;
  Color skyHorizon = Color::clear();
  Color ambientLight{0.55f, 0.58f, 0.65f, 1};
  Vec3 sunDirection{-0.4f, -1.0f, 0.35f};
  Color sunColor{1.0f, 0.96f, 0.88f, 1};
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  float fogStart = 60, fogEnd = 260;

 protected:
  void awake() override;
};

}  // namespace rh
