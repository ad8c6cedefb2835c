// SPDX-License-Identifier: MIT
// The world: object storage, the component lifecycle and the frame loop.
#include "platform/world.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/scene_loader.h"
#include "engine/core/scheduler.h"
#include "engine/core/system.h"
#include "engine/core/world_internals.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/asset_library.h"
#include "platform/audio_listener.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render_settings.h"
#include "platform/tweens.h"
#include "platform/vehicle_types.h"

namespace rh {

// Builds a world out of its services and systems, owns its objects, and drives every frame through
// step. One vector owns the objects, while the root and child lists hold plain pointers to them.
// Waking a component puts it on the start queue; step calls its start, merges it into the
// per-phase lists and walks those lists between the phases of the systems. Destroy requests only
// mark and queue: the end of the frame runs the closing callbacks and then deletes. Component
// callbacks go through guarded.
std::vector<SystemFactory>& systemFactories() {
  static std::vector<SystemFactory> f;
  return f;
}

// A reference field set from a scene file.
struct ReferenceSource {
  std::string field;
  std::string path;
  SourceSpot spot;
};

// The members are built while services_ is still null, so none of their constructors may reach
// another service through the world's accessors. Prefs is handed the log directly.
struct World::Services {
  explicit Services(World& w) : prefs(w.log()), scheduler(w), device(w), assets(w), loader(w) {}
  Prefs prefs;
  Scheduler scheduler;
  Tweens tweens;
  Device device;
  Input input;
  AssetLibrary assets;
  RenderSettings renderSettings;
  AudioListener audioListener;
  VehicleSettings vehicleSettings;
  SceneLoader loader;
  double fixedAccumulator = 0;
  // Reference fields set from scene files: component -> (field, the path it was given, where).
  std::unordered_map<const Component*, std::vector<ReferenceSource>> referenceSources;
  // Missing-reference messages already written: each is written once, not every frame.
  std::unordered_set<std::string> reportedMissing;
};

// The key is the component's address, so tearDown must erase the entry before the memory can be
// reused by another component.
void WorldInternals::noteReference(World& w, const Component& c, std::string field, std::string path, SourceSpot spot) {
  w.services_->referenceSources[&c].push_back({std::move(field), std::move(path), std::move(spot)});
}

namespace {

// The reference fields of `c` that lead nowhere now, with the path each was given in its scene.
std::string emptyReferences(const Component& c,
                            const std::unordered_map<const Component*, std::vector<ReferenceSource>>& sources) {
  // Matches by exact text, so an array element finds its source only if it was noted in the same
  // form, such as "targets[2]".
  auto sourceOf = [&](const std::string& field) -> std::string {
    auto it = sources.find(&c);
    if (it != sources.end())
      for (const ReferenceSource& r : it->second)
        if (r.field == field) return "set to \"" + r.path + "\" at " + r.spot.str() + ", that object is gone";
    return "not set in the scene";
  };
  std::string out;
  auto note = [&](const std::string& field) {
    out += (out.empty() ? "" : ", ") + ("field " + field + " (" + sourceOf(field) + ")");
  };
  for (const FieldInfo& f : c.type().fields) {
    void* addr = f.address(const_cast<Component*>(&c));
    if (f.type.kind == FieldKind::Object || f.type.kind == FieldKind::Component) {
      if (!f.type.getRef(addr)) note(f.name);
    } else if (f.type.kind == FieldKind::Array && f.type.element &&
               (f.type.element->kind == FieldKind::Object || f.type.element->kind == FieldKind::Component)) {
      for (size_t k = 0; k < f.type.size(addr); ++k)
        if (!f.type.element->getRef(f.type.at(addr, k))) note(f.name + "[" + std::to_string(k) + "]");
    }
  }
  return out;
}

}  // namespace

Scheduler& WorldInternals::scheduler(World& w) { return w.services_->scheduler; }
SceneLoader& WorldInternals::loader(World& w) { return w.services_->loader; }
Scheduler& schedulerOf(World& w) { return WorldInternals::scheduler(w); }
SceneLoader& loaderOf(World& w) { return WorldInternals::loader(w); }

// Services are built before any factory runs, because a factory receives this world and may use
// them. The factory list is copied, so sorting leaves the shared one in registration order. The
// stable sort keeps ties in that order too: A, B, C with orders 10, 0, 10 are made as B, A, C.
World::World(WorldOptions options) : options_(std::move(options)) {
  if (options_.contentDir.empty()) options_.contentDir = std::string(RH_SOURCE_DIR) + "/content";
  log_.setQuiet(options_.quietLog);
  services_ = std::make_unique<Services>(*this);
  services_->tweens.setErrorSink([this](const std::string& e) { log_.error(e); });
  // Without a data folder (tests, tools) saves live in memory for the run.
  if (!options_.dataDir.empty()) services_->prefs.open(options_.dataDir);
  std::vector<SystemFactory> factories = systemFactories();
  std::stable_sort(factories.begin(), factories.end(), [](auto& a, auto& b) { return a.order < b.order; });
  for (auto& f : factories) systems_.push_back(f.make(*this));
}

// The loop over the roots ends because destroyNow unlinks the root it is given. A root created by
// an onDestroy on the way is taken down by a later turn.
World::~World() {
  // The ads SDK stops first, so no event of its thread reaches components being torn down.
  ads_.reset();
  // Tear down every object as a scene unload would, so components release what they hold, then
  // the subsystems they used.
  ending_ = true;
  while (!roots_.empty()) WorldInternals::destroyNow(*this, *roots_.back());
  // This has to follow the loop, since tearDown stops and cancels each component's work through
  // the scheduler. The systems go next, while the services still exist.
  services_->scheduler.clear();
  systems_.clear();
}

Prefs& World::prefs() { return services_->prefs; }
namespace {
// What a world without an analytics service has: nowhere to save, every event dropped.
class NoAnalytics final : public Analytics {
 public:
  // Answers at once, before returning, so a caller waiting for the result is not left hanging.
  void checkDependencies(std::function<void(bool ok)> done) override {
    if (done) done(false);
  }
  void setCollectionEnabled(bool) override {}
  void logEvent(std::string_view) override {}
  std::vector<Event> events() const override { return {}; }
  void printEvents(std::ostream&) const override {}
  size_t pendingCount() const override { return 0; }
};
}  // namespace

// Callers need no null check: without a service they get a shared stand-by object, which holds no
// state and can therefore serve several worlds.
Analytics& World::analytics() {
  static NoAnalytics none;
  return analytics_ ? *analytics_ : none;
}
Tweens& World::tweens() { return services_->tweens; }
Device& World::device() { return services_->device; }
Input& World::input() { return services_->input; }
AssetLibrary& World::assets() { return services_->assets; }
RenderSettings& World::renderSettings() { return services_->renderSettings; }
VehicleSettings& World::vehicleSettings() { return services_->vehicleSettings; }
AudioListener& World::audioListener() { return services_->audioListener; }

// Ordinary exceptions are logged every time. A MissingReference is logged once per full message,
// and that message includes the list of empty fields, so the same callback failing later with a
// different field empty is reported again. A null component is named "engine".
void World::reportFailure(const char* where, const Component* c, const std::exception& e) {
  std::string who = c ? c->type().name + " on \"" + c->gameObject().path() + "\"" : std::string("engine");
  std::string message = std::string(where) + " of " + who + ": " + e.what();
  if (!dynamic_cast<const MissingReference*>(&e)) {
    log_.error(message);
    return;
  }
  // A scene that lacks an object fails the same way every frame: say once which field it is.
  if (c) {
    std::string empty = emptyReferences(*c, services_->referenceSources);
    if (!empty.empty()) message += "; empty references: " + empty;
  }
  auto& reported = services_->reportedMissing;
  if (reported.size() > 4096) reported.clear();  // bounded; a long session may say one again
  if (reported.insert(message).second) log_.error(message + " (reported once)");
}

// ---- objects ------------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  // Read before the push, so it equals the slot the object is about to take: with five objects
  // stored, the new one gets 5. unlinkAndDelete relies on this index to find the slot without a
  // search.
  raw->storageIndex_ = storage_.size();
  storage_.push_back(std::move(obj));
  raw->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(raw);
  // Only the cached flag is set here; no component is woken until activateTree runs over the
  // object.
  raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  return raw;
}

GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
  return loaderOf(*this).copy(original, parent, nullptr, nullptr);
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  return loaderOf(*this).copy(original, parent, &position, &rotation);
}

GameObject* World::instantiateTemplate(std::string_view path, GameObject* parent) {
  return loaderOf(*this).instantiateTemplate(path, parent, nullptr, nullptr);
}

GameObject* World::instantiateTemplate(std::string_view path, Vec3 position, Quat rotation, GameObject* parent) {
  return loaderOf(*this).instantiateTemplate(path, parent, &position, &rotation);
}

bool World::templateExists(std::string_view path) const { return services_->loader.templateExists(path); }

// The whole subtree is marked at once, so lookups, starts and phases skip it for the rest of the
// frame, but only the top object is queued. An object already marked returns early and so is not
// queued twice. A child destroyed before its parent leaves both in the queue, which flushDestroyed
// sorts out.
void World::destroy(GameObject* object) {
  if (!object || object->destroyRequested_) return;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyRequested_ = true;
    for (GameObject* c : o->children_) stack.push_back(c);
  }
  destroyQueue_.push_back(object);
}

void World::destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyComponentQueue_.push_back(component);
}

// Keeps a handle rather than a pointer because the object may go earlier by another way; destroy
// ignores a null one. Called at time 12 with 3 seconds, it is due in the first frame whose time
// reaches 15.
void World::destroyAfter(GameObject* object, float seconds) {
  if (object) timedDestroys_.push_back({Handle<GameObject>(object), time_.time() + seconds});
}

