// SPDX-License-Identifier: MIT
#include "game/controls/checkpoint.h"

#include "platform/audio_source.h"
#include "platform/object.h"

namespace rh {

// Any collider counts, not only the player's: a checkpoint is a gate on the road, whoever drives it.
void checkpoint::onTriggerEnter(Collider&) {
  if (AudioSource* sound = CheckPointSound.get()) sound->Play();
  gameObject().setActive(false);
}

}  // namespace rh

using rh::checkpoint;
RH_COMPONENT(checkpoint) { t.field("CheckPointSound", &checkpoint::CheckPointSound); }
