// SPDX-License-Identifier: MIT
// A route arrow whose colour steps through a list, one colour every 0.2 s of game time, for as long
// as the component is enabled. The arrow gets a material of its own, so other objects that share
// its material keep their colour. An empty list leaves the colour alone and only waits.
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"

namespace rh {

class Material;
class MeshRenderer;

class Indicator : public Component {
 public:
  static constexpr float kStep = 0.2f;
  std::vector<Color> col;
  Handle<MeshRenderer> arrow;

  // Waits `t` seconds before each colour; after the last, goes round again with kStep.
  Routine ChangeColor(float t);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void paint(Color c);
  std::shared_ptr<Material> own_;
};

}  // namespace rh