// The mark goes on the top of the tree, so any object in it may be passed and the whole tree is
// kept.
void World::keepAcrossLoads(GameObject* root) {
  if (root) root->root()->keptAcrossLoads_ = true;
}

// For "Canvas/Timer" the root must be named "Canvas" and findChild gets "Timer". Roots may share a
// name: when one has no such child, or the child fails the active test, the search goes on to the
// next.
static GameObject* findIn(const std::vector<GameObject*>& roots, std::string_view path, bool activeOnly) {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots) {
    if (r->name() != first || r->destroyRequested()) continue;
    GameObject* o = slash == std::string_view::npos ? r : r->findChild(path.substr(slash + 1));
    if (o && (!activeOnly || o->activeInHierarchy())) return o;
  }
  return nullptr;
}

GameObject* World::find(std::string_view path) const { return findIn(roots_, path, true); }
GameObject* World::findAny(std::string_view path) const { return findIn(roots_, path, false); }

// Roots and children are pushed in reverse so that they pop in their listed order: root A with
// children A1 and A2, then root B, gives A, A1, A2, B. An inactive object ends the search below
// it, as nothing under it can be active in the hierarchy.
std::vector<GameObject*> World::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy() || o->destroyRequested()) continue;
    if (o->compareTag(tag)) out.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void WorldInternals::holdActivation(World& w, bool hold) { w.activationHold_ += hold ? 1 : -1; }
// The hold is a count, so builds may nest: activation stays held until each hold has been matched
// by a release.
bool WorldInternals::activationHeld(const World& w) { return w.activationHold_ > 0; }
bool WorldInternals::ending(const World& w) { return w.ending_; }

// A parent is always handled before its children, which read its fresh flag. The flag of the
// parent above `root` must already be right.
void WorldInternals::refreshActive(GameObject& root) {
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    for (GameObject* c : o->children_) stack.push_back(c);
  }
}

// awake runs once in a component's life, even when it is disabled. Each flag is set before its
// callback, so a callback that leads back here does not repeat it, and the conditions are tested
// after awake because awake may disable or destroy the component.
void WorldInternals::wakeComponent(Component& c) {
  World& w = c.world();
  if (!c.awoken_) {
    c.awoken_ = true;
    w.guarded("awake", &c, [&] { c.awake(); });
  }
  if (c.enabled_ && !c.enableCalled_ && c.gameObject_->activeInHierarchy_ && !c.destroyRequested()) {
    c.enableCalled_ = true;
    w.guarded("onEnable", &c, [&] { c.onEnable(); });
  }
  // The hierarchy is not tested here; step does that when it takes the queue. startQueued_ keeps a
  // component from being queued twice.
  if (c.enabled_ && !c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    w.startQueue_.push_back(&c);
  }
}

// Lists parents before children. Callers collect the subtree first and then act on it, so
// callbacks may change child lists without disturbing the walk.
static void preorder(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (GameObject* c : root.children()) preorder(*c, out);
}

void WorldInternals::activateTree(GameObject& root) {
  std::vector<GameObject*> objects;
  preorder(root, objects);
  for (GameObject* o : objects) {
    // Earlier callbacks of this pass may have switched objects off or destroyed them.
    if (!o->activeInHierarchy_ || o->destroyRequested_) continue;
    // Pointers are copied first because a callback may add a component and so reallocate the
    // vector being walked. Those added during the pass are not visited by it.
    std::vector<Component*> comps;
    for (auto& c : o->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (!o->activeInHierarchy_) break;
      if (!c->destroyRequested_) wakeComponent(*c);
    }
  }
}

