// SPDX-License-Identifier: MIT
#include "game/shell/loading_anim.h"

#include "game/shell/scene_refs.h"

namespace rh {

void LoadingAnim::onEnable() { startRoutine("cycle", cycle()); }

// A disabled component on an object that stays active would otherwise run a second cycle when it
// is enabled again.
void LoadingAnim::onDisable() { stopRoutine("cycle"); }

Routine LoadingAnim::cycle() {
  static const char* const kFrames[] = {"LOADING", "LOADING.", "LOADING..", "LOADING..."};
  for (;;) {
    for (const char* label : kFrames) {
      need(loadingTxt, "loadingTxt").setText(label);
      co_await realSeconds(loadingTime);
    }
  }
}

}  // namespace rh

using rh::LoadingAnim;
RH_COMPONENT(LoadingAnim) {
  t.field("loadingTxt", &LoadingAnim::loadingTxt);
  t.field("loadingTime", &LoadingAnim::loadingTime);
}
