// SPDX-License-Identifier: MIT
#include "game/controls/controlls_manager.h"

#include "game/controls/camera_flip.h"
#include "game/controls/steering_choice.h"
#include "platform/animator.h"
#include "platform/ui_tweens.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// Puts the cab's buttons to work: steering mode, seat belt, horn, indicators, camera, music and
// alerts, along with a sliding control panel and a cover that clears the HUD. ControllsManager
// keeps the state of the switches and passes lamp and camera requests to the CameraFlip found on
// the player's current car, looked up afresh on each call. ControlPanel slides its panel in and
// out, and CoversHud closes that panel before hiding its own list of objects.
Handle<ControllsManager> ControllsManager::instance;

void ControllsManager::awake() {
  // The first manager to wake is the shared one; a later one leaves it in place.
  if (!instance) instance = this;
}

// The steering starts from the player's saved choice, whatever an earlier level's cab button chose.
void ControllsManager::start() {
  steering::applySaved(world());
  // Read back after applySaved, so that controll and the icon follow the mode now in force.
  controll = static_cast<int>(world().vehicleSettings().steering);
  showSteering();
}

void ControllsManager::showSteering() {
  // Indexed by controll: 0 touch buttons, 1 tilt, 2 steering wheel. The order has to agree with
  // the modes table in ControllChange and with the numeric values of SteeringMode, which start()
  // casts to controll.
  const std::shared_ptr<Sprite>* icons[] = {&left_right, &tilt, &steering};
  // Out of range leaves the present icon alone and keeps the table access within bounds.
  if (controll < 0 || controll > 2) return;
  if (Image* button = controllBtn.get()) button->sprite = *icons[controll];
}

// A camera assigned in followCamera takes precedence; the vehicle package's own follow camera is
// the fallback. The result may be null, so callers check it.
Camera* ControllsManager::followCameraComponent() const {
  if (Camera* c = followCamera.get()) return c;
  FollowCamera* follow = FollowCamera::instance.get();
  return follow ? follow->gameObject().getComponent<Camera>() : nullptr;
}

::rh::CameraFlip* ControllsManager::vehicleCameraFlip() const {
  // Null when no car is the active player, for instance while a motorbike is driven, so lamp and
  // camera requests then reach no vehicle.
  CarController* car = CarController::activePlayer();
  // On the vehicle or one of its parts (the cab kit).
  return car ? car->gameObject().getComponentInChildren<::rh::CameraFlip>(true) : nullptr;
}

// For this level only: the saved choice is the settings' (steering_choice.h).
void ControllsManager::ControllChange() {
  // 2 or anything above wraps to 0. Without a tilt sensor the cycle is 0, 2, 0, because the 1
  // reached from 0 is moved on to 2.
  controll = controll >= 2 ? 0 : controll + 1;
  // Tilt is passed over where no tilt sensor reports.
  if (controll == 1 && !steering::tiltAvailable(world())) controll = 2;
  const SteeringMode modes[] = {SteeringMode::TouchButtons, SteeringMode::Tilt, SteeringMode::SteeringWheel};
  // Below -1 a press only counts up towards the modes.
  if (controll < 0) return;
  world().vehicleSettings().steering = modes[controll];
  showSteering();
}

void ControllsManager::SetUpSeatBelt() {
  // Flipped first, so that the sprite and the animation below both show the new state.
  PutSeatBelt = !PutSeatBelt;
  if (Image* button = SeatBeltBtn.get()) button->sprite = PutSeatBelt ? onBelt : OffBelt;
  if (GameObject* belt = SeatBelt.get()) {
    // Activated before Play, since DisableSeatBelt leaves the belt object inactive after each run.
    belt->setActive(true);
    if (auto* anim = belt->getComponent<Animator>()) anim->Play(PutSeatBelt ? "SeatBelt ON" : "SeatBelt OFF");
  }
  // Hidden while the animation plays, so a second press cannot come in.
  if (Image* button = SeatBeltBtn.get()) button->gameObject().setActive(false);
  // The button comes back through this call alone, so the delay has to cover both belt animations.
  invoke("DisableSeatBelt", 1.2f);
}

void ControllsManager::DisableSeatBelt() {
  if (Image* button = SeatBeltBtn.get()) button->gameObject().setActive(true);
  if (GameObject* belt = SeatBelt.get()) belt->setActive(false);
}

void ControllsManager::PlayHorn() {
  if (AudioSource* horn = hornFx.get()) horn->PlayOneShot(hornAudio);
}

// A press during hazard turns hazard into left alone; otherwise it toggles left. Left and right
// are both on in hazard mode and at no other time here, which is why switching left on clears
// right. From right on, one press gives left and a second gives none.
void ControllsManager::LeftIndicatorsEnable() {
  if (hazardIndicator) {
    hazardIndicator = false;
    leftIndicator = true;
    rightIndicator = false;
  } else if (leftIndicator) {
    leftIndicator = false;
  } else {
    leftIndicator = true;
    rightIndicator = false;
  }
  Indicator();
}

