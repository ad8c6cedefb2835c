// The start-up scene: on the first run the player sees the advertising consent screen (its picture
// read from the shipped files), ticks and confirms it, and the splash follows; on later runs only
// the splash shows. Five seconds of game time after the splash comes up the menu (build position 1)
// loads. Consent is the entry "ConsentAd" (1 given, 0 not given or withdrawn).
// Needs: the "GameId" entry (GameId), the device's shipped files and links, the asset library's
// picture decoding.
#pragma once

#include <string>
#include <string_view>

#include "platform/object.h"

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

 protected:
  void start() override;

 private:
  // Reads the picture at `location` and gives it to the image of `target`; `showUnticked`: then
  // show the unticked screen if consent is still missing.
  Routine loadPicture(std::string location, Handle<GameObject> target, bool showUnticked);

  std::string imagePath1;
  std::string imagePath2;
};

}  // namespace rh
