// SPDX-License-Identifier: MIT
#include "app/recorder.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/scenario.h"
#include "app/scenario_support.h"
#include "engine/ui/ui_system.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

using scenario::numberWord;

namespace {

// The player's vehicle the autopilot drives: the one with an AutoDriver that has driven.
AutoDriver* drivingAutopilot() {
  // The car is tried before the motorbike. An AutoDriver whose step count is still 0 is passed
  // over, as it has not yet decided any inputs to record.
  for (Component* c : {static_cast<Component*>(CarController::activePlayer()),
                       static_cast<Component*>(MotorbikeController::activePlayer())})
    if (c && c->isActiveAndEnabled())
      if (auto* a = c->gameObject().getComponent<AutoDriver>(); a && a->steps > 0) return a;
  return nullptr;
}

// Walks depth first, a parent before its children, and takes inactive objects too. The caller
// passes the same list for every root, so a type is kept once for the whole scene.
void collectHuds(GameObject& o, std::vector<Component*>& out) {
  for (const auto& c : o.components()) {
    if (c->destroyRequested()) continue;
    const FieldInfo* f = c->type().field("result");
    if (!f || f->type.kind != FieldKind::Enum) continue;
    // The first component of a type wins: the check written for it names only the type, so a
    // second one could not be told apart.
    bool seen = std::any_of(out.begin(), out.end(), [&](Component* x) { return &x->type() == &c->type(); });
    if (!seen) out.push_back(c.get());
  }
  for (GameObject* child : o.children()) collectHuds(*child, out);
}

}  // namespace

// Copies the save entries now, because the game may change them while it runs and the replay has
// to begin from the old values. An int goes in bare, any other type quoted.
Recorder::Recorder(World& world, double frameTime, std::string start)
    : world_(world), frameTime_(frameTime), start_(std::move(start)) {
  for (const Prefs::Entry& e : world_.prefs().entries())
    if (!isWindowStateKey(e.key)) saves_.push_back(e.type + " " + scenarioWord(e.key) + " " + (e.type == "int" ? e.value : scenarioQuoted(e.value)));
}

