// SPDX-License-Identifier: MIT
// The cross-promotion button on the menu scene: where the rotation starts, and its link.
#include <gtest/gtest.h>

#include "game/ads/cross_promo.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/ui_image.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

constexpr const char* kButton = "Canvas/MainMenu/CrossPromoButton";

TEST(CrossPromo, RotationGoesOnFromTheStoredPositionAndStartsOverOutsideTheList) {
  // Stored position -> position after the menu opens (shown from it, then the next one at once).
  struct Case { int stored, after; } cases[] = {{0, 1}, {2, 3}, {3, 0}, {4, 1}, {9, 1}, {-4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto w = gameWorld();
    // The position must be stored before the scene loads, because the button takes its starting
    // point from it on opening.
    w->prefs().setInt("CrossPromoButton", c.stored);
    loadScene(*w, "MainMenuVedUvaved");
    auto* promo = w->findAny(kButton)->getComponent<CrossPromo>();
    // Guards the indexing below, where c.after goes up to 3.
    ASSERT_EQ(promo->Icons.size(), 4u);
    EXPECT_EQ(promo->pref, "CrossPromoButton");
    EXPECT_EQ(w->prefs().getInt("CrossPromoButton"), c.after);
    EXPECT_EQ(w->findAny(kButton)->getComponent<Image>()->sprite, promo->Icons[c.after]);
    EXPECT_EQ(promo->linkToOpen(), promo->IconURLs[c.after]);
  }
}

TEST(CrossPromo, ThePressOpensThePageOfTheIconOnShowOnlyWithANetwork) {
  auto w = gameWorld();
  loadScene(*w, "MainMenuVedUvaved");
  auto* promo = w->findAny(kButton)->getComponent<CrossPromo>();
  w->device().overrideReachability(Reachability::NotReachable);
  promo->OpenCrossPromoLink();
  EXPECT_TRUE(w->device().openedUrls().empty());
  w->device().overrideReachability(Reachability::ViaCarrierData);
  promo->OpenCrossPromoLink();
  // Comparing the whole list also shows that the press made offline was not kept and opened later.
  // Index 1 is where a first opening leaves the rotation.
  EXPECT_EQ(w->device().openedUrls(), std::vector<std::string>{promo->IconURLs[1]});
}

TEST(CrossPromo, StopsWhileHiddenAndMovesOnOnceWhenShownAgain) {
  auto w = gameWorld();
  loadScene(*w, "MainMenuVedUvaved");
  GameObject* button = w->findAny(kButton);
  button->setActive(false);
  steps(*w, 600);
  EXPECT_EQ(w->prefs().getInt("CrossPromoButton"), 1);
  button->setActive(true);
  // No frame has run since the button was shown again, so the step from 1 to 2 happens during
  // activation itself.
  EXPECT_EQ(w->prefs().getInt("CrossPromoButton"), 2);
}

}  // namespace
}  // namespace rh::test
