// SPDX-License-Identifier: MIT
// The player's bindings of the game's keys (key_layout.h's kBindable) to physical keys and
// controller buttons: kept in the preference store as "Key_NAME" (NAME the game's key, as
// "Key_p" or "Key_pad_a"), a string with the name of the physical key or button that works it
// ("o", "pad_paddle1"); absent while the key works itself. A physical key works one game key at
// most: a key already bound to another is refused, and the bindings stay as they were.
#pragma once

#include <optional>
#include <string>

#include "platform/input.h"

namespace rh {

class GameObject;
class World;

namespace keys {

// "Key_p" for Key::P.
std::string prefsKey(Key key);
// Whether the player may bind `key` (a key of kBindable).
bool bindable(Key key);

struct Rebinding {
  enum class Result { Bound, Unchanged, Taken, WrongDevice, NotBindable };
  Result result = Result::Unchanged;
  std::optional<Key> holder;  // Taken: the game's key that has the physical key now
};
// Binds the game's key `key` to `physical` and saves it, unless another game key has it or it is
// of the other device (a controller's button for a keyboard key or the reverse).
Rebinding rebind(World& world, Key key, Key physical);
// Every game key back on its own key, and the saved bindings removed.
void resetBindings(World& world);
// The saved bindings put on the world's input (the game calls it once it has its saves). An entry
// that names no key, a key of the other device or one already taken is left out with a warning
// in the log that names it.
void applySavedBindings(World& world);

// A keys card (the panel named "KeysCard", made by the generators with rows "RowN" of texts "What",
// "Keyboard" and "Pad") written again with the keys the player bound, by the layout's names.
void refreshKeysCard(World& world, GameObject& card);

}  // namespace keys
}  // namespace rh
