// SPDX-License-Identifier: MIT
#include "game/truck_transport/instenciat.h"

#include "platform/world.h"

namespace rh {

void instenciat::start() {
  if (env.empty()) return;
  // A missing template is reported in the log by the world, with its name.
  copy_ = world().instantiateTemplate(env, transform().position(), transform().rotation());
}

}  // namespace rh

using rh::instenciat;
RH_COMPONENT(instenciat) { t.field("env", &instenciat::env); }
