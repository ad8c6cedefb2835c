// SPDX-License-Identifier: MIT
// The tank collection cut-scene, on its scripted tanker: it drives up to the tank, waits for the
// fill button (5 s at most), opens the cap, runs the pipe and the oil stream for 30 s with both
// gauges, closes up again, and after the coin celebration opens the success panel.
// Needs UiManager::instance and GameController::instance.
#pragma once

#include "platform/component.h"
#include "platform/ui_slider.h"

namespace rh {

class CollectOil : public Component {
 public:
  float final_zPos = 0;  // local Z the tanker drives to
  float t = 1;           // seconds of that drive
  Handle<GameObject> cap;
  Vec3 capRot;  // local Euler angles of the open cap
  Handle<GameObject> fillBtn;
  Handle<GameObject> oilParticles;
  Handle<GameObject> fillingPipe;
  Handle<Slider> fuelSlider;
  bool ClickBtn = false;
  Handle<GameObject> audios;

  void Fill();
  void TankFill();
  void CapClose();
  void Success();
  Routine CheckBtnPressed();

  static constexpr float kPipeTime = 3, kCapTime = 1.5f, kFillTime = 30, kCloseDelay = 3;

 protected:
  void start() override;
  void onDisable() override { cancelInvoke(); }

 private:
  void arrived();
  void capOpened();
};

}  // namespace rh