void Recorder::beforeFrame() {
  Input& in = world_.input();
  // Set once, in the first frame that has a UiSystem, and then kept: script() puts this size in
  // the options line, and later sizes become only "#" notes.
  if (!size_)
    if (UiSystem* ui = world_.system<UiSystem>()) size_ = ui->screenSize();
  if (UiSystem* ui = world_.system<UiSystem>(); ui && size_) {
    Vec2 now = ui->screenSize();
    if (!shownSize_) shownSize_ = *size_;
    if (now.x != shownSize_->x || now.y != shownSize_->y) {
      // Remembering the new size gives one note for each change instead of one for each frame
      // after it.
      shownSize_ = now;
      frameLines_.push_back("# the window is " + numberWord(now.x) + "x" + numberWord(now.y) +
                            " from here; the replay keeps its first size");
    }
  }
  // Keys, with presses and releases that came and went within the frame.
  for (size_t k = 0; k < held_.size(); ++k) {
    Key key = static_cast<Key>(k);
    bool now = in.key(key), down = in.keyDown(key), up = in.keyUp(key);
    // By the physical key, as the replay presses it: the same bindings work the same keys.
    std::string name(keyInfo(in.boundTo(key)).name);
    // held_ is the key's state at the previous frame. A tap within one frame (not held, not down
    // now, but keyDown set) would vanish if only the states were compared, so it gives "down" then
    // "up"; a held key let go and pressed again gives "up" then "down".
    if (!held_[k] && now) frameLines_.push_back("key down " + name);
    else if (held_[k] && !now) frameLines_.push_back("key up " + name);
    else if (!held_[k] && !now && down) frameLines_.insert(frameLines_.end(), {"key down " + name, "key up " + name});
    else if (held_[k] && now && up && down)
      frameLines_.insert(frameLines_.end(), {"key up " + name, "key down " + name});
    held_[k] = now;
  }
  // Touches and clicks, with the moves that happen while one is held (drags).
  std::vector<PointerEvent> events = in.takePointerEvents();
  for (const PointerEvent& e : events) {
    // Taking the events emptied the queue, so each is put back for the step to read. This comes
    // before the skip below, so that moves left out of the recording still reach the game.
    in.pushPointer(e);
    auto held = std::find(pointersDown_.begin(), pointersDown_.end(), e.id);
    if (e.type == PointerEvent::Type::Move && held == pointersDown_.end()) continue;
    // The push may invalidate `held`, but the next test looks at the event type first, so the
    // iterator is not used again for a Down. A second Down of the same id is written but not added
    // twice.
    if (e.type == PointerEvent::Type::Down && held == pointersDown_.end()) pointersDown_.push_back(e.id);
    if (e.type == PointerEvent::Type::Up && held != pointersDown_.end()) pointersDown_.erase(held);
    const char* type = e.type == PointerEvent::Type::Down ? "down" : e.type == PointerEvent::Type::Up ? "up" : "move";
    std::string line = std::string("pointer ") + type + " " + numberWord(e.position.x) + " " + numberWord(e.position.y);
    // Id 0 is left implicit: "pointer down 100 200" is pointer 0, "pointer down 100 200 2" is
    // pointer 2.
    if (e.id) line += " " + std::to_string(e.id);
    frameLines_.push_back(line);
  }
  // A game controller.
  if (in.padSteer != padSteer_ || in.padThrottle != padThrottle_ || in.padBrake != padBrake_ ||
      in.padHandbrake != padHandbrake_) {
    // A change in any one value writes all four. The stored values start at zero, so a controller
    // left alone adds no line.
    padSteer_ = in.padSteer, padThrottle_ = in.padThrottle, padBrake_ = in.padBrake, padHandbrake_ = in.padHandbrake;
    frameLines_.push_back("drive " + numberWord(padThrottle_) + " " + numberWord(padSteer_) + " " +
                          numberWord(padBrake_) + " " + (padHandbrake_ ? "1" : "0"));
  }
  // Tilt.
  std::optional<Vec3> tilt = in.acceleration();
  // The order matters: once the first test finds both present or both absent, a present `tilt`
  // means `tilt_` can be dereferenced too.
  bool tiltChanged = tilt.has_value() != tilt_.has_value() ||
                     (tilt && (tilt->x != tilt_->x || tilt->y != tilt_->y || tilt->z != tilt_->z));
  if (tiltChanged) {
    tilt_ = tilt;
    frameLines_.push_back(tilt ? "tilt " + numberWord(tilt->x) + " " + numberWord(tilt->y) + " " + numberWord(tilt->z)
                               : "tilt none");
  }
}

void Recorder::afterFrame() {
  ++frames_;
  for (Component* c : {static_cast<Component*>(CarController::activePlayer()),
                       static_cast<Component*>(MotorbikeController::activePlayer())})
    if (c && c->isActiveAndEnabled()) lastVehicle_ = c->gameObject().path();
  // The autopilot decides in the frame's physics step; the replay gives the same inputs before the
  // frame, so they go with this frame's lines.
  if (AutoDriver* a = drivingAutopilot(); a && a->steps != autopilotSteps_) {
    std::string path = a->gameObject().path();
    std::array<float, 4> now{a->throttle, a->steer, a->brake, a->handbrake};
    // Going from step 10 to 12 on one vehicle notes 2 steps. The path must match because another
    // vehicle's driver has its own count, and the initial -1 keeps the first sighting from being
    // noted.
    if (autopilotSteps_ >= 0 && a->steps > autopilotSteps_ + 1 && path == drivenPath_)
      frameLines_.push_back("# " + std::to_string(a->steps - autopilotSteps_) +
                            " physics steps in this frame: the replay gives each the last one's inputs");
    // Stored even when the inputs are unchanged, so the next frame's steps are counted from here.
    autopilotSteps_ = a->steps;
    if (path != drivenPath_ || now != driven_) {
      drivenPath_ = path;
      driven_ = now;
      std::string line = "drive vehicle " + scenarioWord(path);
      for (float v : now) line += " " + numberWord(v);
      frameLines_.push_back(line);
    }
  }
  flush();
}

