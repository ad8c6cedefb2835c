// SPDX-License-Identifier: MIT
// The menu's settings: music and sound volume, the steering mode of the on-screen controls, the
// advertising consent, the interface language, full screen and the keys (the Controls page,
// controls_page.h), each changeable at any time. Volumes are kept in the preference store
// ("MusicVolume", "SoundVolume", percent; absent = full) and applied to the listener whenever the
// game starts (applySaved). The steering mode is the player's choice, kept in the store too
// ("SteeringMode", see steering_choice.h), and every level starts from it; tilt is passed over,
// and says why, where no tilt sensor reports. The consent goes through the start-up scene's
// consent calls, so the choice is the same entry the consent screen writes.
// Needs: sliders and labels of its panel (set in the scene), the audio listener, the prefs.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/ui_slider.h"
#include "platform/ui_text.h"

namespace rh {

class World;

class SettingsPanel : public Component {
 public:
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kSoundVolume = "SoundVolume";

  Handle<Slider> musicSlider;  // 0..1
  Handle<Slider> soundSlider;  // 0..1
  Handle<Text> musicText;      // "80%"
  Handle<Text> soundText;
  Handle<Text> steeringText;   // the steering mode now
  Handle<Text> tiltText;       // why tilt is not offered, where it is not
  Handle<Text> consentText;    // whether ads are personalised
  Handle<Text> languageText;   // the language shown, by its own name
  Handle<Text> ghostText;      // whether the ghost of the best drive shows
  Handle<Text> fullscreenText;  // full screen or a window (the same saved choice as F11)
  std::string PrivacyLink;

  // Bound to the sliders' value changes: store and apply the slider's value.
  void SetMusicVolume();
  void SetSoundVolume();
  // Touch buttons, tilt (with a tilt sensor), steering wheel, and round again; saved.
  void ChangeSteering();
  // Personalised ads on or off.
  void ToggleConsent();
  // The next language of the content's catalogues, shown at once and saved.
  void ChangeLanguage();
  // The ghost of the best drive on or off ("GhostOff").
  void ToggleGhost();
  // Full screen on or off, kept for the next start ("Fullscreen"); the window follows at once.
  void ToggleFullscreen();
  void PrivacyOpen();

  // The saved volumes put on the listener and the saved key bindings on the input (the game calls
  // this once it has its saves).
  static void applySaved(World& world);

 protected:
  void onEnable() override;

 private:
  void show();
  void setVolume(const char* key, Slider* slider);
};

}  // namespace rh
