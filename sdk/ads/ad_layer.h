// SPDX-License-Identifier: MIT
// The screen side of the simulated ads SDK: a canvas above every game layer, kept across scene
// loads, that draws each loaded banner at its position and size and the full-screen ad while one
// is shown (a plain house ad of the game, with a close button and, for rewarded formats, the
// seconds left until the reward). Each frame it also moves the network's clock on by the frame's
// real time. Scenario scripts reach the network through its methods (Fill, Close, Earn).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "sdk/ads/simulated_ads.h"

namespace rh {

class AdLayer : public Component {
 public:
  // Canvas units per density-independent pixel of an ad size.
  static constexpr float kUnitsPerDp = 1.5f;

  std::weak_ptr<ads::SimulatedAds> sdk;

  // Test controls: how the network answers a unit id from now on ("ok", "fail" or "none").
  void Fill(std::string unit, std::string fill);
  // The player closes the full-screen ad (the close button).
  void Close();
  // The player watches the rewarded ad on screen to its end.
  void Earn();

  // The frames the ads are drawn in: each banner's slot and the full-screen ad's panel. What an ad
  // draws belongs inside its frame (the UI audit holds them to it).
  std::vector<GameObject*> frames() const;

  int shownBanners = 0;       // banners on screen now
  std::string fullScreen;     // "", "Interstitial", "Rewarded" or "RewardedInterstitial"

 protected:
  void update() override;

 private:
  void syncBanners(const ads::Presentation& p);
  void syncFullScreen(const ads::Presentation& p);
  ads::Presentation presented_;  // kept for its room from frame to frame
  std::map<uint64_t, Handle<GameObject>> banners_;
  Handle<GameObject> card_;
  Handle<GameObject> countdown_;
  Handle<GameObject> panel_;
};

}  // namespace rh