// Runs once per frame. Three quiet frames, one with a key press and one more quiet frame give
// "frames 3", the key line, and 2 still pending, which script() writes as "frames 2": five in all.
void Recorder::flush() {
  if (frameLines_.empty()) {
    ++pendingFrames_;
    return;
  }
  if (pendingFrames_) lines_.push_back("frames " + std::to_string(pendingFrames_));
  lines_.insert(lines_.end(), frameLines_.begin(), frameLines_.end());
  frameLines_.clear();
  // The frame these lines belong to runs after them, so it opens the next count.
  pendingFrames_ = 1;
}

// Changes nothing in the recorder, so it can be called in mid-run. The closing checks read the
// world as it is at the call, so the world must still hold the state to be checked.
std::string Recorder::script() const {
  std::ostringstream s;
  s << "options frame-time " << numberWord(frameTime_);
  if (size_) s << " size " << numberWord(size_->x) << "x" << numberWord(size_->y);
  if (!start_.empty()) s << " " << start_;
  for (const std::string& e : saves_) s << " " << e;
  s << "\n# Recorded by roadhaul --record: " << frames_ << " frames of " << numberWord(frameTime_)
    << " s. Replay with roadhaul --headless --scenario FILE.\n";
  for (const std::string& l : lines_) s << l << "\n";
  if (pendingFrames_) s << "frames " << pendingFrames_ << "\n";
  // Frame lines not yet followed by a frame (the run ended before it) are left out: they changed nothing.

  s << "# The state reached\n";
  s << "expect scene " << scenarioWord(world_.scenes().activeName()) << "\n";
  std::vector<Component*> huds;
  for (GameObject* r : world_.roots()) collectHuds(*r, huds);
  for (Component* hud : huds) {
    const FieldInfo* f = hud->type().field("result");
    // collectHuds kept only types with an enum "result", so the field is there. A value outside
    // the enum's names is written as its number.
    int v = f->type.getEnum(f->address(hud));
    std::string value =
        v >= 0 && v < static_cast<int>(f->type.enumNames.size()) ? f->type.enumNames[v] : std::to_string(v);
    s << "expect field [" << hud->type().name << "] " << hud->type().name << ".result " << value << "\n";
    // Its panels (pause, complete, fail...) as they show.
    for (const FieldInfo& panel : hud->type().fields) {
      if (panel.type.kind != FieldKind::Object) continue;
      // Both spellings are needed, since "Pannel" does not contain "Panel".
      if (panel.name.find("Pannel") == std::string::npos && panel.name.find("Panel") == std::string::npos) continue;
      auto* o = asGameObject(panel.type.getRef(panel.address(hud)));
      if (o) s << "expect " << (o->activeInHierarchy() ? "active " : "inactive ") << scenarioWord(o->path()) << "\n";
    }
  }
  for (const Prefs::Entry& e : world_.prefs().entries()) {
    if (isWindowStateKey(e.key)) continue;  // the window's own, which a headless replay never writes
    if (e.type == "int") {
      s << "expect int " << scenarioWord(e.key) << " " << e.value << "\n";
    } else {
      s << "expect string " << scenarioWord(e.key) << " " << scenarioQuoted(e.value) << "\n";
    }
  }
  // The vehicle the player drove last (the HUD switches its controller off when the level ends).
  if (GameObject* v = lastVehicle_.empty() ? nullptr : findAddressed(world_, lastVehicle_)) {
    // Reached only if the remembered path still finds an object; a vehicle that is gone by the end
    // gets no position check.
    Vec3 p = v->transform().position();
    s << "expect position " << scenarioWord(lastVehicle_) << " " << numberWord(p.x) << " " << numberWord(p.y) << " "
      << numberWord(p.z) << " ~0.001\n";
  }
  return s.str();
}

bool Recorder::write(const std::string& file, std::ostream& err) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // Binary mode keeps the line ends as "\n" on every platform. If the file did not open, the
  // script is not built and the test below reports it.
  if (out) out << script();
  if (!out) {
    err << "roadhaul: --record " << file << ": cannot write the recording\n";
    return false;
  }
  world_.log().info("record: " + std::to_string(frames_) + " frames written to " + file);
  return true;
}

}  // namespace rh
