// SPDX-License-Identifier: MIT
// The world: every scene object, the frame loop and the engine's services. There is no global
// world; everything that needs one is handed it (components reach theirs through world()).
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/executor.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace rh {

class Prefs;
class Analytics;
class Device;
class Input;
class Tweens;
class AssetLibrary;
class RenderSettings;
class AudioListener;
class System;
class ContentCache;
struct VehicleSettings;
namespace ads {
class AdsSdk;
}

struct WorldOptions {
  std::string contentDir;     // scenes, templates, pictures, settings; empty: the source tree's
  std::string dataDir;        // the player's data folder (saves); empty: in memory only
  std::string cacheDir;       // what can be made again (linked shader programs); empty: none kept
  bool headless = true;       // no window, no sound
  bool quietLog = false;      // keep warnings off stderr (tests)
  // Parsed scene and template files kept between loads; worlds given the same cache share what
  // they read. Empty: the world keeps a cache of its own.
  std::shared_ptr<ContentCache> contentCache;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const WorldOptions& options() const { return options_; }
  const std::string& contentDir() const { return options_.contentDir; }

  // ---- objects ----
  // A new, active root object (or child of `parent`) of the current scene.
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  // A copy of `original` with its subtree and components; references inside the copied subtree
  // point at the copies. The copy wakes at once if it is active in the hierarchy.
  GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // An object made from a template file under content/templates/ ("ParkingLevels/Level4").
  // Returns nullptr, with the reason in the log, when the template is missing or broken.
  GameObject* instantiateTemplate(std::string_view path, GameObject* parent = nullptr);
  GameObject* instantiateTemplate(std::string_view path, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  bool templateExists(std::string_view path) const;

  // Deferred to the end of the frame; children and components go along.
  void destroy(GameObject* object);
  void destroy(Component* component);
  void destroyAfter(GameObject* object, float seconds);
  // Roots only: the object survives every later scene load.
  void keepAcrossLoads(GameObject* root);

  const std::vector<GameObject*>& roots() const { return roots_; }
  // By path from a root ("Canvas/Hud/Timer"). find() sees active objects only, like a player
  // would; findAny() also inactive ones.
  GameObject* find(std::string_view path) const;
  GameObject* findAny(std::string_view path) const;
  std::vector<GameObject*> findWithTag(std::string_view tag) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (GameObject* r : roots_)
      if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  size_t objectCount() const { return storage_.size(); }
  // How many components were ever added: a list of components found by searching the scene is
  // complete until this moves.
  size_t componentsMade() const { return nextSerial_; }

  // ---- frame ----
  // One frame of `realDt` seconds: starts, physics steps, input, updates, scheduled calls,
  // routines, tweens, late updates, then destruction and scene replacement.
  void step(float realDt);
  // Set when something asked the application to end (the quit operation, a broken scene file).
  bool quitRequested() const { return quit_; }
  int exitCode() const { return exitCode_; }
  void requestQuit(int code = 0) { quit_ = true; if (code) exitCode_ = code; }

  // ---- services ----
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return log_; }
  Scenes& scenes() { return scenes_; }
  MainThreadExecutor& executor() { return executor_; }
  // The ads SDK that app/ plugged in; nullptr in a world without one (tools, most tests).
  ads::AdsSdk* ads() const { return ads_.get(); }
  void setAds(std::shared_ptr<ads::AdsSdk> sdk) { ads_ = std::move(sdk); }
  Prefs& prefs();
  // The analytics service that app/ plugged in; without one, events are dropped.
  Analytics& analytics();
  void setAnalytics(std::shared_ptr<Analytics> service) { analytics_ = std::move(service); }
  Device& device();
  Input& input();
  Tweens& tweens();
  AssetLibrary& assets();
  RenderSettings& renderSettings();
  AudioListener& audioListener();
  // How this world's vehicles handle and steer (platform/vehicle_types.h).
  VehicleSettings& vehicleSettings();

  // Engine subsystems (physics, interface, audio, renderer...), found by type.
  template <class S>
  S* system() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

  // Runs `fn`, reporting an exception it throws (a missing scene reference, a bad call by name)
  // in the log with `where` instead of ending the frame.
  template <class Fn>
  void guarded(const char* where, const Component* c, Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      reportFailure(where, c, e);
    }
  }
  void reportFailure(const char* where, const Component* c, const std::exception& e);

 private:
  friend class GameObject;
  friend class Component;
  friend class Scenes;
  friend struct WorldInternals;
  struct Services;

  WorldOptions options_;
  Log log_;
  Time time_;
  Scenes scenes_{*this};
  MainThreadExecutor executor_;
  std::shared_ptr<ads::AdsSdk> ads_;  // after the executor: its thread posts there until it stops
  std::shared_ptr<Analytics> analytics_;
  std::unique_ptr<Services> services_;
  std::vector<std::unique_ptr<System>> systems_;

  // Objects whose own transform changed since the physics last looked; before storage_, which
  // takes its objects out of it as it deletes them.
  std::vector<GameObject*> moved_;
  uint64_t parentChanges_ = 0;  // rises whenever an object changes parent
  std::vector<std::unique_ptr<GameObject>> storage_;
  std::vector<GameObject*> roots_;
  // Per update phase (fixed, update, late), the components that may have work in it, in creation
  // order; null where one left (compacted between phases). A component whose type turns out not to
  // implement a phase leaves that list, and later components of its type never join it.
  std::vector<Component*> phaseLists_[3];
  size_t phaseHoles_[3] = {0, 0, 0};
  std::unordered_map<const TypeInfo*, uint8_t> unusedPhasesByType_;
  std::vector<uint8_t> startedUnused_;  // scratch of enterPhases
  size_t liveComponents_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> destroyComponentQueue_;
  struct Timed { Handle<GameObject> object; double at; };
  std::vector<Timed> timedDestroys_;
  size_t nextSerial_ = 0;
  int activationHold_ = 0;
  bool ending_ = false;  // the world is being destroyed with everything in it
  bool quit_ = false;
  int exitCode_ = 0;
};

}  // namespace rh
