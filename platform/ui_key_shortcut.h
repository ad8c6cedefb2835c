// SPDX-License-Identifier: MIT
// Keys and game-controller buttons that work an interface button as a tap on it would: the key
// going down presses the button, going up releases it, and that is a click when a tap at the
// button's centre still reaches it. A key therefore acts only while its button is on screen,
// interactable and not covered by another panel, so one key can serve a button on every panel
// (Escape pauses in the level and resumes on the pause panel). Held keys never repeat a tap; when
// several uncovered buttons share a key, the first one made takes it.
// Put it on the object of the Button (or of any Selectable).
//
// A button on a panel that slides out of sight (the cab panel) names itself in `button` of a
// shortcut put on something that is on screen exactly when the button should answer (the HUD's
// pause button: shown while driving, hidden or covered while paused or under a panel). The keys
// then need a tap to reach that object, and work `button`: as a tap at its centre while it is on
// screen, or straight away while its panel is away (the button's own object active, a parent not,
// or its centre off the screen). A button switched off, not interactable or hidden itself, or on
// screen but covered, still ignores them.
#pragma once

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/object.h"

namespace rh {

class KeyShortcut : public Component {
 public:
  std::vector<std::string> keys;  // names from kKeyNames ("escape", "p", "pad_start")
  Handle<GameObject> button;      // the button the keys work; this object's own when empty

  // The keys named, in order; unknown names are reported in the log (once) and skipped.
  const std::vector<Key>& parsedKeys() const;

 protected:
  void onEnable() override;

 private:
  mutable std::vector<Key> parsed_;
  mutable std::vector<std::string> parsedFrom_;
};

}  // namespace rh
