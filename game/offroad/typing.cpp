// SPDX-License-Identifier: MIT
#include "game/offroad/typing.h"

#include "game/session/typewriter.h"
#include "platform/object.h"
#include "platform/ui_language.h"

namespace rh {

void Typing::awake() { textComp = gameObject().getComponent<Text>(); }

void Typing::Typer(const std::string& msg, float startTime) {
  message = msg;
  startdelay = startTime;
  startRoutine("TypeIn", TypeIn());
}

// Typed in the language shown, whole characters at a time.
std::vector<std::string> Typing::prefixes() const {
  // The empty first entry gives out.back() something to build on. "Hi" yields "", "H" and "Hi",
  // one entry more than it has characters.
  std::vector<std::string> out{""};
  for (const std::string& ch : typewriter::characters(ui::translate(world(), message))) out.push_back(out.back() + ch);
  return out;
}

Routine Typing::TypeIn() {
  co_await seconds(startdelay);
  // The first entry is empty, so old text vanishes as typing begins. Each entry is followed by a
  // wait, the empty one included: "Hi" takes three typing delays.
  for (const std::string& shown : prefixes()) {
    if (Text* label = textComp.get()) label->text = shown;
    co_await seconds(typingDelay);
  }
  // One clear at a time: a later message restarts the hold.
  stopRoutine("clearText");
  startRoutine("clearText", clearText());
}

Routine Typing::TypeOff() {
  const std::vector<std::string> shown = prefixes();
  // The index is unsigned, so it is tested before being decremented. For "Hi" it runs 2, 1, 0 and
  // ends on the empty text.
  for (size_t i = shown.size(); i-- > 0;) {
    if (Text* label = textComp.get()) label->text = shown[i];
    co_await seconds(typingDelay);
  }
}

Routine Typing::clearText() {
  co_await seconds(kHold);
  // The label is looked up after the hold, since it may have gone during those seconds.
  if (Text* label = textComp.get()) {
    if (GameObject* parent = label->gameObject().parent()) parent->setActive(false);
    label->text.clear();
  }
}

}  // namespace rh

using rh::Typing;
RH_COMPONENT(Typing) {
  t.field("message", &Typing::message);
  t.field("textComp", &Typing::textComp);
  t.field("startdelay", &Typing::startdelay);
  t.field("typingDelay", &Typing::typingDelay);
  t.method("Typer", &Typing::Typer);
  t.method("TypeIn", &Typing::TypeIn);
  t.method("TypeOff", &Typing::TypeOff);
  t.method("clearText", &Typing::clearText);
}
