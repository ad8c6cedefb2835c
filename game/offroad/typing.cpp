/*
 * Reveals a message on a label by growing a prefix of it, one step per typingDelay. Typer stores
 * the message and delay and starts TypeIn, which hands over to clearText for the hold and the
 * hiding; TypeOff runs the same prefixes backwards.
 */
#include "game/offroad/typing.h"

#include "platform/object.h"

namespace rh {

void Typing::awake() { textComp = gameObject().getComponent<Text>(); }

void Typing::Typer(const std::string& msg, float startTime) {
  message = msg;
  startdelay = startTime;
  startRoutine("TypeIn", TypeIn());
}

Routine Typing::TypeIn() {
  co_await seconds(startdelay);
  // Copied after the start delay, so a message replaced during that wait is the one typed.
  const std::string msg = message;
  // The bound includes the full size: "Hi" shows "", "H", "Hi", and the empty first step wipes
  // older text.
  for (size_t i = 0; i <= msg.size(); ++i) {
    if (Text* label = textComp.get()) label->text = msg.substr(0, i);
    co_await seconds(typingDelay);
  }
  // One clear at a time: a later message restarts the hold.
  stopRoutine("clearText");
  startRoutine("clearText", clearText());
}

Routine Typing::TypeOff() {
  const std::string msg = message;
  // Tests before decrementing, so the unsigned index stops after 0: "Hi" shows "Hi", "H", "".
  for (size_t i = msg.size() + 1; i-- > 0;) {
    if (Text* label = textComp.get()) label->text = msg.substr(0, i);
    co_await seconds(typingDelay);
  }
}

Routine Typing::clearText() {
  co_await seconds(kHold);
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
