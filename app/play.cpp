// SPDX-License-Identifier: MIT
#include "app/play.h"

#include <algorithm>
#include <ostream>

#include "app/game.h"
#include "app/options.h"
#include "app/recorder.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_app.h"
#include "game/controls/guide_arrow.h"
#include "game/session/autopilot_press.h"
#include "game/session/level_session.h"
#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

namespace {

// What each mode's level button in the menu and its HUD are called.
struct ModeNames {
  const char* pick;
  const char* hud;
  bool bike;  // the mode's own vehicle is a motorbike
  // The vehicle stands ready while the level opens (an intro, an objective panel): the autopilot
  // takes the wheel only once the player is given the driving controls.
  bool waitsForControls;
};
const ModeNames kNames[] = {
    {"SelectLevel", "UiManager", false, false},
    {"SelectLevelOffroad", "GameManagerOffroad", false, true},
    {"SelectLevelBike", "UiManagerBike", true, false},
    {"SelectLevelParking", "UiManagerParking", false, false},
    {"SelectLevelBikeParking", "UiManagerBikeParking", true, false},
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


// Every button the autopilot presses, every set of on-screen controls and every objective panel,
// active or not, in scene order.
void collect(GameObject* o, std::vector<Handle<Component>>& presses, std::vector<Handle<Component>>& controls,
             std::vector<Handle<GameObject>>& objectives) {
  if (auto* p = o->getComponent<AutopilotPress>()) presses.emplace_back(p);
  if (auto* c = o->getComponent<VehicleControls>()) controls.emplace_back(c);
  if (o->name() == "ObjectivePanel") objectives.emplace_back(o);
  for (GameObject* child : o->children()) collect(child, presses, controls, objectives);
}

bool under(const GameObject& o, const GameObject& panel) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &panel) return true;
  return false;
}

// What a player reads on a panel: the text of every label shown on it, in order.
void shownText(const GameObject& o, std::string& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* t = o.getComponent<Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) {
    if (!out.empty()) out += ' ';
    out += t->text;
  }
  for (GameObject* child : o.children()) shownText(*child, out);
}

// The first button named `name` on `o` or below it that a touch would work now.
GameObject* pressable(GameObject& o, std::string_view name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name)
    if (auto* b = o.getComponent<Button>(); b && b->isActiveAndEnabled() && b->interactable) return &o;
  for (GameObject* child : o.children())
    if (GameObject* g = pressable(*child, name)) return g;
  return nullptr;
}

}  // namespace

const char* PlaySession::pilotName(Pilot p) {
  switch (p) {
    case Pilot::Auto: return "the autopilot";
    case Pilot::Human: return "the human-like pilot";
    case Pilot::Newcomer: return "the newcomer";
    case Pilot::None: break;
  }
  return "the player";
}

// The buttons a player presses during a mission (a cut-scene's fill button), pressed through the
// same hit test as a touch once they have been on screen for their time.
void PlaySession::refreshFound() {
  if (foundAt_ == world_.componentsMade()) return;
  foundAt_ = world_.componentsMade();
  hud_ = findByType(world_, kNames[mode_ - 1].hud);
  presses_.clear();
  controls_.clear();
  objectives_.clear();
  for (GameObject* r : world_.roots()) collect(r, presses_, controls_, objectives_);
}

double readingSeconds(const std::string& text) {
  int words = 0;
  bool inWord = false;
  for (unsigned char c : text) {
    const bool letter = c > ' ';
    if (letter && !inWord) ++words;
    inWord = letter;
  }
  return words * 60.0 / 250.0;
}

namespace {
constexpr double kTypedPause = 1.2;  // s still before a page counts as typed: longer than the pause before typing
}

double newcomerPageSeconds(const std::string& text, double typingSeconds, double typingStarts) {
  return std::max(typingStarts + static_cast<double>(text.size()) * typingSeconds, readingSeconds(text)) + kTypedPause;
}

