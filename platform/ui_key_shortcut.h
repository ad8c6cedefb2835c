// Keys and game-controller buttons that work an interface button as a tap on it would: the key
// going down presses the button, going up releases it, and that is a click when a tap at the
// button's centre still reaches it. A key therefore acts only while its button is on screen,
// interactable and not covered by another panel, so one key can serve a button on every panel
// (Escape pauses in the level and resumes on the pause panel). Held keys never repeat a tap; when
// several uncovered buttons share a key, the first one made takes it.
// Put it on the object of the Button (or of any Selectable).
#pragma once

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/object.h"

namespace rh {

class KeyShortcut : public Component {
 public:
  std::vector<std::string> keys;  // names from kKeyNames ("escape", "p", "pad_start")

  // The keys named, in order; unknown names are reported in the log (once) and skipped.
  const std::vector<Key>& parsedKeys() const;

 protected:
  void onEnable() override;

 private:
  mutable std::vector<Key> parsed_;
  mutable std::vector<std::string> parsedFrom_;
};

}  // namespace rh
