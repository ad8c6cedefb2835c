// SPDX-License-Identifier: MIT
#include "game/ads/ads_consent_first_controller.h"

#include <filesystem>

#include "game/shell/progress_record.h"
#include "game/shell/scene_refs.h"
#include "platform/asset_library.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/ui_language.h"
#include "platform/ui_image.h"
#include "platform/world.h"

namespace rh {

// Asks for the player's consent to ads on two picture panels, ticked and unticked, and keeps the
// answer in two prefs flags, given and declined. start either goes straight to the wait for the
// menu, when an answer is stored, or loads both panel pictures through routines. The tick buttons
// swap the panels, and Okbutton or Declinebutton stores the answer and begins the same wait. The
// table at the end registers fields and methods by name.
void AdsConsentFirstController::giveConsent(World& w) {
  w.prefs().setInt(progress::kConsent, 1);
  w.prefs().setInt(progress::kConsentDeclined, 0);
}
// Leaves the declined flag alone. After giving and then withdrawing, both flags are 0, so answered
// is false and the next start asks again; declineConsent sets the second flag, which counts as an
// answer.
void AdsConsentFirstController::withdrawConsent(World& w) { w.prefs().setInt(progress::kConsent, 0); }
void AdsConsentFirstController::declineConsent(World& w) {
  withdrawConsent(w);
  w.prefs().setInt(progress::kConsentDeclined, 1);
}
bool AdsConsentFirstController::answered(World& w) {
  return w.prefs().getInt(progress::kConsent) != 0 || w.prefs().getInt(progress::kConsentDeclined) != 0;
}

void AdsConsentFirstController::start() {
  if (answered(world())) {
    need(consentad_untickpanel, "consentad_untickpanel").setActive(false);
    startRoutine("WaitForMainMenu", WaitForMainMenu());
  } else {
    // The unticked panel is not switched on here: loadConsent1_Image does that once its picture is
    // in place, so the panel does not appear without it.
    Consent1Load();
    Consent2Load();
  }
  world().time().setTimeScale(1);
}

std::string AdsConsentFirstController::pictureLocation(std::string_view file) const {
  // An absolute folder, so the location reads "file:///...".
  std::string folder = std::filesystem::absolute(world().device().shippedFilesPath()).string();
  const std::string name = world().prefs().getString(progress::kGameId) + std::string(file);
  // A picture with words has one in each language the content has it for (shipped/lang/CODE/).
  std::error_code ec;
  if (const std::string code = ui::language(world()); code != "en") {
    const std::string translated = folder + "/lang/" + code;
    // With the error code passed in, a missing language folder gives false instead of an
    // exception, and the untranslated picture is used.
    if (std::filesystem::is_regular_file(translated + "/" + name, ec)) folder = translated;
  }
  return "file://" + folder + "/" + name;
}

// Only swaps the panels; nothing is stored until Okbutton or Declinebutton.
void AdsConsentFirstController::On_tickbutton() {
  need(consenttad_tickpanel, "consenttad_tickpanel").setActive(true);
  need(consentad_untickpanel, "consentad_untickpanel").setActive(false);
}

void AdsConsentFirstController::On_Untickbutton() {
  need(consenttad_tickpanel, "consenttad_tickpanel").setActive(false);
  need(consentad_untickpanel, "consentad_untickpanel").setActive(true);
}

void AdsConsentFirstController::Okbutton() { answer(true); }
void AdsConsentFirstController::Declinebutton() { answer(false); }

// Puts the splash up in place of both panels and stores the answer before the wait starts, so the
// flags are already set when the menu scene loads.
void AdsConsentFirstController::answer(bool agreed) {
  need(UserSplash, "UserSplash").setActive(true);
  need(consentad_untickpanel, "consentad_untickpanel").setActive(false);
  need(consenttad_tickpanel, "consenttad_tickpanel").setActive(false);
  if (agreed) giveConsent(world());
  else declineConsent(world());
  startRoutine("WaitForMainMenu", WaitForMainMenu());
}

// Withdrawing and agreeing here change only the stored flags: no panel is switched and no scene is
// loaded, unlike in answer.
void AdsConsentFirstController::On_withdraw() { withdrawConsent(world()); }
void AdsConsentFirstController::On_consentokMainbutton() { giveConsent(world()); }
void AdsConsentFirstController::OnMoreButtonClicked() { world().device().openUrl(MoreGamesLink); }
void AdsConsentFirstController::PrivacyOpen() { world().device().openUrl(PrivacyLink); }

void AdsConsentFirstController::Consent1Load() {
  need(UserSplash, "UserSplash").setActive(false);
  imagePath1 = pictureLocation("ConsentS1.jpg");
  startRoutine("loadConsent1_Image", loadConsent1_Image());
}

void AdsConsentFirstController::Consent2Load() {
  imagePath2 = pictureLocation("ConsentS2.jpg");
  startRoutine("loadConsent2_Image", loadConsent2_Image());
}

void AdsConsentFirstController::UserSplashScreen() {
  // Shares imagePath2 with Consent2Load. A load already running is not disturbed, because
  // loadPicture received its own copy of the location when the routine was made.
  imagePath2 = pictureLocation("UserSplash.jpg");
  startRoutine("UserSplashScreen_Image", UserSplashScreen_Image());
}

Routine AdsConsentFirstController::loadConsent1_Image() { return loadPicture(imagePath1, consentad_untickpanel, true); }
Routine AdsConsentFirstController::loadConsent2_Image() { return loadPicture(imagePath2, consenttad_tickpanel, false); }
Routine AdsConsentFirstController::UserSplashScreen_Image() { return loadPicture(imagePath2, UserSplash, false); }

// Reads, decodes and shows one picture on the target's Image. The location is taken by value
// because the routine outlives the call that made it, and a reference could dangle after the first
// wait. A file that cannot be read or decoded is logged and leaves the target's sprite unchanged.
Routine AdsConsentFirstController::loadPicture(std::string location, Handle<GameObject> target, bool showUnticked) {
  // The request completes on a later frame, like a file request on the phone.
  co_await nextFrame();
  // Only files inside the shipped folder are read, whatever the prefix says.
  auto bytes = world().device().readShippedFile(location);
  if (!bytes) {
    log().info("filenotfound: cannot read " + location);
    co_return;
  }
  std::shared_ptr<Texture> picture = world().assets().decodePicture(*bytes, location);
  if (!picture) {
    log().warn("consent: " + location + " is not a readable picture");
    co_return;
  }
  GameObject& object = need(target, "consent picture target");
  Image* image = object.getComponent<Image>();
  if (!image) co_return;  // nowhere to show it
  image->setEnabled(true);
  // Each load makes a new Sprite and leaves the one the image had unmodified, in case something
  // else shares it.
  auto sprite = std::make_shared<Sprite>();
  sprite->setName(location);
  sprite->texture = std::move(picture);
  image->sprite = std::move(sprite);
  // Asked again after the wait: an answer given in the meantime must not bring the question back
  // over the splash.
  if (showUnticked && !answered(world()))
    need(consentad_untickpanel, "consentad_untickpanel").setActive(true);
}

// Both ways out of the consent screen end here, a stored answer found by start and a new one from
// answer.
Routine AdsConsentFirstController::WaitForMainMenu() {
  co_await seconds(kSplashSeconds);
  world().scenes().load(kMenuBuildIndex);
}

}  // namespace rh

