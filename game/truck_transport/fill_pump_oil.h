// SPDX-License-Identifier: MIT
// The pump filling cut-scene, on its scripted tanker: it waits for the fill button (5 s at most),
// extends the pipe, fills the pump for 20 s with both gauges, retracts the pipe and after the coin
// celebration opens the success panel. The pump's gauge stays full.
// Needs UiManager::instance and GameController::instance.
#pragma once

#include "platform/component.h"
#include "platform/ui_slider.h"

namespace rh {

class FillPumpOil : public Component {
 public:
  Handle<GameObject> pipe;
  Handle<GameObject> fillBtn;
  Handle<Slider> fuelSlider;
  bool ClickBtn = false;

  void Fill();
  void CapClose();
  void Success();
  Routine CheckBtnPressed();

  static constexpr float kPipeTime = 2, kFillTime = 20, kPipeOut = 0.95f, kPipeIn = 0.1f;

 protected:
  void start() override;
  void onDisable() override { cancelInvoke(); }
};

}  // namespace rh
