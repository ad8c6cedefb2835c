// SPDX-License-Identifier: MIT
#include "game/truck_transport/collect_oil.h"

#include "game/truck_transport/oil_cut_scene.h"
#include "game/truck_transport/game_controller.h"
#include "game/session/level_session.h"
#include "game/truck_transport/vehicle_parts.h"
#include "platform/particle_system.h"
#include "platform/tweens.h"
#include "platform/ui_tweens.h"
#include "platform/world.h"

namespace rh {

// Plays a fixed chain of steps in which the end of each one starts the next: drive up, wait for
// the button, lower the pipe, open the cap, fill, close, celebrate, finish. Tween callbacks link
// most steps, and invoke adds the pauses between others. The one branch is the wait, where either
// the button or the timeout calls Fill, and ClickBtn lets only the first through.
void CollectOil::start() {
  audios = session::lastChildNamed(&gameObject(), "All Audio Sources");
  world().tweens().moveLocalZ(&gameObject(), final_zPos, t).onComplete([this] { arrived(); });
}

void CollectOil::arrived() {
  vehicle_parts::holdVehicle(gameObject());
  if (GameObject* sounds = audios.get()) sounds->setActive(false);
  fillBtn->setActive(true);
  startRoutine("CheckBtnPressed", CheckBtnPressed());
}

Routine CollectOil::CheckBtnPressed() {
  // Runs beside the button rather than being stopped by it, so it must look at ClickBtn when the
  // time is up.
  co_await seconds(oil::kButtonTimeout);
  if (!ClickBtn) Fill();
}

void CollectOil::Fill() {
  if (ClickBtn) return;
  ClickBtn = true;
  fillBtn->setActive(false);
  // The cap turns only once the pipe is fully out, so the oil starts 4.5 s after the press: 3 s of
  // pipe and 1.5 s of cap.
  world().tweens().scaleY(fillingPipe.get(), 1, kPipeTime).onComplete([this] {
    world().tweens().rotateLocal(cap.get(), capRot, kCapTime).onComplete([this] { capOpened(); });
  });
}

void CollectOil::capOpened() {
  oilParticles->setActive(true);
  if (GameObject* panel = oil::gaugePanel(fuelSlider.get())) panel->setActive(true);
  // Both gauges get the same duration and so reach full together; the slider's end moves the chain
  // on.
  GameController::instance->FuelFillerEffect(kFillTime);
  tweenSliderValue(world().tweens(), fuelSlider.get(), 1, kFillTime).onComplete([this] { TankFill(); });
}

void CollectOil::TankFill() {
  GameObject* stream = oilParticles.get();
  // The stream comes in two forms. A particle system stops emitting but stays active; an object
  // without one has its first child switched off instead.
  if (auto* ps = stream ? stream->getComponent<ParticleSystem>() : nullptr)
    ps->emissionEnabled = false;  // the oil in the air still falls
  else if (stream && !stream->children().empty())
    stream->children().front()->setActive(false);
  invoke("CapClose", kCloseDelay);
}

void CollectOil::CapClose() {
  if (GameObject* panel = oil::gaugePanel(fuelSlider.get())) panel->setActive(false);
  GameController::instance->Filler->setActive(false);
  // The gauge is emptied only after its panel is hidden, so the drop from full to 0 is not seen.
  if (Slider* s = fuelSlider.get()) s->setValue(0);
  world().tweens().rotateLocal(cap.get(), Vec3::zero(), kCapTime).onComplete([this] {
    oil::celebrate();
    invoke("Success", oil::kCelebration);
  });
}

void CollectOil::Success() { oil::finish(); }

}  // namespace rh

using rh::CollectOil;
RH_COMPONENT(CollectOil) {
  t.field("final_zPos", &CollectOil::final_zPos);
  t.field("t", &CollectOil::t);
  t.field("cap", &CollectOil::cap);
  t.field("capRot", &CollectOil::capRot);
  t.field("fillBtn", &CollectOil::fillBtn);
  t.field("oilParticles", &CollectOil::oilParticles);
  t.field("fillingPipe", &CollectOil::fillingPipe);
  t.field("fuelSlider", &CollectOil::fuelSlider);
  t.field("ClickBtn", &CollectOil::ClickBtn);
  t.field("audios", &CollectOil::audios);
  t.method("Fill", &CollectOil::Fill);
  t.method("TankFill", &CollectOil::TankFill);
  t.method("CapClose", &CollectOil::CapClose);
  t.method("Success", &CollectOil::Success);
  t.method("CheckBtnPressed", &CollectOil::CheckBtnPressed);
}
