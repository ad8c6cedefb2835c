// SPDX-License-Identifier: MIT
// The start-up scene: on the first run the player sees the advertising consent screen (its picture
// read from the shipped files) and either ticks and agrees or declines; the splash follows, and on
// later runs only the splash shows. Five seconds of game time after the splash comes up the menu
// (build position 1) loads. Consent is the entry "ConsentAd" (1 given, 0 not given or withdrawn);
// a refusal is kept as "ConsentDeclined" = 1, so a player who said no is not asked again and sees
// ads that are not personalised. The settings panel changes the choice through the same calls.
// Needs: the "GameId" entry (GameId), the device's shipped files and links, the asset library's
// picture decoding.
#pragma once

#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/world.h"

namespace rh {

class AdsConsentFirstController : public Component {
 public:
  static constexpr int kMenuBuildIndex = 1;
  static constexpr float kSplashSeconds = 5;

  Handle<GameObject> consentad_untickpanel;  // consent screen, box unticked: picture 1
  Handle<GameObject> consenttad_tickpanel;   // consent screen, box ticked: picture 2
  Handle<GameObject> UserSplash;
  std::string PrivacyLink;
  std::string MoreGamesLink;  // the maker's developer page in the store

  void On_tickbutton();
  void On_Untickbutton();
  // Consent given: splash, "ConsentAd" = 1, the menu five seconds later.
  void Okbutton();
  // Consent refused: the same, with the refusal stored instead.
  void Declinebutton();
  void On_withdraw();
  void On_consentokMainbutton();
  void OnMoreButtonClicked();
  void PrivacyOpen();
  // Loads the splash picture into UserSplash (the start-up flow shows the scene's own splash).
  void UserSplashScreen();

  void Consent1Load();
  void Consent2Load();
  Routine loadConsent1_Image();
  Routine loadConsent2_Image();
  Routine UserSplashScreen_Image();
  Routine WaitForMainMenu();

  // Where a shipped picture is looked for: "file://" + shipped folder + "/" + the "GameId" prefix +
  // the file name (the prefix is glued to the name: "p" gives "pConsentS1.jpg").
  std::string pictureLocation(std::string_view file) const;

  // The choice itself, for the buttons here and the menu's settings: consent given (any refusal
  // forgotten); consent withdrawn ("ConsentAd" = 0: the screen asks again on the next start);
  // consent refused (withdrawn, and the refusal kept, so it is not asked again).
  static void giveConsent(World& world);
  static void withdrawConsent(World& world);
  static void declineConsent(World& world);
  // The player has answered: consent given, or refused.
  static bool answered(World& world);

 protected:
  void start() override;

 private:
  // Either answer: the splash, the choice stored, the menu five seconds later.
  void answer(bool agreed);
  // Reads the picture at `location` and gives it to the image of `target`; `showUnticked`: then
  // show the unticked screen if consent is still missing.
  Routine loadPicture(std::string location, Handle<GameObject> target, bool showUnticked);

  std::string imagePath1;
  std::string imagePath2;
};

}  // namespace rh
