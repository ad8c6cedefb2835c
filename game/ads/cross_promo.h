// SPDX-License-Identifier: MIT
// The cross-promotion button: cycles its picture through the icons of the maker's other games every
// 2.5 s of real time (also while the game is paused) and opens the store page of the icon on show.
// The position in the list is kept under the button object's name, so each visit goes on from
// where the last one stopped. Needs an Image on its object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/object.h"

namespace rh {

class CrossPromo : public Component {
 public:
  static constexpr float kSecondsPerIcon = 2.5f;

  std::vector<std::shared_ptr<Sprite>> Icons;
  std::vector<std::string> IconURLs;  // the store page of each icon, same order
  std::string pref;                   // the entry of the position: the object's name once enabled

  // The button's press: opens the page of the icon on show when the device is online.
  void OpenCrossPromoLink();
  // The rotation: the next icon now, then again every 2.5 s of real time.
  Routine ChangeIcon();

  const std::string& linkToOpen() const { return LinkToOpen; }

 protected:
  void onEnable() override;
  void onDisable() override { stopAllRoutines(); }

 private:
  // Shows the icon stored under `pref`, first bringing a position outside the list back to 0.
  void showStored();

  int TotalIcons = 0;
  std::string LinkToOpen;
};

}  // namespace rh
