// SPDX-License-Identifier: MIT
#include "game/shell/settings_panel.h"

#include <algorithm>
#include <cmath>

#include "game/ads/ads_consent_first_controller.h"
#include "platform/ui_language.h"
#include "game/shell/key_bindings.h"
#include "game/shell/language.h"
#include "game/controls/steering_choice.h"
#include "game/shell/progress_record.h"
#include "platform/audio_listener.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

namespace {

// Moves settings between the preference store, the running game and the panel's labels. A button
// or slider handler changes the store or the device, then calls show, which reads the state afresh
// and rewrites the labels. Volumes take one step more: the slider value is stored as a percentage,
// applySaved carries it to the audio listener, and the labels read it from there. Opening the
// panel runs the same path without a change.
float savedVolume(const Prefs& prefs, const char* key) {
  // An absent key means full volume, not silence. A stored 80 gives 0.8, and a stored 250 is held
  // to 1.0.
  return prefs.hasKey(key) ? std::clamp(prefs.getInt(key), 0, 100) / 100.0f : 1.0f;
}

// Rounds to the nearest percent where a bare cast would cut off: 0.856 gives "86%", not "85%".
std::string percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

}  // namespace

void SettingsPanel::applySaved(World& w) {
  w.audioListener().setMusicVolume(savedVolume(w.prefs(), kMusicVolume));
  w.audioListener().setSoundVolume(savedVolume(w.prefs(), kSoundVolume));
  steering::applySaved(w);
  keys::applySavedBindings(w);
}

void SettingsPanel::onEnable() {
  // Must come before the sliders are set, since they take their positions from the listener.
  applySaved(world());
  // Set without notice, because a notified change would run the slider's handler and write the
  // preference again just for opening the panel.
  if (musicSlider) musicSlider->setValueWithoutNotify(world().audioListener().musicVolume());
  if (soundSlider) soundSlider->setValueWithoutNotify(world().audioListener().soundVolume());
  show();
}

// Each label is optional, so a panel may leave some out. Handlers need not know which label they
// affect, as all are rewritten.
void SettingsPanel::show() {
  const AudioListener& l = world().audioListener();
  if (musicText) musicText->text = percent(l.musicVolume());
  if (soundText) soundText->text = percent(l.soundVolume());
  // Puts the saved mode into the vehicle settings first, because the label below reads it from
  // there.
  steering::applySaved(world());
  if (steeringText) steeringText->text = steering::name(world().vehicleSettings().steering);
  if (tiltText) tiltText->text = steering::tiltAvailable(world()) ? "" : steering::kNoTiltReason;
  if (consentText) consentText->text = world().prefs().getInt(progress::kConsent) != 0 ? "PERSONALISED" : "NOT PERSONALISED";
  if (languageText) languageText->text = ui::languageName(world());
  if (ghostText) ghostText->text = world().prefs().getInt(progress::kGhostOff) != 0 ? "OFF" : "ON";
  if (fullscreenText) fullscreenText->text = world().device().fullscreen() ? "FULL SCREEN" : "WINDOW";
}

// Without a slider neither the store nor the listener changes.
void SettingsPanel::setVolume(const char* key, Slider* slider) {
  if (!slider) return;
  // Clamped before rounding, so the stored number stays within 0 to 100: 0.804 is kept as 80, 1.3
  // as 100.
  world().prefs().setInt(key, static_cast<int>(std::lround(std::clamp(slider->value, 0.0f, 1.0f) * 100)));
  // Reads back the number just stored, so the listener plays the rounded value, the same one the
  // next start will use.
  applySaved(world());
  show();
}

void SettingsPanel::SetMusicVolume() { setVolume(kMusicVolume, musicSlider.get()); }
void SettingsPanel::SetSoundVolume() { setVolume(kSoundVolume, soundSlider.get()); }

void SettingsPanel::ChangeSteering() {
  // The step to the next mode starts from the vehicle settings, so they must hold the saved choice
  // first. The new mode is then only saved; show applies it.
  steering::applySaved(world());
  steering::save(world().prefs(), steering::next(world().vehicleSettings().steering, steering::tiltAvailable(world())));
  show();
}

void SettingsPanel::ToggleConsent() {
  if (world().prefs().getInt(progress::kConsent) != 0) AdsConsentFirstController::declineConsent(world());
  else AdsConsentFirstController::giveConsent(world());
  show();
}

void SettingsPanel::ChangeLanguage() {
  language::next(world());
  show();
}

void SettingsPanel::ToggleGhost() {
  Prefs& prefs = world().prefs();
  // The key is stored inverted: 1 hides the ghost and shows "OFF", 0 shows "ON".
  prefs.setInt(progress::kGhostOff, prefs.getInt(progress::kGhostOff) != 0 ? 0 : 1);
  show();
}

void SettingsPanel::ToggleFullscreen() {
  world().device().setFullscreen(!world().device().fullscreen());
  show();
}

void SettingsPanel::PrivacyOpen() { world().device().openUrl(PrivacyLink); }

}  // namespace rh

using rh::SettingsPanel;
RH_COMPONENT(SettingsPanel) {
  t.field("musicSlider", &SettingsPanel::musicSlider);
  t.field("soundSlider", &SettingsPanel::soundSlider);
  t.field("musicText", &SettingsPanel::musicText);
  t.field("soundText", &SettingsPanel::soundText);
  t.field("steeringText", &SettingsPanel::steeringText);
  t.field("tiltText", &SettingsPanel::tiltText);
  t.field("consentText", &SettingsPanel::consentText);
  t.field("languageText", &SettingsPanel::languageText);
  t.field("ghostText", &SettingsPanel::ghostText);
  t.field("fullscreenText", &SettingsPanel::fullscreenText);
  t.field("PrivacyLink", &SettingsPanel::PrivacyLink);
  t.method("SetMusicVolume", &SettingsPanel::SetMusicVolume);
  t.method("SetSoundVolume", &SettingsPanel::SetSoundVolume);
  t.method("ChangeSteering", &SettingsPanel::ChangeSteering);
  t.method("ToggleConsent", &SettingsPanel::ToggleConsent);
  t.method("ChangeLanguage", &SettingsPanel::ChangeLanguage);
  t.method("ToggleGhost", &SettingsPanel::ToggleGhost);
  t.method("ToggleFullscreen", &SettingsPanel::ToggleFullscreen);
  t.method("PrivacyOpen", &SettingsPanel::PrivacyOpen);
}
