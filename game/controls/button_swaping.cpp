// SPDX-License-Identifier: MIT
#include "game/controls/button_swaping.h"

namespace rh {

// Shows two objects in turn: each step shows its own, hides the other and schedules the opposite
// step, so a full cycle takes 6 s. Either handle may be empty; the alternation carries on with the
// other.
void ButtonSwaping::start() { Button1(); }

void ButtonSwaping::Button1() {
  if (GameObject* b = button1.get()) b->setActive(true);
  if (GameObject* b = button2.get()) b->setActive(false);
  invoke("Button2", 3);
}

void ButtonSwaping::Button2() {
  if (GameObject* b = button1.get()) b->setActive(false);
  if (GameObject* b = button2.get()) b->setActive(true);
  invoke("Button1", 3);
}

}  // namespace rh

using rh::ButtonSwaping;
RH_COMPONENT(ButtonSwaping) {
  t.field("button1", &ButtonSwaping::button1);
  t.field("button2", &ButtonSwaping::button2);
  t.method("Button1", &ButtonSwaping::Button1);
  t.method("Button2", &ButtonSwaping::Button2);
}