// The cached flags must have been refreshed first, since they decide which objects are skipped.
// Routines stop even for components whose onEnable never ran, while cancel is left to tearDown.
// Clearing enableCalled_ before onDisable keeps the two callbacks paired.
void WorldInternals::deactivateTree(GameObject& root) {
  std::vector<GameObject*> objects;
  preorder(root, objects);
  World& w = root.world();
  for (GameObject* o : objects) {
    if (o->activeInHierarchy_) continue;  // reactivated meanwhile
    for (auto& c : o->components_) {
      schedulerOf(w).stop(*c);
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        w.guarded("onDisable", c.get(), [&] { c->onDisable(); });
      }
    }
  }
}

// Calls onDisable and onDestroy of what is about to be deleted, and forgets its scheduled work.
void WorldInternals::tearDown(World& w, std::vector<Component*>& comps) {
  Scheduler& s = schedulerOf(w);
  // Two passes, so every component of the group has been disabled before the first onDestroy runs.
  // Scheduled work and tweens are dropped before the callbacks. A component that never woke gets
  // no onDestroy.
  for (Component* c : comps) {
    w.services_->referenceSources.erase(c);
    s.stop(*c);
    s.cancel(*c);
    w.tweens().cancel(c);
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      w.guarded("onDisable", c, [&] { c->onDisable(); });
    }
  }
  for (Component* c : comps)
    if (c->awoken_) w.guarded("onDestroy", c, [&] { c->onDestroy(); });
}

// Runs no component callbacks of its own, so tearDown must have been called for the subtree
// before. Every list that holds a plain pointer is cleared of it before the storage lets go.
void WorldInternals::unlinkAndDelete(World& w, GameObject& root) {
  auto& list = root.parent() ? const_cast<std::vector<GameObject*>&>(root.parent()->children()) : w.roots_;
  // From the back: tearing a whole world down takes its last root each time.
  if (auto it = std::find(list.rbegin(), list.rend(), &root); it != list.rend()) list.erase(std::next(it).base());
  std::vector<GameObject*> objects;
  preorder(root, objects);
  std::vector<const Component*> dead;
  for (GameObject* o : objects) {
    w.tweens().cancel(o);
    for (auto& c : o->components_) dead.push_back(c.get());
  }
  bool queued = false;
  for (const Component* c : dead) {
    leavePhases(w, *const_cast<Component*>(c));
    // The start queue is filtered only if one of the dead is waiting in it; sorting the dead then
    // allows a binary search for each queued entry.
    queued = queued || c->startQueued_;
  }
  if (queued) {
    std::sort(dead.begin(), dead.end());
    std::erase_if(w.startQueue_, [&](Component* c) { return std::binary_search(dead.begin(), dead.end(), c); });
  }
  w.liveComponents_ -= dead.size();
  // Delete children before parents; each leaves its storage slot by swapping with the last.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    // The index is read afresh for each object, because an earlier swap may have moved it.
    // Deleting slot 1 of 5 moves the object of slot 4 into slot 1, records 1 as its index and pops
    // the end, which deletes the object.
    size_t i = (*it)->storageIndex_;
    std::swap(w.storage_[i], w.storage_.back());
    w.storage_[i]->storageIndex_ = i;
    w.storage_.pop_back();
  }
}

void WorldInternals::destroyNow(World& w, GameObject& root) {
  std::vector<GameObject*> objects;
  preorder(root, objects);
  std::vector<Component*> comps;
  for (GameObject* o : objects) {
    // Marked before the callbacks, so a destroy call on one of these objects returns early instead
    // of queueing a pointer that is about to be deleted.
    o->destroyRequested_ = true;
    for (auto& c : o->components_) comps.push_back(c.get());
  }
  tearDown(w, comps);
  unlinkAndDelete(w, root);
}

