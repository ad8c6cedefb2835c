// SPDX-License-Identifier: MIT
#include "game/ads/cross_promo.h"

#include "game/shell/scene_refs.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/ui_image.h"
#include "platform/world.h"

namespace rh {

// Rotates the button's icon and link together, using a stored index as the only record of
// position. Enabling takes the object's name as the key, shows the stored icon, then starts the
// routine that advances the index and shows again. An empty icon list stops before either.
void CrossPromo::onEnable() {
  pref = gameObject().name();
  TotalIcons = static_cast<int>(Icons.size());
  if (TotalIcons == 0) {
    log().warn("cross promotion: \"" + gameObject().path() + "\" has no icons to show");
    return;
  }
  showStored();
  startRoutine("ChangeIcon", ChangeIcon());
}

void CrossPromo::showStored() {
  // TotalIcons was counted on enabling, so a list that has shrunk since is not indexed.
  if (TotalIcons <= 0 || static_cast<size_t>(TotalIcons) > Icons.size()) return;
  Prefs& prefs = world().prefs();
  // A list shortened since the last run (or a damaged entry) starts again from the first icon.
  int index = prefs.getInt(pref);
  if (index < 0 || index >= TotalIcons) {
    index = 0;
    prefs.setInt(pref, 0);
  }
  need(gameObject().getComponent<Image>(), "Image of the cross-promotion button").sprite = Icons[index];
  // An icon without a matching address gets an empty link, not its predecessor's.
  LinkToOpen = static_cast<size_t>(index) < IconURLs.size() ? IconURLs[index] : std::string();
}

Routine CrossPromo::ChangeIcon() {
  for (;;) {
    // The index may step past the end; with 3 icons, 2 becomes 3 and showStored resets it to 0.
    world().prefs().setInt(pref, world().prefs().getInt(pref) + 1);
    showStored();
    co_await realSeconds(kSecondsPerIcon);
  }
}

void CrossPromo::OpenCrossPromoLink() {
  if (world().device().reachability() != Reachability::NotReachable) world().device().openUrl(LinkToOpen);
}

}  // namespace rh

using rh::CrossPromo;
RH_COMPONENT(CrossPromo) {
  t.field("Icons", &CrossPromo::Icons);
  t.field("IconURLs", &CrossPromo::IconURLs);
  t.field("pref", &CrossPromo::pref);
  t.method("OpenCrossPromoLink", &CrossPromo::OpenCrossPromoLink);
  t.method("ChangeIcon", &CrossPromo::ChangeIcon);
}
