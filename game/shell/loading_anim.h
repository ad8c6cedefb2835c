// SPDX-License-Identifier: MIT
// The "LOADING" label of loading screens: cycles "LOADING", "LOADING.", "LOADING..", "LOADING..."
// in real time, so it keeps moving while the game is paused. Starts over each time it is enabled.
#pragma once

#include "platform/object.h"
#include "platform/ui_text.h"

namespace rh {

class LoadingAnim : public Component {
 public:
  Handle<Text> loadingTxt;
  float loadingTime = 0.5f;  // real seconds each label stays

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Routine cycle();
};

}  // namespace rh
