// SPDX-License-Identifier: MIT
#include "game/shell/emoji_change.h"

#include <random>

#include "platform/log.h"

namespace rh {

// Puts a random picture on the effect's material and plays a random sound each time the component
// is enabled.
void EmojiChange::onEnable() {
  // Empty lists are a scene mistake: say so instead of picking from nothing.
  if (emojis.empty() || clips.empty()) {
    log().error("EmojiChange on \"" + gameObject().path() + "\": emojis and clips need at least one entry each");
    return;
  }
  // Static, so all instances draw from one generator that is seeded once, at first use.
  static std::minstd_rand random{std::random_device{}()};
  // The upper bound is inclusive, hence n - 1. n must not be 0, which the check for empty lists
  // guarantees.
  auto pick = [](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  if (emojiParticle) emojiParticle->mainTexture = emojis[pick(emojis.size())];
  if (AudioSource* fx = effectFx.get()) fx->PlayOneShot(clips[pick(clips.size())]);
}

}  // namespace rh

using rh::EmojiChange;
RH_COMPONENT(EmojiChange) {
  t.field("emojis", &EmojiChange::emojis);
  t.field("emojiParticle", &EmojiChange::emojiParticle);
  t.field("clips", &EmojiChange::clips);
  t.field("effectFx", &EmojiChange::effectFx);
}