bool PlaySession::readObjective() {
  refreshFound();
  GameObject* panel = nullptr;
  for (const Handle<GameObject>& h : objectives_)
    if (GameObject* o = h.get(); o && o->activeInHierarchy()) {
      panel = o;
      break;
    }
  if (!panel) {
    page_.clear();
    return false;
  }
  std::string text;
  shownText(*panel, text);
  if (text != page_) {
    // Typed on, the page goes on being read from where it began; another text is a new page.
    if (page_.empty() || text.compare(0, page_.size(), page_) != 0) pageShown_ = levelSeconds_;
    pageChanged_ = levelSeconds_;
    page_ = text;
  }
  // Typing stopped: still for longer than the pause before a sentence starts to type.
  const bool typed = levelSeconds_ - pageChanged_ >= kTypedPause;
  if (!typed || levelSeconds_ - pageShown_ < readingSeconds(page_)) return true;
  // Read: on to the next page while there is one, else the panel is closed (a few pages at most:
  // a reader who finds the pages going round closes the panel).
  const bool more = pagesRead_ < 4;
  GameObject* button = more ? pressable(*panel, "Next") : nullptr;
  if (!button) button = pressable(*panel, "Close");
  UiSystem* ui = world_.system<UiSystem>();
  if (button && ui && ui->tap(*button)) {
    ++pagesRead_;
    world_.log().info("play: the newcomer read " + std::to_string(readingSeconds(page_)) + " s and pressed \"" +
                      button->path() + "\"");
  }
  // Pressed or not, the same page is read afresh before the next press.
  pageShown_ = pageChanged_ = levelSeconds_;
  return true;
}

// Five seconds without getting anywhere (no nearer the goal along the route, standing or wandering
// off): BACK TO ROAD when it shows, else the reset button, as a player presses them.
void PlaySession::resetWhenStuck(GameObject* vehicle) {
  if (!vehicle) return;
  auto* driver = vehicle->getComponent<HumanDriver>();
  const float along = driver ? driver->progress() : 0.0f;
  bool shown = false;
  for (const Handle<Component>& c : controls_) shown = shown || (c && c->isActiveAndEnabled());
  // Waiting at a barrier, parked, or with the driving controls taken away (a fill, a hand-over).
  const bool patient = !shown || (driver && (driver->waiting() || driver->arrived() || driver->paused));
  if (stuckVehicle_.get() != vehicle || patient || along > stuckProgress_ + 2.0f) {
    stuckVehicle_ = Handle<GameObject>(vehicle);
    stuckProgress_ = along;
    stuckSince_ = levelSeconds_;
    return;
  }
  if (levelSeconds_ - stuckSince_ < 5) return;
  stuckSince_ = levelSeconds_;
  GameObject* button = nullptr;
  for (GameObject* r : world_.roots())
    if (!button) button = pressable(*r, "BackToRoad");
  for (GameObject* r : world_.roots())
    if (!button) button = pressable(*r, "ResetButton");
  UiSystem* ui = world_.system<UiSystem>();
  if (button && ui && ui->tap(*button))
    world_.log().info("play: the newcomer, stuck for 5 s, pressed \"" + button->path() + "\"");
}

void PlaySession::pressButtons() {
  refreshFound();
  for (const Handle<Component>& h : presses_) {
    auto* p = static_cast<AutopilotPress*>(h.get());
    if (!p || !p->isActiveAndEnabled() || !p->due()) continue;
    // The newcomer closes an objective panel once it has read it, not when the button is due.
    if (pilot_ == Pilot::Newcomer && std::any_of(objectives_.begin(), objectives_.end(), [&](const Handle<GameObject>& o) {
          return o.get() && under(p->gameObject(), *o.get());
        }))
      continue;
    p->markPressed();
    UiSystem* ui = world_.system<UiSystem>();
    if (ui && ui->tap(p->gameObject()))
      world_.log().info(std::string("play: ") + pilotName(pilot_) + " pressed \"" + p->gameObject().path() + "\"");
    else
      world_.log().warn(std::string("play: ") + pilotName(pilot_) + " could not press \"" + p->gameObject().path() + "\"");
  }
}

PlaySession::PlaySession(World& world, int mode, int level, Pilot pilot, double limitSeconds)
    : world_(world), mode_(mode), level_(level), pilot_(pilot), limit_(limitSeconds) {}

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

