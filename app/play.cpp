#include "app/play.h"

#include <ostream>

#include "app/game.h"
#include "app/options.h"
#include "engine/window/window_app.h"
#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

namespace {

// What each mode's menu button, level button, HUD and countdown are called.
struct ModeNames {
  const char* pick;
  const char* hud;
  const char* countdown;
  bool bike;
};
const ModeNames kNames[] = {
    {"SelectLevel", "UiManager", "TimeController", false},
    {"SelectLevelOffroad", "GameManagerOffroad", "TimeControllerOffroad", false},
    {"SelectLevelBike", "UiManagerBike", "TimeControllerBike", true},
    {"SelectLevelParking", "UiManagerParking", "TimeControllerParking", false},
    {"SelectLevelBikeParking", "UiManagerBikeParking", "TimeControllerBikeParking", true},
};

Component* findByType(GameObject* o, std::string_view type) {
  for (const auto& c : o->components())
    if (!c->destroyRequested() && c->type().name == type) return c.get();
  for (GameObject* child : o->children())
    if (Component* c = findByType(child, type)) return c;
  return nullptr;
}

Component* findByType(World& w, std::string_view type) {
  for (GameObject* r : w.roots())
    if (Component* c = findByType(r, type)) return c;
  return nullptr;
}

bool call(World& w, Component* c, std::string_view method, int arg) {
  const MethodInfo* m = c ? c->type().method(method) : nullptr;
  if (!m) return false;
  w.guarded("play", c, [&] { m->call(c, {Value::ofInt(arg)}); });
  return true;
}

// The object an Object or Component field of `c` refers to, or nullptr.
GameObject* referenced(Component* c, std::string_view field) {
  const FieldInfo* f = c ? c->type().field(field) : nullptr;
  if (!f || !f->type.getRef) return nullptr;
  Object* o = f->type.getRef(f->address(c));
  if (!o) return nullptr;
  if (GameObject* g = asGameObject(o)) return g;
  if (auto* comp = dynamic_cast<Component*>(o)) return &comp->gameObject();
  return nullptr;
}

bool active(GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

PlaySession::PlaySession(World& world, int mode, int level, bool autopilot, double limitSeconds)
    : world_(world), mode_(mode), level_(level), autopilot_(autopilot), limit_(limitSeconds) {}

void PlaySession::begin() {
  if (!world_.scenes().load(progress::kMenuScene)) world_.scenes().load(1);
  phase_ = Phase::Menu;
}

void PlaySession::pick() {
  const progress::ModeInfo& info = *progress::modeInfo(mode_);
  const ModeNames& names = kNames[mode_ - 1];
  if (!call(world_, findByType(world_, "modeselction"), "mode_select", mode_))
    world_.prefs().setInt(progress::kModeSelect, mode_);
  if (call(world_, findByType(world_, "MainMenuHandler"), names.pick, level_)) {
    world_.log().info("play: picked level " + std::to_string(level_) + " of mode " + std::to_string(mode_) +
                      " in the menu");
    return;
  }
  world_.log().info("play: the menu has no MainMenuHandler; storing mode " + std::to_string(mode_) +
                    " and level " + std::to_string(level_) + " under " + info.selectedKey + " and loading " +
                    info.scene + " directly");
  world_.prefs().setInt(progress::kModeSelect, mode_);
  world_.prefs().setInt(info.selectedKey, level_);
  world_.scenes().load(info.scene);
}

std::string PlaySession::levelResult() const {
  const ModeNames& names = kNames[mode_ - 1];
  Component* hud = findByType(world_, names.hud);
  if (!hud) return {};
  if (active(referenced(hud, "CompletePannel"))) return kSuccess;
  if (!active(referenced(hud, "FailPannel"))) return {};
  GameObject* timeUp = referenced(findByType(world_, names.countdown), "TimeUptext");
  return timeUp && active(timeUp->parent()) ? kTimeUp : kFail;
}

bool PlaySession::afterFrame(float dt) {
  const progress::ModeInfo& info = *progress::modeInfo(mode_);
  phaseSeconds_ += dt;
  switch (phase_) {
    case Phase::Menu:
      if (world_.scenes().activeName() == progress::kMenuScene || phaseSeconds_ > 5) {
        pick();
        phase_ = Phase::Loading;
        phaseSeconds_ = 0;
      }
      return false;
    case Phase::Loading:
      if (world_.scenes().activeName() == info.scene) {
        phase_ = Phase::Level;
        levelSeconds_ = 0;
      } else if (phaseSeconds_ > 120) {
        world_.log().error(std::string("play: ") + info.scene + " never loaded");
        result_ = kRunning;
        phase_ = Phase::Done;
        return true;
      }
      return false;
    case Phase::Level: {
      levelSeconds_ += dt;
      if (autopilot_ && !attached_) {
        GameObject* vehicle = nullptr;
        if (kNames[mode_ - 1].bike)
          if (MotorbikeController* b = MotorbikeController::activePlayer()) vehicle = &b->gameObject();
        if (!vehicle)
          if (CarController* c = CarController::activePlayer()) vehicle = &c->gameObject();
        if (vehicle) {
          vehicle->addComponent<AutoDriver>();
          attached_ = true;
          world_.log().info("play: the autopilot drives \"" + vehicle->path() + "\"");
        }
      }
      std::string r = levelResult();
      if (r.empty() && levelSeconds_ < limit_) return false;
      result_ = r.empty() ? kRunning : r;
      phase_ = Phase::Done;
      return true;
    }
    case Phase::Done:
      return true;
  }
  return true;
}

int runPlay(World& w, const Options& o, std::ostream& out) {
  PlaySession session(w, o.playMode, o.playLevel, o.autopilot, o.seconds.value_or(600));
  session.begin();
  bool reported = false;
  if (!o.headless) {
    // In the window the game simply goes on after the level's end.
    return runWindow(w, windowOptions(o), [&] {
      if (!reported && session.afterFrame(w.time().unscaledDeltaTime())) {
        reported = true;
        w.log().info("play: level " + std::to_string(o.playLevel) + " of mode " + std::to_string(o.playMode) + ": " +
                     session.result());
      }
    });
  }
  const float dt = static_cast<float>(o.frameTime);
  while (!w.quitRequested()) {
    w.step(dt);
    if (!reported && session.afterFrame(dt)) {
      reported = true;
      w.log().info("play: level " + std::to_string(o.playLevel) + " of mode " + std::to_string(o.playMode) +
                   ": " + session.result() + " after " + std::to_string(session.levelSeconds()) + " s");
      if (o.headless) {
        out << "result: " << session.result() << "\n";
        return 0;
      }
    }
  }
  return w.exitCode();
}

}  // namespace rh
