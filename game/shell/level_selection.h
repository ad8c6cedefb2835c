// SPDX-License-Identifier: MIT
// A level grid: opens every level of the chosen mode up to the mode's unlocked-level counter and
// puts the marker on the newest open one. Which mode is drawn follows "Mode_Select"; a counter past
// the mode's last level is brought back to it first. Each won level shows its best stars and time.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"

namespace rh {

class LevelSelection : public Component {
 public:
  std::vector<Handle<GameObject>> levels;  // element i: the button of level index i
  std::vector<Handle<GameObject>> locks;   // element i: the lock overlay on button i
  // Element i: the stars and the best time shown on button i once level i is won (lists may be
  // shorter or empty: those buttons show neither).
  std::vector<Handle<Text>> stars;
  std::vector<Handle<Text>> bestTimes;
  int selectedlevel = 0;                   // the counter as read when the grid was drawn
  Handle<RectTransform> flare;             // the marker on the newest open level

 protected:
  void onEnable() override;

 private:
  void draw();
};

}  // namespace rh