// Every mode's HUD records how its level ended in its "result" field (the first result is final,
// so a panel hidden or shown later, such as truck transport's continue step, changes nothing).
std::string PlaySession::levelResult() {
  refreshFound();
  Component* hud = hud_.get();
  const FieldInfo* f = hud ? hud->type().field("result") : nullptr;
  if (!f || !f->type.getEnum) return {};
  switch (f->type.getEnum(f->address(hud))) {
    case 1: return kSuccess;
    case 2: return kFail;
    case 3: return kTimeUp;
    default: return {};
  }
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
      // The pilot drives whichever vehicle the player drives now: along a chain of vehicles it
      // follows the control hand-over to each in turn.
      if (pilot_ != Pilot::None) {
        GameObject* vehicle = session::playerVehicle(kNames[mode_ - 1].bike);
        if (kNames[mode_ - 1].waitsForControls) {
          refreshFound();
          bool shown = false;
          for (const Handle<Component>& c : controls_) shown = shown || (c && c->isActiveAndEnabled());
          if (!shown) vehicle = nullptr;
        }
        const bool newcomer = pilot_ == Pilot::Newcomer;
        const bool reading = newcomer && readObjective();
        const bool human = pilot_ == Pilot::Human || newcomer;
        // The driver given to the vehicle is looked for again only when the vehicle changes or the
        // driver is gone.
        Component* driver = driver_.get();
        if (vehicle && (!driver || &driver->gameObject() != vehicle || driver->destroyRequested())) {
          driver = human ? static_cast<Component*>(vehicle->getComponent<HumanDriver>())
                         : static_cast<Component*>(vehicle->getComponent<AutoDriver>());
          if (!driver) {
            if (human) {
              auto* d = vehicle->addComponent<HumanDriver>();
              if (newcomer) {
                d->reactionSeconds = 0.3f;
                d->aimErrorDeg = 8;
                d->seed = static_cast<unsigned>(mode_ * 1000 + level_ + 1);
              }
              driver = d;
            } else {
              driver = vehicle->addComponent<AutoDriver>();
            }
            attached_ = true;
            world_.log().info(std::string("play: ") + pilotName(pilot_) + " drives \"" + vehicle->path() + "\"");
          }
          driver_ = Handle<Component>(driver);
        }
        if (newcomer) {
          if (auto* d = vehicle ? vehicle->getComponent<HumanDriver>() : nullptr) {
            d->paused = reading;
            // It drives by what the screen shows: the guide arrow and the view ahead.
            d->looksAhead = true;
            if (!d->guide)
              if (auto* g = world_.findComponent<GuideArrow>(); g && g->arrow) d->guide = &g->arrow->gameObject();
          }
          if (!reading) resetWhenStuck(vehicle);
        }
        pressButtons();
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

int playExitCode(const std::string& result) {
  if (result == PlaySession::kSuccess) return 0;
  if (result == PlaySession::kFail || result == PlaySession::kTimeUp) return 1;
  return 3;
}

int runPlay(World& w, const Options& o, std::ostream& out, Recorder* recorder) {
  const auto pilot = o.newcomerPilot ? PlaySession::Pilot::Newcomer
                     : o.humanPilot ? PlaySession::Pilot::Human
                     : o.autopilot  ? PlaySession::Pilot::Auto
                                    : PlaySession::Pilot::None;
  PlaySession session(w, o.playMode, o.playLevel, pilot, o.seconds.value_or(600));
  session.begin();
  bool reported = false;
  auto before = [&] { if (recorder) recorder->beforeFrame(); };
  if (!o.headless) {
    // In the window the game simply goes on after the level's end.
    int code = runWindow(w, windowOptions(o), [&] {
      if (!reported && session.afterFrame(w.time().unscaledDeltaTime())) {
        reported = true;
        w.log().info("play: level " + std::to_string(o.playLevel) + " of mode " + std::to_string(o.playMode) + ": " +
                     session.result());
      }
      if (recorder) recorder->afterFrame();
    }, before);
    if (code != 0) return code;
    return playExitCode(reported ? session.result() : PlaySession::kRunning);
  }
  const float dt = static_cast<float>(o.frameTime);
  while (!w.quitRequested()) {
    before();
    w.step(dt);
    bool ended = !reported && session.afterFrame(dt);
    if (recorder) recorder->afterFrame();
    if (ended) {
      reported = true;
      w.log().info("play: level " + std::to_string(o.playLevel) + " of mode " + std::to_string(o.playMode) +
                   ": " + session.result() + " after " + std::to_string(session.levelSeconds()) + " s");
      if (o.headless) {
        out << "result: " << session.result() << "\n";
        return playExitCode(session.result());
      }
    }
  }
  return w.exitCode();
}

}  // namespace rh
