// SPDX-License-Identifier: MIT
#include "game/controls/camera_flip.h"

#include "game/controls/controlls_manager.h"
#include "platform/mesh_renderer.h"
#include "platform/vehicles.h"

namespace rh {

namespace {
// Steps the player's view through the vehicle's extra cameras and back to the follow camera, and
// switches lamp and wiper objects on request. FlipCamera keeps its place in `current` and switches
// the old view off before the new one on. The follow camera is toggled as a component, the extra
// views as whole objects.
Camera* followCamera() {
  if (ControllsManager* m = ControllsManager::instance.get()) return m->followCameraComponent();
  FollowCamera* follow = FollowCamera::instance.get();
  return follow ? follow->gameObject().getComponent<Camera>() : nullptr;
}
void setActive(const Handle<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void CameraFlip::FlipCamera() {
  // A vehicle without extra views keeps the follow camera.
  if (cameras.empty()) return;
  const int count = static_cast<int>(cameras.size());
  // With two extra cameras, presses take current from 0 to 1, 2 and back to 0. A negative value
  // counts as the follow camera.
  if (current <= 0) {
    if (Camera* follow = followCamera()) follow->setEnabled(false);
    setActive(cameras[0], true);
    current = 1;
    return;
  }
  // The clamp keeps the index inside the list if current is larger than the number of cameras:
  // with 2 cameras and current 5, cameras[1] goes off and the next branch returns to the follow
  // camera.
  setActive(cameras[static_cast<size_t>(std::min(current, count) - 1)], false);
  if (current >= count) {
    if (Camera* follow = followCamera()) follow->setEnabled(true);
    current = 0;
  } else {
    setActive(cameras[static_cast<size_t>(current)], true);
    ++current;
  }
}

void CameraFlip::IndicatorsOn(bool left, bool right) {
  setActive(leftIndicators, left);
  setActive(rightIndicators, right);
}

void CameraFlip::SetUpWiper(bool enable) { setActive(wiper, enable); }

}  // namespace rh

using rh::CameraFlip;
RH_COMPONENT(CameraFlip) {
  t.field("cameras", &CameraFlip::cameras);
  t.field("current", &CameraFlip::current);
  t.field("leftIndicators", &CameraFlip::leftIndicators);
  t.field("rightIndicators", &CameraFlip::rightIndicators);
  t.field("brakeLights", &CameraFlip::brakeLights);
  t.field("reverseLights", &CameraFlip::reverseLights);
  t.field("wiper", &CameraFlip::wiper);
  t.method("FlipCamera", &CameraFlip::FlipCamera);
  t.method("IndicatorsOn", &CameraFlip::IndicatorsOn);
  t.method("SetUpWiper", &CameraFlip::SetUpWiper);
  t.method("BrakeLightsEnable", &CameraFlip::BrakeLightsEnable);
  t.method("ReverseLightsEnable", &CameraFlip::ReverseLightsEnable);
}
