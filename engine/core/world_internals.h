// SPDX-License-Identifier: MIT
// Engine-side access to the lifecycle machinery of objects and components.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/source_spot.h"

namespace rh {

class World;
class GameObject;
class Component;

struct WorldInternals {
  // Wake and enable every component of `root`'s subtree that is active in the hierarchy and has
  // not yet been; queue their starts. Objects are visited parent first, components in order.
  static void activateTree(GameObject& root);
  // Disable every enabled component of the subtree (it has just left the active hierarchy) and
  // stop its routines.
  static void deactivateTree(GameObject& root);
  // Recompute the cached activeInHierarchy flags of a subtree.
  static void refreshActive(GameObject& root);
  // Activation is held while a scene or template is being built, so that every object of it
  // exists, with its fields set, before the first wake.
  static void holdActivation(World& w, bool hold);
  static bool activationHeld(const World& w);
  // The world itself is being destroyed: what its objects let go of goes with it anyway.
  static bool ending(const World& w);
  // End of frame: disable, notify and delete what was destroyed.
  static void flushDestroyed(World& w);
  // Tear down and delete a root at once (scene replacement).
  static void destroyNow(World& w, GameObject& root);
  static void wakeComponent(Component& c);
  // Physics callbacks, for the physics system.
  static void triggerEnter(Component& c, class Collider& other);
  static void triggerExit(Component& c, class Collider& other);
  static void collisionEnter(Component& c, const struct Collision& other);
  static void collisionExit(Component& c, const struct Collision& other);
  static void tearDown(World& w, std::vector<Component*>& comps);
  static void unlinkAndDelete(World& w, GameObject& root);
  // The update phase lists: a component joins those its type may implement when it starts, in
  // creation order among the rest (one that never starts, on an object never active, costs the
  // phases nothing); a leaving one leaves a hole that compactPhases closes (never during a phase).
  static void enterPhases(World& w, std::vector<Component*>& started);
  static void leavePhases(World& w, Component& c);
  static void compactPhases(World& w);
  // Drops from a phase list the components found not to implement it.
  static void dropUnusedPhase(World& w, Component& c, uint8_t phase);
  // Room for this many more components and children on an object, for a builder that knows how many
  // are coming: one block each rather than one per doubling.
  static void reserve(GameObject& o, size_t components, size_t children);
  // Where a reference field of a component came from ("\"Canvas/Timer\" at scenes/hud.json:12"), so
  // that a missing reference can be reported with the path the scene gave it.
  // Objects whose own transform changed (Transform::touch) since the last call, each once and only
  // the topmost of them, into `top`: whatever sits below one of them moved with it and is left out.
  // An object deleted meanwhile is not among them.
  static void takeMoved(World& w, std::vector<GameObject*>& top);
  static void noteMoved(GameObject& o);
  static void forgetMoved(GameObject& o);
  // A count that rises whenever an object of `w` changes parent, for caches of who is under whom.
  static uint64_t parentChanges(const World& w);
  static void noteReference(World& w, const Component& c, std::string field, std::string path, SourceSpot spot);
  static class Scheduler& scheduler(World& w);
  static class SceneLoader& loader(World& w);
};

}  // namespace rh
