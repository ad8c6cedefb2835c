// SPDX-License-Identifier: MIT
// A typewriter for one text label: `Typer` reveals a message after a start delay, then clears
// the label and hides its parent 4 s after the last character. Idle until `Typer` is called.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ui_text.h"

namespace rh {

class Typing : public Component {
 public:
  std::string message = "Hello World";
  Handle<Text> textComp;  // the label on this object, taken when it wakes
  float startdelay = 2;
  float typingDelay = 0.01f;

  void Typer(const std::string& msg, float startTime);
  Routine TypeIn();
  Routine TypeOff();
  Routine clearText();

  static constexpr float kHold = 4;  // seconds the full message stays

 protected:
  void awake() override;

 private:
  // The message as it is typed: "", its first character, ... the whole of it.
  std::vector<std::string> prefixes() const;
};

}  // namespace rh
