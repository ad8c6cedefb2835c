// SPDX-License-Identifier: MIT
#include "game/shell/modeanimator.h"

#include "game/shell/progress_record.h"
#include "game/shell/scene_refs.h"
#include "platform/animator.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

// Stores the pressed button's number, then makes a single pass over the seven animators that both
// enables the chosen one and disables the rest.
void modeanimator::mode_select(int anim) {
  world().prefs().setInt(progress::kAnimatorPref, anim);
  const int chosen = world().prefs().getInt(progress::kAnimatorPref);
  // The number is already stored at this point, so 0 or 8 stays in the store while the animators
  // keep their state.
  if (chosen < 1 || chosen > 7) return;
  // Slot k - 1 holds mode k: for a stored 3, only k == 3 matches and the animator on mode3 is
  // enabled.
  const Handle<GameObject>* objects[] = {&mode1, &mode2, &mode3, &mode4, &mode5, &mode6, &mode7};
  for (int k = 1; k <= 7; ++k)
    needComponent<Animator>(*objects[k - 1], ("mode" + std::to_string(k)).c_str()).setEnabled(k == chosen);
}

}  // namespace rh

using rh::modeanimator;
RH_COMPONENT(modeanimator) {
  t.field("mode1", &modeanimator::mode1);
  t.field("mode2", &modeanimator::mode2);
  t.field("mode3", &modeanimator::mode3);
  t.field("mode4", &modeanimator::mode4);
  t.field("mode5", &modeanimator::mode5);
  t.field("mode6", &modeanimator::mode6);
  t.field("mode7", &modeanimator::mode7);
  t.method("mode_select", &modeanimator::mode_select);
}
