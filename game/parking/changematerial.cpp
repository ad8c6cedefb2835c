// SPDX-License-Identifier: MIT
#include "game/parking/changematerial.h"

#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

// Integer division picks the band: level 12 gives 12 / 5 = 2, black, and level 49 gives 9, the
// last entry. The range check keeps that index within the ten entries. Green serves twice, for
// levels 5 to 9 and 45 to 49.
std::shared_ptr<Material> changematerial::sourceFor(int levelIndex) const {
  if (levelIndex < 0 || levelIndex > 49) return nullptr;
  const std::shared_ptr<Material>* bands[] = {
      &grey_material,   &green_material,  &black_material, &orange_material, &pink_material,
      &yellow_material, &purple_material, &red_material,   &blue_material,   &green_material};
  return *bands[levelIndex / 5];
}

void changematerial::start() {
  int index = progress::selectedLevel(world().prefs(), *progress::modeInfo(progress::TruckParking));
  std::shared_ptr<Material> source = sourceFor(index);
  // Properties are copied into the existing material instead of swapping the pointer, so objects
  // holding it need no reassignment. An out-of-range level or an unset material leaves the colour
  // as it was.
  if (source && orignalmaterial) orignalmaterial->copyPropertiesFrom(*source);
}

}  // namespace rh

using rh::changematerial;
RH_COMPONENT(changematerial) {
  t.field("orignalmaterial", &changematerial::orignalmaterial);
  t.field("grey_material", &changematerial::grey_material);
  t.field("green_material", &changematerial::green_material);
  t.field("red_material", &changematerial::red_material);
  t.field("orange_material", &changematerial::orange_material);
  t.field("pink_material", &changematerial::pink_material);
  t.field("black_material", &changematerial::black_material);
  t.field("purple_material", &changematerial::purple_material);
  t.field("yellow_material", &changematerial::yellow_material);
  t.field("blue_material", &changematerial::blue_material);
}
