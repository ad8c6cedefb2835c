// SPDX-License-Identifier: MIT
// A burst of one random emoji with one random sound, each time the effect is switched on.
#pragma once

#include <memory>
#include <vector>

#include "platform/assets.h"
#include "platform/audio_source.h"
#include "platform/component.h"

namespace rh {

class EmojiChange : public Component {
 public:
  std::vector<std::shared_ptr<Texture>> emojis;
  std::shared_ptr<Material> emojiParticle;
  std::vector<std::shared_ptr<AudioClip>> clips;
  Handle<AudioSource> effectFx;

 protected:
  void onEnable() override;
};

}  // namespace rh