void WorldInternals::enterPhases(World& w, std::vector<Component*>& started) {
  if (started.empty()) return;
  // Holes must be closed first, since the comparison and the renumbering below dereference every
  // entry.
  compactPhases(w);
  auto bySerial = [](const Component* a, const Component* b) { return a->serial_ < b->serial_; };
  std::sort(started.begin(), started.end(), bySerial);
  // What each one's type is known not to do, looked up once.
  std::vector<uint8_t>& unused = w.startedUnused_;
  // This buffer is kept between calls to reuse its memory. Its entries match `started` by index,
  // so it is filled only after the sort.
  unused.resize(started.size());
  for (size_t i = 0; i < started.size(); ++i) {
    auto known = w.unusedPhasesByType_.find(started[i]->type_);
    unused[i] = known == w.unusedPhasesByType_.end() ? 0 : known->second;
  }
  for (uint8_t p = 0; p < Component::kPhaseCount; ++p) {
    std::vector<Component*>& list = w.phaseLists_[p];
    // Marks where the old entries end and the new ones begin; both parts are sorted by serial. Old
    // serials 1, 2, 9 joined by 5 and 12 give 1, 2, 9, 5, 12, and as 5 is below 9 the merge yields
    // 1, 2, 5, 9, 12.
    const size_t before = list.size();
    for (size_t i = 0; i < started.size(); ++i) {
      Component* c = started[i];
      // SIZE_MAX means the component is not in this list. Bit p of the mask leaves out phase p, so
      // a mask of 4 skips phase 2 only.
      if (c->phaseSlot_[p] != SIZE_MAX || c->destroyRequested() || (unused[i] & (1u << p))) continue;
      list.push_back(c);
    }
    if (list.size() == before) continue;
    // Mostly the newest components: then they simply follow the rest.
    if (before > 0 && list[before]->serial_ < list[before - 1]->serial_)
      std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(before), list.end(), bySerial);
    for (size_t i = 0; i < list.size(); ++i) list[i]->phaseSlot_[p] = i;
  }
}

// Leaves a null instead of erasing, so the slots of the others stay right. When B leaves A, B, C,
// the list is A, null, C and C keeps slot 2 until compactPhases moves it to 1.
void WorldInternals::leavePhases(World& w, Component& c) {
  for (uint8_t p = 0; p < Component::kPhaseCount; ++p) {
    size_t& slot = c.phaseSlot_[p];
    if (slot == SIZE_MAX) continue;
    w.phaseLists_[p][slot] = nullptr;
    ++w.phaseHoles_[p];
    slot = SIZE_MAX;
  }
}

// The finding is stored per type, so components of that type that start later never join the list.
// Those already in it leave one by one after their own call. This runs while the list is being
// walked, hence the hole.
void WorldInternals::dropUnusedPhase(World& w, Component& c, uint8_t phase) {
  w.unusedPhasesByType_[c.type_] |= static_cast<uint8_t>(1u << phase);
  size_t& slot = c.phaseSlot_[phase];
  if (slot == SIZE_MAX) return;
  w.phaseLists_[phase][slot] = nullptr;
  ++w.phaseHoles_[phase];
  slot = SIZE_MAX;
}

// Moves entries forward in place, which keeps their order, and gives each its new slot.
void WorldInternals::compactPhases(World& w) {
  for (uint8_t p = 0; p < Component::kPhaseCount; ++p) {
    if (!w.phaseHoles_[p]) continue;
    std::vector<Component*>& list = w.phaseLists_[p];
    size_t out = 0;
    for (Component* c : list)
      if (c) {
        c->phaseSlot_[p] = out;
        list[out++] = c;
      }
    list.resize(out);
    w.phaseHoles_[p] = 0;
  }
}

void WorldInternals::flushDestroyed(World& w) {
  // Destroyed components of objects that stay.
  while (!w.destroyComponentQueue_.empty()) {
    // Taking the queue out lets callbacks queue more while this batch is walked; the loop then
    // picks those up.
    std::vector<Component*> batch = std::exchange(w.destroyComponentQueue_, {});
    // The object pass below takes these components along. Handling them here as well would run
    // their onDestroy twice.
    std::erase_if(batch, [](Component* c) { return c->gameObject().destroyRequested(); });
    tearDown(w, batch);
    for (Component* c : batch) {
      leavePhases(w, *c);
      if (c->startQueued_) std::erase(w.startQueue_, c);
      --w.liveComponents_;
      auto& list = c->gameObject_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
    }
  }
  // Destroyed objects with their subtrees. onDestroy may destroy more: loop until none are left.
  while (!w.destroyQueue_.empty()) {
    std::vector<GameObject*> batch = std::exchange(w.destroyQueue_, {});
    // Skip objects whose ancestor is also queued: the ancestor takes them along.
    const std::unordered_set<const GameObject*> queued(batch.begin(), batch.end());
    // With "Canvas" and "Canvas/Timer" both queued, only "Canvas" stays; otherwise the timer would
    // be torn down and deleted twice.
    std::erase_if(batch, [&](GameObject* o) {
      for (GameObject* p = o->parent(); p; p = p->parent())
        if (queued.count(p)) return true;
      return false;
    });
    for (GameObject* root : batch) {
      std::vector<GameObject*> objects;
      preorder(*root, objects);
      std::vector<Component*> comps;
      for (GameObject* o : objects)
        for (auto& c : o->components_) comps.push_back(c.get());
      tearDown(w, comps);
    }
    // Deletion waits until the whole batch is torn down, so a callback under one root can still
    // reach objects under another.
    for (GameObject* root : batch) unlinkAndDelete(w, *root);
  }
}

