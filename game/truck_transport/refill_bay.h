// SPDX-License-Identifier: MIT
// The two-bay refuelling levels: each of two vehicles is driven to its filling bay (a trigger
// tagged "ParkPoint"), stops there, and the HUD offers the fill button; pressing it, or waiting
// 5 s, runs a 5 s fuel gauge once. The first stage then hands over to the second vehicle, the second
// wins the level. This is the one implementation of both stages; ParkingCollider1st and
// ParkingCollider2nd add what happens when their gauge is full.
// Needs GameController::instance and UiManager::instance.
#pragma once

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui_slider.h"

namespace rh {

class RefillBay : public Component {
 public:
  static constexpr float kAutoStart = 5;  // s after arrival the refill starts by itself
  static constexpr float kFillTime = 5;   // s the gauge takes to fill

  Handle<GameObject> ParkingPoint;  // this vehicle's bay marker
  Handle<Slider> fuelSlider;        // the gauge; its parent object is the gauge panel
  bool ClickBtn = false;            // the refill has started, by the button or by the time-out

  // Starts the refill, once: by the fill button (GameController.Fill) or by CheckBtnPressed.
  void FuelRefill();
  void CheckBtnPressed();

 protected:
  // `first`: the stage the fill button serves while this vehicle waits.
  explicit RefillBay(bool first) : first_(first) {}
  // Like every other mission vehicle, it takes the follow camera when it starts.
  void start() override;
  void onTriggerEnter(Collider& other) override;
  // The gauge is full: what the stage does next.
  virtual void filled() = 0;
  // The gauge panel off and the gauge back at 0.
  void resetGauge();
  // The first stage shows the filling animation beside the gauge.
  virtual void startEffects() {}

 private:
  const bool first_;
};

// Registers the fields and methods both stages share.
template <class T>
void refillBayFields(TypeBuilder<T>& t) {
  t.field("ParkingPoint", &T::ParkingPoint);
  t.field("fuelSlider", &T::fuelSlider);
  t.field("ClickBtn", &T::ClickBtn);
  t.method("FuelRefill", &T::FuelRefill);
  t.method("CheckBtnPressed", &T::CheckBtnPressed);
}

}  // namespace rh
