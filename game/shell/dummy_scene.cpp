// SPDX-License-Identifier: MIT
#include "game/shell/dummy_scene.h"

#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

// Stores the level number under the offroad mode's selected-level key before asking for the scene,
// so the number is already in the preferences when loading begins.
void DummyScene::LoadLevel(int lvl) {
  world().prefs().setInt(progress::modeInfo(progress::Offroad)->selectedKey, lvl);
  world().scenes().load(kOffroadBuildIndex);
}

}  // namespace rh

using rh::DummyScene;
RH_COMPONENT(DummyScene) { t.method("LoadLevel", &DummyScene::LoadLevel); }
