// SPDX-License-Identifier: MIT
#include "game/offroad/attatch_trailer.h"

#include <charconv>

#include "game/offroad/game_manager_offroad.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

namespace {
// Null when the manager or its panel is absent; callers then go on without a fade.
GameObject* fadePanel() {
  GameManagerOffroad* gm = GameManagerOffroad::instance.get();
  return gm ? gm->FadePannel.get() : nullptr;
}
}  // namespace

// The whole name must parse: "2" gives 2, while "2a" stops before the end and gives -1. An empty
// name or one too large for an int sets an error code, and "-3" parses but fails the sign check,
// so these give -1 as well.
int AttatchTrailer::connectorNumber(const std::string& name) {
  int n = -1;
  const char* end = name.data() + name.size();
  auto [p, ec] = std::from_chars(name.data(), end, n);
  return ec == std::errc() && p == end && n >= 0 ? n : -1;
}

void AttatchTrailer::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Connector")) return;
  // Held before anything else changes, so the truck does not roll while the trailers are
  // exchanged.
  if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->setKinematic(true);
  if (GameObject* standing = other.gameObject().parent()) standing->setActive(false);
  int n = connectorNumber(other.gameObject().name());
  if (GameObject* fade = fadePanel()) fade->setActive(true);
  // The number must be 0 to 2 and also have an entry: with two templates, connector "2" takes the
  // warning branch.
  if (n >= 0 && n <= 2 && static_cast<size_t>(n) < trailers.size()) {
    TrailerAttatch(n);
  } else {
    // No trailer of that number: the truck is not left held behind the fade, it drives on alone.
    log().warn("AttatchTrailer: connector \"" + other.gameObject().name() + "\" names no trailer of \"" +
               gameObject().path() + "\"");
    invoke("EnableTruck", 1);
  }
}

void AttatchTrailer::TrailerAttatch(int n) {
  // The bounds are checked again because this method is public and registered by name, so a call
  // need not come through the trigger.
  if (n < 0 || static_cast<size_t>(n) >= trailers.size()) return;
  if (auto* car = gameObject().getComponent<CarController>()) car->setEnabled(false);
  GameObject* trailer = world().instantiateTemplate(trailers[static_cast<size_t>(n)], transform().position(),
                                                    Quat::identity());
  current = trailer;
  if (trailer) {
    trailer->setParent(&gameObject(), true);
    // The local pose replaces the one kept by setParent. It is set before the joint is connected,
    // so the trailer is already in its hitched place when the truck's body is joined to it.
    trailer->transform().setLocalPosition({0, -1.1f, zpos});
    trailer->transform().setLocalRotation(Quat::identity());
    if (auto* joint = trailer->getComponentInChildren<CharacterJoint>(true))
      joint->connect(gameObject().getComponent<Rigidbody>());
  }
  // Booked even when no trailer was created, since otherwise the truck would stay held behind the
  // fade.
  invoke("EnableTruck", 1);
}

// The truck is switched off and on while its body is still kinematic; then the body is freed, the
// fade lifted and the controller enabled last.
void AttatchTrailer::EnableTruck() {
  gameObject().setActive(false);
  gameObject().setActive(true);
  if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->setKinematic(false);
  if (GameObject* fade = fadePanel()) fade->setActive(false);
  if (auto* car = gameObject().getComponent<CarController>()) car->setEnabled(true);
}

}  // namespace rh

using rh::AttatchTrailer;
RH_COMPONENT(AttatchTrailer) {
  t.field("trailers", &AttatchTrailer::trailers);
  t.field("current", &AttatchTrailer::current);
  t.field("zpos", &AttatchTrailer::zpos);
  t.method("TrailerAttatch", &AttatchTrailer::TrailerAttatch);
  t.method("EnableTruck", &AttatchTrailer::EnableTruck);
}
