// SPDX-License-Identifier: MIT
// Key shortcuts of interface buttons; the interface system works them in its input phase.
#include "platform/ui_key_shortcut.h"

#include "engine/ui/ui_system.h"
#include "platform/world.h"

namespace rh {

const std::vector<Key>& KeyShortcut::parsedKeys() const {
  if (parsedFrom_ != keys) {
    parsedFrom_ = keys;
    parsed_.clear();
    for (const std::string& name : keys) {
      if (auto k = keyByName(name)) parsed_.push_back(*k);
      else world().log().error("KeyShortcut on \"" + gameObject().path() + "\": no key is called \"" + name + "\"");
    }
  }
  return parsed_;
}

void KeyShortcut::onEnable() {
  if (UiSystem* ui = world().system<UiSystem>()) ui->addShortcut(*this);
}

}  // namespace rh

using rh::KeyShortcut;
RH_COMPONENT(KeyShortcut) {
  t.field("keys", &KeyShortcut::keys);
  t.field("button", &KeyShortcut::button);
}
