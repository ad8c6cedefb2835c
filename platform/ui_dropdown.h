// SPDX-License-Identifier: MIT
// Drop-down lists. A tap opens the list of options below the control (above it when the screen has
// no room below); a tap on an entry chooses it, fires onValueChanged with its index and closes the
// list; a tap anywhere else closes it. The list is made of ordinary interface objects ("Dropdown
// List" under the control, with an "Item N" per option, and a screen-wide "Blocker" under the
// canvas), so it is laid out, drawn and hit-tested like everything else.
#pragma once

#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/ui_selectable.h"
#include "platform/ui_text.h"

namespace rh {

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  int value = 0;             // index of the current option; set it through setValue
  Handle<Text> captionText;  // shows the current option
  Event onValueChanged;      // with the new index (an integer)

  // Clamps to the options; fires onValueChanged when the value changes.
  void setValue(int v);
  void setValueWithoutNotify(int v);
  // Writes the current option into captionText.
  void refreshShownValue();

  void show();
  void hide();
  bool isExpanded() const { return static_cast<bool>(list_); }

 protected:
  void awake() override;
  void onDisable() override { hide(); }
  void onDestroy() override { hide(); }
  void pointerUp(const UiPointer& p, bool click) override;

 private:
  friend class DropdownItem;
  int clamped(int v) const;
  Handle<GameObject> list_;
  Handle<GameObject> blocker_;
};

// An entry of an open drop-down list (index >= 0), or the blocker behind it (index -1).
class DropdownItem : public Selectable {
 public:
  int index = -1;
  Handle<Dropdown> dropdown;

 protected:
  void pointerUp(const UiPointer& p, bool click) override;
};

}  // namespace rh
