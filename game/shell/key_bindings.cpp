// SPDX-License-Identifier: MIT
#include "game/shell/key_bindings.h"

#include "game/shell/key_layout.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui_text.h"
#include "platform/prefs.h"
#include "platform/world.h"

#include <vector>

namespace rh::keys {

// The entry is named after the game's key, not the physical one, so binding a key again overwrites
// its single entry.
std::string prefsKey(Key key) { return "Key_" + std::string(keyInfo(key).name); }

bool bindable(Key key) {
  for (const Bindable& b : kBindable)
    if (keyByName(b.key) == key) return true;
  return false;
}

namespace {

// The game's key among kBindable that `physical` works now, other than `key` itself.
std::optional<Key> holderOf(const Input& in, Key physical, Key key) {
  // Asks the live input rather than the store, so bindings made earlier in the same pass count. A
  // game key that was moved elsewhere no longer holds its own physical key.
  for (const Bindable& b : kBindable) {
    const std::optional<Key> other = keyByName(b.key);
    if (other && *other != key && in.boundTo(*other) == physical) return other;
  }
  return std::nullopt;
}

// Only decides and changes nothing: Bound means the binding may be made, and the caller makes it.
// Both rebind and applySavedBindings go through here, so a saved entry meets the same rules as a
// player's choice.
Rebinding check(const Input& in, Key key, Key physical) {
  if (!bindable(key)) return {Rebinding::Result::NotBindable, std::nullopt};
  if (isPadButton(key) != isPadButton(physical)) return {Rebinding::Result::WrongDevice, std::nullopt};
  if (in.boundTo(key) == physical) return {Rebinding::Result::Unchanged, std::nullopt};
  if (std::optional<Key> holder = holderOf(in, physical, key)) return {Rebinding::Result::Taken, holder};
  return {Rebinding::Result::Bound, std::nullopt};
}

}  // namespace

Rebinding rebind(World& world, Key key, Key physical) {
  Rebinding r = check(world.input(), key, physical);
  if (r.result != Rebinding::Result::Bound) return r;
  world.input().bind(key, physical);
  // A key put back on itself is saved as an empty string, which applySavedBindings skips as no
  // binding.
  world.prefs().setString(prefsKey(key), physical == key ? std::string() : std::string(keyInfo(physical).name));
  return r;
}

void resetBindings(World& world) {
  world.input().resetBindings();
  for (const Bindable& b : kBindable) {
    // The dereference relies on every name in kBindable being one that keyByName knows; a misspelt
    // row in the table would break this.
    const std::string entry = prefsKey(*keyByName(b.key));
    // Entries are emptied, not erased, and only where they hold something, so a store without
    // bindings gets no new entries.
    if (world.prefs().hasKey(entry) && !world.prefs().getString(entry).empty()) world.prefs().setString(entry, "");
  }
}

void applySavedBindings(World& world) {
  Input& in = world.input();
  // Back to the defaults first, so that the checks below don't run against bindings left from
  // before the call.
  in.resetBindings();
  struct Saved {
    Key key, physical;
    std::string entry, value;
  };
  std::vector<Saved> pending;
  for (const Bindable& b : kBindable) {
    const Key key = *keyByName(b.key);
    const std::string entry = prefsKey(key);
    const std::string value = world.prefs().getString(entry);
    if (value.empty()) continue;
    const std::optional<Key> physical = keyByName(value);
    if (!physical) {
      world.log().warn("keys: saved " + entry + " names no key (\"" + value + "\"); " + std::string(b.key) + " works itself");
      continue;
    }
    pending.push_back({key, *physical, entry, value});
  }
  // A key can be taken by one that is bound away later in the list ("Key_w" = "s", "Key_s" = "i"):
  // round again while a round binds something.
  for (bool progress = true; progress && !pending.empty();) {
    // With "Key_w" = "s" and "Key_s" = "i", the first round finds s taken and keeps w pending,
    // then binds s to i; the second round finds s free and binds w. Each further round needs an
    // entry erased in the one before, so the loop ends.
    progress = false;
    for (auto it = pending.begin(); it != pending.end();) {
      const Rebinding r = check(in, it->key, it->physical);
      if (r.result == Rebinding::Result::Taken) {
        ++it;
        continue;
      }
      if (r.result == Rebinding::Result::WrongDevice)
        world.log().warn("keys: saved " + it->entry + " = \"" + it->value + "\" is a key of the other device; left out");
      else if (r.result == Rebinding::Result::Bound)
        in.bind(it->key, it->physical);
      progress = true;
      // An entry that is settled leaves the list whether it was bound, unchanged or refused; only
      // Taken ones wait for another round.
      it = pending.erase(it);
    }
  }
  for (const Saved& s : pending)
    world.log().warn("keys: saved " + s.entry + " = \"" + s.value + "\" works another key already; left out");
}

// Walks the card's tree: a child with a "What" text is a row, and one without is taken for a
// container and searched in turn. The row is recognised by that text, so a row whose text is in
// neither table keeps what it shows.
void refreshKeysCard(World& world, GameObject& card) {
  for (GameObject* child : card.children()) {
    GameObject* what = child->findChild("What");
    Text* whatText = what ? what->getComponent<Text>() : nullptr;
    if (!whatText) {
      refreshKeysCard(world, *child);
      continue;
    }
    const std::optional<CardRow> row = rowFor(whatText->text, {&world.input(), true, &world});
    if (!row) continue;
    if (GameObject* k = child->findChild("Keyboard"))
      if (Text* t = k->getComponent<Text>()) t->text = row->keyboard;
    if (GameObject* p = child->findChild("Pad"))
      if (Text* t = p->getComponent<Text>()) t->text = row->pad;
  }
}

}  // namespace rh::keys