using rh::AdsConsentFirstController;
// The strings are the names these members are registered under, separate from the C++ names.
// Renaming a member in C++ should leave its string alone, or whatever looks it up by that name no
// longer finds it.
RH_COMPONENT(AdsConsentFirstController) {
  t.field("consentad_untickpanel", &AdsConsentFirstController::consentad_untickpanel);
  t.field("consenttad_tickpanel", &AdsConsentFirstController::consenttad_tickpanel);
  t.field("UserSplash", &AdsConsentFirstController::UserSplash);
  t.field("PrivacyLink", &AdsConsentFirstController::PrivacyLink);
  t.field("MoreGamesLink", &AdsConsentFirstController::MoreGamesLink);
  t.method("On_tickbutton", &AdsConsentFirstController::On_tickbutton);
  t.method("On_Untickbutton", &AdsConsentFirstController::On_Untickbutton);
  t.method("Okbutton", &AdsConsentFirstController::Okbutton);
  t.method("Declinebutton", &AdsConsentFirstController::Declinebutton);
  t.method("On_withdraw", &AdsConsentFirstController::On_withdraw);
  t.method("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton);
  t.method("OnMoreButtonClicked", &AdsConsentFirstController::OnMoreButtonClicked);
  t.method("PrivacyOpen", &AdsConsentFirstController::PrivacyOpen);
  t.method("UserSplashScreen", &AdsConsentFirstController::UserSplashScreen);
  t.method("Consent1Load", &AdsConsentFirstController::Consent1Load);
  t.method("Consent2Load", &AdsConsentFirstController::Consent2Load);
  // The routines themselves are registered next to the methods that start them. Started directly,
  // loadConsent1_Image uses whatever imagePath1 holds at that moment, so Consent1Load has to have
  // set it first.
  t.method("loadConsent1_Image", &AdsConsentFirstController::loadConsent1_Image);
  t.method("loadConsent2_Image", &AdsConsentFirstController::loadConsent2_Image);
  t.method("UserSplashScreen_Image", &AdsConsentFirstController::UserSplashScreen_Image);
  t.method("WaitForMainMenu", &AdsConsentFirstController::WaitForMainMenu);
}