// Mirrors LeftIndicatorsEnable with the sides exchanged; a change to one belongs in the other too.
void ControllsManager::RightIndicatorsEnable() {
  if (hazardIndicator) {
    hazardIndicator = false;
    rightIndicator = true;
    leftIndicator = false;
  } else if (rightIndicator) {
    rightIndicator = false;
  } else {
    rightIndicator = true;
    leftIndicator = false;
  }
  Indicator();
}

void ControllsManager::HazardIndicator() {
  hazardIndicator = !hazardIndicator;
  // Both sides take the hazard flag, so a side that was blinking before is not resumed when hazard
  // goes off.
  leftIndicator = rightIndicator = hazardIndicator;
  Indicator();
}

// Brings the car's lamps and the HUD arrows in line with the two side flags. The arrows are
// updated even when no car has a CameraFlip.
void ControllsManager::Indicator() {
  if (::rh::CameraFlip* flip = vehicleCameraFlip()) flip->IndicatorsOn(leftIndicator, rightIndicator);
  auto arrow = [this](GameObject* hud, bool on) {
    if (!hud) return;
    // The blink is the animator itself, so it is stopped before the colour is reset; while running
    // it could tint the image again.
    if (auto* anim = hud->getComponent<Animator>()) anim->setEnabled(on);
    if (!on) ResetColor(hud);  // not left in a lit frame of the blink
  };
  arrow(indicator_left.get(), leftIndicator);
  arrow(Indicator_right.get(), rightIndicator);
}

void ControllsManager::ResetColor(GameObject* indicator) {
  if (!indicator) return;
  if (auto* image = indicator->getComponent<Image>()) image->color = Color::white();
}

void ControllsManager::CameraFlip() {
  if (::rh::CameraFlip* flip = vehicleCameraFlip()) flip->FlipCamera();
}

void ControllsManager::SetMusic() {
  Dropdown* list = musicSelector.get();
  AudioSource* fx = musicFx.get();
  if (!list || !fx) return;
  const std::shared_ptr<AudioClip>* tracks[] = {&music1, &music2, &music3};
  // The three list entries stand for music1 to music3 in order; another value leaves the current
  // track playing.
  if (list->value < 0 || list->value > 2) return;
  fx->clip = *tracks[list->value];
  fx->Stop();
  fx->Play();  // from the beginning
}

void ControllsManager::SetAlert() {
  Dropdown* list = alertSelector.get();
  AudioSource* fx = alertFx.get();
  if (!list || !fx) return;
  const std::shared_ptr<AudioClip>* alerts[] = {&alert1, &alert2, &alert3};
  if (list->value < 0 || list->value > 2) return;
  // Unlike SetMusic, this neither assigns the source's clip nor stops the source first.
  fx->PlayOneShot(*alerts[list->value]);
}

void ControllsManager::SetUpBrakes(bool enable) {
  if (::rh::CameraFlip* flip = vehicleCameraFlip()) flip->BrakeLightsEnable(enable);
}

void ControllsManager::SetUpReverse(bool enable) {
  if (::rh::CameraFlip* flip = vehicleCameraFlip()) flip->ReverseLightsEnable(enable);
}

// ---- the sliding panel ----

void ControlPanel::EnableControlPanel() {
  if (GameObject* b = controlBtn.get()) b->setActive(false);
  // Made active before the slide starts, so that the panel is visible as it moves out to x = 430.
  if (GameObject* p = control_panel.get()) p->setActive(true);
  if (RectTransform* r = controlPanel.get()) tweenAnchoredPositionX(world().tweens(), r, 430, 1);
}

void ControlPanel::DisableControlPanel() {
  RectTransform* r = controlPanel.get();
  if (!r) return;
  Handle<ControlPanel> self(this);
  // The swap waits for the end of the slide: switching the panel off at once would hide the
  // movement, and the opening button would return too early.
  tweenAnchoredPositionX(world().tweens(), r, 0, 1).onComplete([self] {
    // The component may be destroyed while the slide runs. The handle then yields null, where a
    // captured `this` would dangle.
    ControlPanel* panel = self.get();
    if (!panel) return;
    if (GameObject* p = panel->control_panel.get()) p->setActive(false);
    if (GameObject* b = panel->controlBtn.get()) b->setActive(true);
  });
}

// Closes at once, without a slide, and does the panel and button swap itself instead of waiting
// for a completion callback.
void ControlPanel::HideControlPanel() {
  // A panel already closed returns here, so its button is not switched on needlessly.
  if (GameObject* p = control_panel.get(); !p || !p->activeSelf()) return;
  if (RectTransform* r = controlPanel.get()) {
    // A slide still under way would go on writing the position after it is set to 0.
    world().tweens().cancel(r);
    r->anchoredPosition.x = 0;
  }
  if (GameObject* p = control_panel.get()) p->setActive(false);
  if (GameObject* b = controlBtn.get()) b->setActive(true);
}

