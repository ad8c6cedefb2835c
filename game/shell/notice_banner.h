// SPDX-License-Identifier: MIT
// Tells the player on screen what the game could not do for them, instead of only in the log:
// a link that no program could open (shown for a few seconds of real time, so also while paused)
// and progress that is not being saved because the data folder cannot be written (shown for as
// long as that lasts; the store keeps trying with every change).
// Needs the device's notices and the preference store's write state.
#pragma once

#include <cstdint>

#include "platform/object.h"
#include "platform/ui_text.h"

namespace rh {

class NoticeBanner : public Component {
 public:
  Handle<GameObject> notice;  // shown with the newest notice
  Handle<Text> noticeText;
  float noticeSeconds = 5;
  Handle<GameObject> savesWarning;  // shown while the saves cannot be written
  Handle<Text> savesText;

 protected:
  void start() override;
  void update() override;

 private:
  uint64_t seen_ = 0;
  double shownAt_ = -1;
};

}  // namespace rh
