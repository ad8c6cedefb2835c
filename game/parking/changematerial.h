// SPDX-License-Identifier: MIT
// Recolours one shared material by the truck parking level's band of five levels, once, when it
// starts. Every object that uses the material takes the colour. Needs the preference store.
#pragma once

#include <memory>

#include "platform/assets.h"
#include "platform/component.h"

namespace rh {

class changematerial : public Component {
 public:
  std::shared_ptr<Material> orignalmaterial;
  std::shared_ptr<Material> grey_material, green_material, red_material, orange_material, pink_material,
      black_material, purple_material, yellow_material, blue_material;

  // The colour source for a level index; nullptr outside 0 to 49.
  std::shared_ptr<Material> sourceFor(int levelIndex) const;

 protected:
  void start() override;
};

}  // namespace rh
