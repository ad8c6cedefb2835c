// SPDX-License-Identifier: MIT
// Every activation of this object (a result panel, say) tries one interstitial, optionally behind
// the loading overlay. Needs AdsManager::Instance (nothing happens without one).
#pragma once

#include "platform/component.h"

namespace rh {

class Show_InterstitialAd : public Component {
 public:
  static Handle<Show_InterstitialAd> Instance;  // the most recently enabled one
  bool ShowLoading = false;
  bool MediumRectangle_Ads = false;  // the loading overlay carries the medium rectangle

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace rh
