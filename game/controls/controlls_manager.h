// SPDX-License-Identifier: MIT
// The cab controls on a driving HUD: the steering-mode button (touch buttons, tilt, on-screen
// wheel, handed to the vehicle package at once), the seat belt with its short animation, the horn,
// left, right and hazard indicators (the vehicle's lamps through its CameraFlip, the HUD arrows'
// blink), the camera view button, and the music and alert drop-downs. Nothing here is saved: the
// steering starts from the settings' saved choice with each level and the button changes it for
// that level (tilt only where a tilt sensor reports); the rest starts afresh with each level.
// Needs the vehicle package's active player vehicle (with a CameraFlip for lamps and views).
#pragma once

#include <memory>

#include "platform/assets.h"
#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/mesh_renderer.h"
#include "platform/ui_dropdown.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"

namespace rh {

class CameraFlip;

class ControllsManager : public Component {
 public:
  static Handle<ControllsManager> instance;

  Handle<Camera> followCamera;  // the follow camera's camera; the vehicle package's when left empty
  Handle<Image> controllBtn;
  std::shared_ptr<Sprite> steering, tilt, left_right;
  int controll = 0;
  Handle<Dropdown> musicSelector;
  Handle<AudioSource> musicFx;
  std::shared_ptr<AudioClip> music1, music2, music3;
  Handle<Image> SeatBeltBtn;
  std::shared_ptr<Sprite> onBelt, OffBelt;
  Handle<GameObject> SeatBelt;  // carries the seat-belt animator
  bool PutSeatBelt = false;
  Handle<AudioSource> hornFx;
  std::shared_ptr<AudioClip> hornAudio;
  bool leftIndicator = false, rightIndicator = false, hazardIndicator = false;
  Handle<GameObject> indicator_left, Indicator_right;  // HUD arrows with an image and a blink animator
  Handle<Dropdown> alertSelector;
  Handle<AudioSource> alertFx;
  std::shared_ptr<AudioClip> alert1, alert2, alert3;
  // The wiper button's state and icons; the wiper itself has no behaviour on the HUD.
  Handle<Image> wiperBtn;
  std::shared_ptr<Sprite> onwiper, offWiper;

  void ControllChange();
  void SetUpSeatBelt();
  void DisableSeatBelt();
  void PlayHorn();
  void LeftIndicatorsEnable();
  void RightIndicatorsEnable();
  void HazardIndicator();
  void Indicator();
  void ResetColor(GameObject* indicator);
  void CameraFlip();
  void SetMusic();
  void SetAlert();
  void SetUpBrakes(bool enable);
  void SetUpReverse(bool enable);
  void SetUpWiper() {}
  void SetWiper() {}

  // The follow camera's camera component: the scene's, else the vehicle package's.
  Camera* followCameraComponent() const;

 protected:
  void awake() override;
  void start() override;

 private:
  ::rh::CameraFlip* vehicleCameraFlip() const;
  void showSteering();  // the button's icon for `controll`
};

// Slides the cab panel in (to 430 along X over 1 s) behind its open button, and out again.
class ControlPanel : public Component {
 public:
  Handle<GameObject> controlBtn;
  Handle<GameObject> control_panel;
  Handle<RectTransform> controlPanel;

  void EnableControlPanel();
  void DisableControlPanel();
  // Closed at once, without the slide (also while the game is paused): a panel opens over it.
  void HideControlPanel();
};

// Put on a panel that covers the HUD (pause and result panels, a cut-scene's banner): when it
// shows, the cab panel is put away at once, so it never stays open behind it, and the HUD objects
// in `hide` (the steering buttons under a pause panel's ad, the objective card under a banner) go
// while it shows; those that were up come back when it goes.
class CoversHud : public Component {
 public:
  std::vector<Handle<GameObject>> hide;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  std::vector<Handle<GameObject>> hidden_;
};

}  // namespace rh
