// SPDX-License-Identifier: MIT
// The start-up scene's consent controller: where its pictures come from, what a missing or refused
// picture does, and the later-run path that skips the consent screen.
#include <gtest/gtest.h>

#include "game/ads/ads_consent_first_controller.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/ui_image.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

// The controller with its three screens, as the start-up scene has them.
struct ConsentRig {
  std::unique_ptr<World> w = gameWorld();
  // These raw pointers refer to objects living in w, so they must not be used after the rig is
  // gone.
  AdsConsentFirstController* controller = nullptr;
  GameObject *untick = nullptr, *tick = nullptr, *splash = nullptr;

  // The prefix and the consent entry are stored before the controller exists, so it finds them
  // already set when it wakes.
  explicit ConsentRig(const std::string& prefix, int consent = 0) {
    w->prefs().setString("GameId", prefix);
    w->prefs().setInt("ConsentAd", consent);
    GameObject* root = w->createObject("Startup");
    // The root stays inactive during the building. A controller added to an active root would wake
    // before its three screens are assigned.
    root->setActive(false);
    untick = screen(root, "Untick", false);
    tick = screen(root, "Tick", false);
    splash = screen(root, "Splash", true);
    controller = root->addComponent<AdsConsentFirstController>();
    controller->consentad_untickpanel = untick;
    controller->consenttad_tickpanel = tick;
    controller->UserSplash = splash;
    // The controller wakes here, with its panels and stored entries in place.
    root->setActive(true);
  }
  GameObject* screen(GameObject* root, const char* name, bool active) {
    GameObject* o = w->createObject(name, root);
    o->addComponent<Image>();
    o->setActive(active);
    return o;
  }
  // Null means that no picture has been set on the screen, which the tests use as the sign of a
  // skipped or failed load.
  const Sprite* picture(GameObject* o) const { return o->getComponent<Image>()->sprite.get(); }
};

TEST(Consent, PicturesComeFromTheShippedFilesBehindTheGameIdPrefix) {
  // The prefix goes between the slash and the file name with no separator of its own: "p" gives
  // /pConsentS1.jpg, and "sub/" gives /sub/ConsentS1.jpg.
  struct Case { const char* prefix; const char* fileName; bool shown; } cases[] = {
      {"", "/ConsentS1.jpg", true},
      {"p", "/pConsentS1.jpg", false},            // glued to the name: no such file
      {"sub/", "/sub/ConsentS1.jpg", false},
      {"../../", "/../../ConsentS1.jpg", false},  // outside the shipped files: refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    ConsentRig rig(c.prefix);
    const std::string shipped = std::filesystem::absolute(rig.w->device().shippedFilesPath()).string();
    EXPECT_EQ(rig.controller->pictureLocation("ConsentS1.jpg"), "file://" + shipped + c.fileName);
    // A match at position 0 means the location starts with three slashes: two from the scheme and
    // one from the absolute path.
    EXPECT_EQ(rig.controller->pictureLocation("ConsentS1.jpg").rfind("file:///", 0), 0u);
    steps(*rig.w, 3);
    EXPECT_FALSE(rig.splash->activeSelf()) << "the splash waits for the consent";
    EXPECT_EQ(rig.untick->activeSelf(), c.shown);
    EXPECT_EQ(rig.picture(rig.untick) != nullptr, c.shown);
    // The log must hold the message exactly when the picture is not shown, so a successful load
    // may not log it either.
    EXPECT_EQ(rig.w->log().contains("filenotfound"), !c.shown);
    if (c.shown) {
      EXPECT_EQ(rig.picture(rig.untick)->texture->width, 1280);
      ASSERT_NE(rig.picture(rig.tick), nullptr) << "picture 2 waits in the hidden ticked screen";
      EXPECT_FALSE(rig.tick->activeSelf());
    }
  }
}

TEST(Consent, GivenConsentSkipsThePicturesAndTheMenuFollowsFiveSecondsLater) {
  ConsentRig rig("", 1);
  // Time is stopped first to prove that the controller sets the scale back to 1 by itself.
  rig.w->time().setTimeScale(0);
  steps(*rig.w, 3);
  EXPECT_EQ(rig.w->time().timeScale(), 1.0f);
  EXPECT_EQ(rig.picture(rig.untick), nullptr);
  EXPECT_EQ(rig.picture(rig.tick), nullptr);
  EXPECT_FALSE(rig.untick->activeSelf());
  EXPECT_TRUE(rig.splash->activeSelf());
  // With the 3 frames above this makes 293, still short of five seconds at 60 frames a second (300
  // frames). The 10 frames below bring it to 303, past the change of scene.
  steps(*rig.w, 290);
  EXPECT_EQ(rig.w->scenes().activeName(), "");
  steps(*rig.w, 10);
  EXPECT_EQ(rig.w->scenes().activeName(), "MainMenuVedUvaved");
}

// No frame runs between the calls and the checks, so each call must have changed the stored entry
// by the time it returns.
TEST(Consent, WithdrawAndMainOkOnlyMoveTheEntry) {
  ConsentRig rig("", 1);
  rig.controller->On_withdraw();
  EXPECT_EQ(rig.w->prefs().getInt("ConsentAd"), 0);
  rig.controller->On_consentokMainbutton();
  EXPECT_EQ(rig.w->prefs().getInt("ConsentAd"), 1);
}

TEST(Consent, UserSplashScreenLoadsTheSplashPicture) {
  ConsentRig rig("", 1);
  rig.controller->UserSplashScreen();
  steps(*rig.w, 2);
  ASSERT_NE(rig.picture(rig.splash), nullptr);
  // The width tells the pictures apart: the splash is 1600 wide, the first consent picture 1280.
  EXPECT_EQ(rig.picture(rig.splash)->texture->width, 1600);
}

}  // namespace
}  // namespace rh::test