void CoversHud::onEnable() {
  // Has to come before the loop: closing the panel switches its button on, and if that button is
  // in `hide` the loop must still find it active to hide it and bring it back later.
  if (ControlPanel* panel = world().findComponent<ControlPanel>()) panel->HideControlPanel();
  hidden_.clear();
  for (const Handle<GameObject>& h : hide)
    if (GameObject* o = h.get(); o && o->activeSelf()) {
      o->setActive(false);
      // Objects that were already off are not recorded, so onDisable does not reveal them. With
      // three listed and one off, two come back. An object listed twice is recorded once, as it is
      // inactive by the second look.
      hidden_.push_back(h);
    }
}

void CoversHud::onDisable() {
  // An object destroyed while covered resolves to null and is passed over.
  for (const Handle<GameObject>& h : hidden_)
    if (GameObject* o = h.get()) o->setActive(true);
  hidden_.clear();
}

}  // namespace rh

using rh::ControllsManager;
using rh::CoversHud;
using rh::ControlPanel;
RH_COMPONENT(ControllsManager) {
  t.field("followCamera", &ControllsManager::followCamera);
  t.field("controllBtn", &ControllsManager::controllBtn);
  t.field("steering", &ControllsManager::steering);
  t.field("tilt", &ControllsManager::tilt);
  t.field("left_right", &ControllsManager::left_right);
  t.field("controll", &ControllsManager::controll);
  t.field("musicSelector", &ControllsManager::musicSelector);
  t.field("musicFx", &ControllsManager::musicFx);
  t.field("music1", &ControllsManager::music1);
  t.field("music2", &ControllsManager::music2);
  t.field("music3", &ControllsManager::music3);
  t.field("SeatBeltBtn", &ControllsManager::SeatBeltBtn);
  t.field("onBelt", &ControllsManager::onBelt);
  t.field("OffBelt", &ControllsManager::OffBelt);
  t.field("SeatBelt", &ControllsManager::SeatBelt);
  t.field("PutSeatBelt", &ControllsManager::PutSeatBelt);
  t.field("hornFx", &ControllsManager::hornFx);
  t.field("hornAudio", &ControllsManager::hornAudio);
  t.field("leftIndicator", &ControllsManager::leftIndicator);
  t.field("rightIndicator", &ControllsManager::rightIndicator);
  t.field("hazardIndicator", &ControllsManager::hazardIndicator);
  t.field("indicator_left", &ControllsManager::indicator_left);
  t.field("Indicator_right", &ControllsManager::Indicator_right);
  t.field("alertSelector", &ControllsManager::alertSelector);
  t.field("alertFx", &ControllsManager::alertFx);
  t.field("alert1", &ControllsManager::alert1);
  t.field("alert2", &ControllsManager::alert2);
  t.field("alert3", &ControllsManager::alert3);
  t.field("wiperBtn", &ControllsManager::wiperBtn);
  t.field("onwiper", &ControllsManager::onwiper);
  t.field("offWiper", &ControllsManager::offWiper);
  t.method("ControllChange", &ControllsManager::ControllChange);
  t.method("SetUpSeatBelt", &ControllsManager::SetUpSeatBelt);
  t.method("DisableSeatBelt", &ControllsManager::DisableSeatBelt);
  t.method("PlayHorn", &ControllsManager::PlayHorn);
  t.method("LeftIndicatorsEnable", &ControllsManager::LeftIndicatorsEnable);
  t.method("RightIndicatorsEnable", &ControllsManager::RightIndicatorsEnable);
  t.method("HazardIndicator", &ControllsManager::HazardIndicator);
  t.method("Indicator", &ControllsManager::Indicator);
  t.method("ResetColor", &ControllsManager::ResetColor);
  t.method("CameraFlip", &ControllsManager::CameraFlip);
  t.method("SetMusic", &ControllsManager::SetMusic);
  t.method("SetAlert", &ControllsManager::SetAlert);
  t.method("SetUpBrakes", &ControllsManager::SetUpBrakes);
  t.method("SetUpReverse", &ControllsManager::SetUpReverse);
  t.method("SetUpWiper", &ControllsManager::SetUpWiper);
  t.method("SetWiper", &ControllsManager::SetWiper);
}
RH_COMPONENT(ControlPanel) {
  t.field("controlBtn", &ControlPanel::controlBtn);
  t.field("control_panel", &ControlPanel::control_panel);
  t.field("controlPanel", &ControlPanel::controlPanel);
  t.method("EnableControlPanel", &ControlPanel::EnableControlPanel);
  t.method("DisableControlPanel", &ControlPanel::DisableControlPanel);
  t.method("HideControlPanel", &ControlPanel::HideControlPanel);
}

RH_COMPONENT(CoversHud) { t.field("hide", &CoversHud::hide); }
