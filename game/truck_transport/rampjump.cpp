// SPDX-License-Identifier: MIT
#include "game/truck_transport/rampjump.h"

#include <functional>
#include <random>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace rh {

namespace {
// Headless runs repeat exactly, so they draw from a fixed seed; the window draws a fresh one.
std::mt19937& generator(bool headless) {
  // Static generators carry on from one call to the next and are shared by all ramps; seeding on
  // each call would make the fixed one repeat the same pick.
  static std::mt19937 fixed(20261223u);
  static std::mt19937 fresh(std::random_device{}());
  return headless ? fixed : fresh;
}
}  // namespace

void rampjump::start() {
  if (Girl.empty()) log().warn("rampjump: nothing to show, on \"" + gameObject().path() + "\"");
}

void rampjump::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player") || Girl.empty()) return;
  // Both bounds are inclusive, so three entries give 0, 1 or 2. The empty check above must come
  // first, or the upper bound would be -1.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(Girl.size()) - 1);
  checkgirl = pick(generator(world().options().headless));
  if (GameObject* g = Girl[checkgirl].get()) g->setActive(true);
  invoke("imgfalse", kShowTime);
}

void rampjump::imgfalse() {
  // Clears the whole list and not just checkgirl, because entering again before the delay ends can
  // have shown a second object.
  for (const Handle<GameObject>& g : Girl)
    if (g) g->setActive(false);
}

}  // namespace rh

using rh::rampjump;
RH_COMPONENT(rampjump) {
  t.field("Girl", &rampjump::Girl);
  t.method("imgfalse", &rampjump::imgfalse);
}