// ---- frame --------------------------------------------------------------------------------------

void World::step(float realDt) {
  time_.beginFrame(realDt);
  Services& s = *services_;
  s.tweens.setFrame(time_.frameCount());

  // A save store that could not be written is tried again now and then.
  s.prefs.retryIfFailing();
  // Link openers that have ended are reaped (and a failed one said) whoever runs the frames.
  device().collectLinkOpeners();

  // Work posted from other threads since the last frame.
  executor_.runPending([this](const std::exception& e) { log_.error(std::string("executor: ") + e.what()); });

  auto runStarts = [this] {
    // Collects over all batches: a start may wake further components, and those start in the same
    // frame too.
    std::vector<Component*> started;
    while (!startQueue_.empty()) {
      std::vector<Component*> batch = std::exchange(startQueue_, {});
      for (Component* c : batch) {
        // Cleared before the test, so a component dropped here for being disabled or inactive can
        // be queued again by a later wake.
        c->startQueued_ = false;
        if (c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_ || c->destroyRequested()) continue;
        c->started_ = true;
        started.push_back(c);
        guarded("start", c, [&] { c->start(); });
      }
    }
    // Those that started join the phase lists together (one destroyed meanwhile stays out).
    WorldInternals::enterPhases(*this, started);
  };
  auto each = [this](const char* what, uint8_t phase, auto&& call) {
    WorldInternals::compactPhases(*this);
    std::vector<Component*>& list = phaseLists_[phase];
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
      Component* c = list[i];
      // Tested for each component at its turn, since an earlier callback of the same phase may
      // have disabled, deactivated or destroyed it. Null entries are holes left during the walk.
      if (!c || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_ || c->destroyRequested()) continue;
      guarded(what, c, [&] { call(c); });
      if (c->unusedPhases_ & (1u << phase)) WorldInternals::dropUnusedPhase(*this, *c, phase);
    }
  };

  // Gives components woken since the last frame their start before their first fixedUpdate. The
  // second run, after the input phase, does the same for update; one woken during update waits for
  // the next frame.
  runStarts();

  // Physics at a fixed rate in scaled time.
  s.fixedAccumulator += time_.deltaTime();
  int steps = 0;
  // With 2.5 steps' worth of time gathered, two steps run and half a step is carried over. The
  // small tolerance keeps a rounding error from putting off a step that is due.
  while (s.fixedAccumulator + 1e-9 >= Time::kFixedStep && steps < 24) {
    s.fixedAccumulator -= Time::kFixedStep;
    ++steps;
    each("fixedUpdate", Component::kFixedPhase, [](Component* c) { c->fixedUpdate(); });
    for (auto& sys : systems_) sys->fixedPhase(Time::kFixedStep);
  }
  // At the limit the remaining time is dropped, so a long stall does not make the following frames
  // catch up.
  if (steps == 24) s.fixedAccumulator = 0;

  for (auto& sys : systems_) sys->inputPhase();
  runStarts();
  each("update", Component::kUpdatePhase, [](Component* c) { c->update(); });
  s.scheduler.runDueCalls(time_.time());
  s.scheduler.resumeRoutines();
  s.tweens.advance(time_.deltaTime(), time_.frameCount());
  for (auto& sys : systems_) sys->animatePhase();
  // Comes after routines, tweens and animatePhase, so lateUpdate sees what they changed in this
  // frame.
  each("lateUpdate", Component::kLatePhase, [](Component* c) { c->lateUpdate(); });
  for (auto& sys : systems_) sys->presentPhase();
  s.input.endFrame();

  // End of frame: timed and requested destruction, then a due scene replacement.
  for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
    if (it->at <= time_.time() + 1e-6) {
      // This only queues the object; the flush below deletes it in this same frame.
      destroy(it->object.get());
      it = timedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  WorldInternals::flushDestroyed(*this);
  // Follows the flush so that a scene replacement, which deletes roots at once, does not leave
  // pointers to them in the destroy queue.
  if (!scenes_.endOfFrame()) requestQuit(1);
}

}  // namespace rh
