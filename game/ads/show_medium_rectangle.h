// SPDX-License-Identifier: MIT
// Shows the medium rectangle while this object is active, and hides it (requesting the next one
// and the banner at its configured place) when the object goes away. Needs AdsManager::Instance.
#pragma once

#include "platform/component.h"

namespace rh {

class ShowMediumRectangle : public Component {
 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace rh
