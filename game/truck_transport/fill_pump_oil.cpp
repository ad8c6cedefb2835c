// SPDX-License-Identifier: MIT
#include "game/truck_transport/fill_pump_oil.h"

#include "game/truck_transport/oil_cut_scene.h"
#include "game/truck_transport/game_controller.h"
#include "game/truck_transport/vehicle_parts.h"
#include "platform/tweens.h"
#include "platform/ui_tweens.h"
#include "platform/world.h"

namespace rh {

// Runs the pump filling as a chain: hold the tanker, wait for the button, extend the pipe, fill,
// retract, celebrate, finish. Each tween starts the next step when it completes, so the order
// rests on the callbacks and not on added-up delays. Fill is reached from the button or from the
// timeout, whichever is first.
void FillPumpOil::start() {
  vehicle_parts::holdVehicle(gameObject());
  fillBtn->setActive(true);
  startRoutine("CheckBtnPressed", CheckBtnPressed());
}

Routine FillPumpOil::CheckBtnPressed() {
  co_await seconds(oil::kButtonTimeout);
  if (!ClickBtn) Fill();
}

void FillPumpOil::Fill() {
  // The second caller returns here; without this a late timeout would start a second set of
  // tweens.
  if (ClickBtn) return;
  ClickBtn = true;
  fillBtn->setActive(false);
  world().tweens().scaleY(pipe.get(), kPipeOut, kPipeTime).onComplete([this] {
    if (GameObject* panel = oil::gaugePanel(fuelSlider.get())) panel->setActive(true);
    // The slider's end leads to CapClose. The screen gauge started next runs for the same 20 s, so
    // both finish together.
    tweenSliderValue(world().tweens(), fuelSlider.get(), 1, kFillTime).onComplete([this] { CapClose(); });
    GameController::instance->FuelFillerEffect(kFillTime);
  });
}

void FillPumpOil::CapClose() {
  if (GameObject* panel = oil::gaugePanel(fuelSlider.get())) panel->setActive(false);
  GameController::instance->Filler->setActive(false);
  // The pipe shrinks to a tenth of its scale rather than to 0, and the celebration waits for that.
  world().tweens().scaleY(pipe.get(), kPipeIn, kPipeTime).onComplete([this] {
    oil::celebrate();
    invoke("Success", oil::kCelebration);
  });
}

void FillPumpOil::Success() { oil::finish(); }

}  // namespace rh

using rh::FillPumpOil;
RH_COMPONENT(FillPumpOil) {
  t.field("pipe", &FillPumpOil::pipe);
  t.field("fillBtn", &FillPumpOil::fillBtn);
  t.field("fuelSlider", &FillPumpOil::fuelSlider);
  t.field("ClickBtn", &FillPumpOil::ClickBtn);
  t.method("Fill", &FillPumpOil::Fill);
  t.method("CapClose", &FillPumpOil::CapClose);
  t.method("Success", &FillPumpOil::Success);
  t.method("CheckBtnPressed", &FillPumpOil::CheckBtnPressed);
}
