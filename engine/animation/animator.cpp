// SPDX-License-Identifier: MIT
#include "platform/animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/json_file.h"
#include "engine/core/system.h"
#include "platform/ui_image.h"
#include "platform/world.h"

namespace rh {

// Reads animator controllers from JSON and plays them on scene objects. ControllerReader turns a
// file into an AnimatorController, which readController caches and Animators share unchanged, each
// keeping its own state, time and parameters. Once a frame AnimationSystem calls
// Animator::advance, which either takes a transition or moves the time on, and apply then poses
// the objects that the state's tracks name. Animator::awake has to run first: it joins the system,
// fetches the controller and enters the default state. Without a controller or a current state,
// advance does nothing.
struct AnimatorController {
  // The track's property decides which field counts: `v` for position, rotation and scale, `on`
  // for active, `c` for color. The others keep their defaults.
  struct Key {
    float t;
    Vec3 v;
    bool on;
    Color c;
    Quat q;  // a rotation key's turn, worked out from `v` (Euler degrees) once at load
  };
  // The path "." means the animator's own object; other paths are looked up below it. Keys stay in
  // file order, and the search in apply relies on their times rising.
  struct Track {
    std::string path;
    enum class Prop { Position, Rotation, Scale, Active, Color } prop;
    std::vector<Key> keys;
  };
  struct State {
    bool loop = false;
    float length = 0;
    std::vector<Track> tracks;
    bool cycles = false;  // loops while moving, turning or scaling something
  };
  // Leaves `from` for `to` as soon as the parameter `when` equals `is`. It does not wait for the
  // state to play to its end.
  struct Transition {
    std::string from, to, when;
    bool is;
  };
  std::string defaultState;
  std::map<std::string, bool> params;
  std::map<std::string, State> states;
  std::vector<Transition> transitions;
};

namespace {

// Every key of a controller file checked, each fault named by file, line and key.
class ControllerReader {
 public:
  explicit ControllerReader(const JsonFile& f) : f_(f) {}

  // Stops at the first fault and returns null, with the reason left in error().
  std::shared_ptr<AnimatorController> read() {
    const Json& j = f_.root();
    if (!j.is_object()) return none(j, "", "expected {\"default\", \"parameters\", \"states\", \"transitions\"}");
    auto c = std::make_shared<AnimatorController>();
    // Unknown keys are refused, so a misspelled "transitons" is reported instead of silently
    // leaving the controller without transitions.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "default" && it.key() != "parameters" && it.key() != "states" && it.key() != "transitions")
        return none(*it, std::string(it.key()), "unknown key (a controller has default, parameters, states, transitions)");
    if (j.contains("default") && !jsonString(j["default"], c->defaultState)) return none(j["default"], "default", "expected a state name");
    if (j.contains("parameters")) {
      const Json& ps = j["parameters"];
      if (!ps.is_object()) return none(ps, "parameters", "expected {\"name\": true or false, ...}");
      for (auto it = ps.begin(); it != ps.end(); ++it)
        if (!jsonBool(*it, c->params[std::string(it.key())])) return none(*it, "parameters." + std::string(it.key()), "expected true or false");
    }
    if (!j.contains("states") || !j["states"].is_object()) return none(j.contains("states") ? j["states"] : j, "states", "expected {\"StateName\": {...}, ...}");
    const Json& states = j["states"];
    for (auto it = states.begin(); it != states.end(); ++it)
      if (!state(*it, "states." + std::string(it.key()), c->states[std::string(it.key())])) return nullptr;
    if (j.contains("transitions")) {
      const Json& ts = j["transitions"];
      if (!ts.is_array()) return none(ts, "transitions", "expected a list");
      for (size_t k = 0; k < ts.size(); ++k) {
        const Json& t = ts[k];
        const std::string key = "transitions[" + std::to_string(k) + "]";
        AnimatorController::Transition tr;
        // The contains tests come first because the short-circuit keeps the indexing below from
        // touching a key that is not there.
        if (!t.is_object() || !t.contains("from") || !t.contains("to") || !t.contains("when") || !t.contains("is") ||
            !jsonString(t["from"], tr.from) || !jsonString(t["to"], tr.to) || !jsonString(t["when"], tr.when) ||
            !jsonBool(t["is"], tr.is))
          return none(t, key, "expected {\"from\": state, \"to\": state, \"when\": parameter, \"is\": true or false}");
        c->transitions.push_back(std::move(tr));
      }
    }
    // Checked only now because the states are read after the "default" key. A controller without a
    // default is accepted and stays idle until Play names a state.
    if (!c->defaultState.empty() && !c->states.count(c->defaultState))
      return none(j["default"], "default", "no state \"" + c->defaultState + "\"");
    return c;
  }

  const std::string& error() const { return error_; }

 private:
  // Keeps the first message if called again, and returns false so that a caller can report and
  // fail in one statement.
  bool bad(const Json& at, const std::string& key, const std::string& what) {
    if (error_.empty()) error_ = f_.at(at) + ": " + (key.empty() ? "" : key + ": ") + what;
    return false;
  }
  std::shared_ptr<AnimatorController> none(const Json& at, const std::string& key, const std::string& what) {
    bad(at, key, what);
    return nullptr;
  }

  // Tracks are read before "length" because each key raises s.length to its own time, and an
  // explicit length must have the last word. Keys at 0, 0.5 and 2 give a length of 2; with
  // "length": 3 the last pose is held for one more second.
  bool state(const Json& sj, const std::string& key, AnimatorController::State& s) {
    if (!sj.is_object()) return bad(sj, key, "expected {\"loop\", \"length\", \"tracks\"}");
    if (sj.contains("loop") && !jsonBool(sj["loop"], s.loop)) return bad(sj["loop"], key + ".loop", "expected true or false");
    if (sj.contains("tracks")) {
      const Json& ts = sj["tracks"];
      if (!ts.is_array()) return bad(ts, key + ".tracks", "expected a list");
      for (size_t k = 0; k < ts.size(); ++k)
        if (!track(ts[k], key + ".tracks[" + std::to_string(k) + "]", s)) return false;
    }
    if (sj.contains("length")) {
      float len = 0;
      if (!jsonFloat(sj["length"], len) || len < 0) return bad(sj["length"], key + ".length", "expected seconds, 0 or more");
      s.length = len;
    }
    using P = AnimatorController::Track::Prop;
    // Only real movement counts as cycling: some key has to differ from the track's first key by
    // more than 1e-4. A looping state whose keys all hold the same value, or that only switches or
    // colours objects, leaves `cycles` false.
    for (const auto& tr : s.tracks)
      if (s.loop && s.length > 0 && (tr.prop == P::Position || tr.prop == P::Rotation || tr.prop == P::Scale))
        for (const auto& k : tr.keys)
          if (distance(k.v, tr.keys.front().v) > 1e-4f) s.cycles = true;
    return true;
  }

  // Appends the track to the state only once all its keys have passed, and stretches the state's
  // length along the way.
  bool track(const Json& tj, const std::string& key, AnimatorController::State& s) {
    using P = AnimatorController::Track::Prop;
    AnimatorController::Track tr;
    std::string p;
    if (!tj.is_object() || !tj.contains("path") || !jsonString(tj["path"], tr.path))
      return bad(tj, key, "expected {\"path\": object, \"property\": ..., \"keys\": [...]}");
    if (!tj.contains("property") || !jsonString(tj["property"], p)) return bad(tj, key + ".property", "expected position, rotation, scale, active or color");
    if (p == "position") tr.prop = P::Position;
    else if (p == "rotation") tr.prop = P::Rotation;
    else if (p == "scale") tr.prop = P::Scale;
    else if (p == "active") tr.prop = P::Active;
    else if (p == "color") tr.prop = P::Color;  // of the object's interface image
    else return bad(tj["property"], key + ".property", "unknown property \"" + p + "\" (position, rotation, scale, active or color)");
    if (!tj.contains("keys") || !tj["keys"].is_array()) return bad(tj.contains("keys") ? tj["keys"] : tj, key + ".keys", "expected a list of [time, value]");
    const Json& keys = tj["keys"];
    for (size_t k = 0; k < keys.size(); ++k) {
      const Json& kj = keys[k];
      const std::string kk = key + ".keys[" + std::to_string(k) + "]";
      const char* want = tr.prop == P::Active  ? "expected [time, true or false]"
                         : tr.prop == P::Color ? "expected [time, [r, g, b]] or [time, [r, g, b, a]]"
                                               : "expected [time, [x, y, z]]";
      AnimatorController::Key kv{0, {}, false, {}, {}};
      if (!kj.is_array() || kj.size() != 2 || !jsonFloat(kj[0], kv.t) || kv.t < 0) return bad(kj, kk, want);
      if (tr.prop == P::Active) {
        if (!jsonBool(kj[1], kv.on)) return bad(kj, kk, want);
      } else if (tr.prop == P::Color) {
        const Json& v = kj[1];
        // A colour of three numbers is opaque, since alpha keeps this 1 unless a fourth number
        // replaces it.
        float a = 1;
        if (!v.is_array() || (v.size() != 3 && v.size() != 4) || !jsonFloat(v[0], kv.c.r) || !jsonFloat(v[1], kv.c.g) ||
            !jsonFloat(v[2], kv.c.b) || (v.size() == 4 && !jsonFloat(v[3], a)))
          return bad(kj, kk, want);
        kv.c.a = a;
      } else {
        const Json& v = kj[1];
        if (!v.is_array() || v.size() != 3 || !jsonFloat(v[0], kv.v.x) || !jsonFloat(v[1], kv.v.y) || !jsonFloat(v[2], kv.v.z))
          return bad(kj, kk, want);
      }
      // Converted here so that apply can slerp between turns each frame without working out the
      // Euler angles again.
      if (tr.prop == P::Rotation) kv.q = Quat::euler(kv.v);
      tr.keys.push_back(kv);
      s.length = std::max(s.length, kv.t);
    }
    s.tracks.push_back(std::move(tr));
    return true;
  }

  // Held by reference: the JsonFile has to outlive the reader, as it does in parseController.
  const JsonFile& f_;
  std::string error_;
};

std::shared_ptr<const AnimatorController> parseController(World& w, const std::string& name, std::string& error) {
  const std::string file = w.contentDir() + "/animations/" + name + ".json";
  // An empty name or one with ".." is refused before the file is opened, so a name cannot climb
  // out of the animations folder through its parents.
  if (name.empty() || name.find("..") != std::string::npos) {
    error = file + ": not a controller name";
    return nullptr;
  }
  JsonFile f;
  if (!f.read(file, error)) return nullptr;
  ControllerReader reader(f);
  auto c = reader.read();
  if (!c) error = reader.error();
  return c;
}

// The cache is static and keyed by the full path, so worlds with the same content folder share a
// controller and it is read once per process. Failures are not cached: another animator naming a
// broken controller reads the file again and logs the error again.
std::shared_ptr<const AnimatorController> readController(World& w, const std::string& name) {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  std::string file = w.contentDir() + "/animations/" + name + ".json";
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::string error;
  auto c = parseController(w, name, error);
  if (!c) {
    w.log().error("animation: " + error);
    return nullptr;
  }
  cache[file] = c;
  return c;
}

}  // namespace

// Goes round the cache on purpose of its result: the file is read afresh on each call, and a fault
// goes to `error`, not to the log.
bool checkAnimatorController(World& world, const std::string& name, std::string& error) {
  return parseController(world, name, error) != nullptr;
}

namespace {

// Advances every enabled animator once a frame, in scaled time.
class AnimationSystem : public System {
 public:
  using System::System;
  // Kept as handles, not pointers, so that an animator destroyed later reads as null here and does
  // not dangle.
  void add(Animator& a) { animators_.emplace_back(&a); }
  std::vector<Animator*> all() const {
    std::vector<Animator*> out;
    for (const Handle<Animator>& h : animators_)
      if (Animator* a = h.get()) out.push_back(a);
    return out;
  }
  void animatePhase() override {
    float dt = world().time().deltaTime();
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
    // An index loop, with the size and handle read anew each turn, stays valid if an advance leads
    // to add() and the vector grows. Iterators would not survive that.
    for (size_t i = 0; i < animators_.size(); ++i)
      if (Animator* a = animators_[i].get()) a->advance(dt);
  }

 private:
  std::vector<Handle<Animator>> animators_;
};
RegisterSystem<AnimationSystem> registration(30);

}  // namespace

std::vector<Animator*> animatorsOf(World& world) {
  auto* sys = world.system<AnimationSystem>();
  return sys ? sys->all() : std::vector<Animator*>();
}

void Animator::awake() {
  // Joins the system before the controller is looked at, so animatorsOf also lists animators whose
  // controller is empty or cannot be read.
  if (auto* sys = world().system<AnimationSystem>()) sys->add(*this);
  if (controller.empty()) return;
  ctrl_ = readController(world(), controller);
  if (!ctrl_) return;
  // A copy of the declared values: SetBool changes this animator alone, not the others that share
  // the controller.
  params_ = ctrl_->params;
  if (!ctrl_->defaultState.empty()) {
    state_ = ctrl_->defaultState;
    const auto& st = ctrl_->states.at(state_);
    time_ = std::max(0.0f, startTime);
    // With a length of 2, a startTime of 5 starts a looping state at 1 and any other at its end,
    // 2. A length of 0 is left out because fmod by zero gives NaN.
    if (st.length > 0 && time_ >= st.length) time_ = st.loop ? std::fmod(time_, st.length) : st.length;
    // A switched-off animator leaves its object as the scene has it (the cab's indicator arrows
    // stay white until an indicator is on); it poses the object once it advances.
    if (enabled()) apply();
  }
}

// Starts the state from time 0 even if it is already playing, and poses the objects at once
// without waiting for the next frame. A state the controller lacks, or no controller at all, gives
// a warning and changes nothing.
void Animator::Play(const std::string& state) {
  if (!ctrl_ || !ctrl_->states.count(state)) {
    log().warn("animation: " + gameObject().path() + " has no state \"" + state + "\"");
    return;
  }
  state_ = state;
  time_ = 0;
  finished_ = false;
  ++plays_;
  apply();
}

bool Animator::cycling() const {
  if (!ctrl_ || state_.empty()) return false;
  auto it = ctrl_->states.find(state_);
  return it != ctrl_->states.end() && it->second.cycles;
}

float Animator::stateLength() const {
  if (!ctrl_ || state_.empty()) return 0;
  auto it = ctrl_->states.find(state_);
  return it == ctrl_->states.end() ? 0.0f : it->second.length;
}

// Only stores the value; a transition that depends on it is taken at the next advance. A name the
// controller does not declare is added.
void Animator::SetBool(const std::string& name, bool value) { params_[name] = value; }

// A parameter that was never declared or set reads as false, so a transition with "is": false on
// it matches.
bool Animator::GetBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

void Animator::advance(float dt) {
  if (!ctrl_ || !isActiveAndEnabled() || state_.empty()) return;
  // The first match in file order wins, and at most one transition is taken per frame. Play has
  // already posed the new state at time 0, so this frame's dt is not spent on it. A transition to
  // a state that does not exist is passed over.
  for (const auto& t : ctrl_->transitions)
    if (t.from == state_ && GetBool(t.when) == t.is && ctrl_->states.count(t.to)) {
      Play(t.to);
      return;
    }
  const auto& s = ctrl_->states.at(state_);
  time_ += dt * speed;
  if (s.length > 0 && time_ >= s.length) {
    // The surplus is carried into the next round, so loops do not drift: with a length of 2, a
    // time of 2.1 becomes 0.1. A state that does not loop stays at its end and keeps posing its
    // last values each frame.
    if (s.loop) time_ = std::fmod(time_, s.length);
    else { time_ = s.length; finished_ = true; }
  }
  apply();
}

// Finds what the reader cannot know from the file alone: track paths that match no object below
// this one. An animator with no controller named has no problems.
std::vector<std::string> Animator::problems() const {
  std::vector<std::string> out;
  const std::string at = gameObject().path() + ": Animator \"" + controller + "\"";
  if (controller.empty()) return out;
  if (!ctrl_) {
    out.push_back(at + ": the controller cannot be read (content/animations/" + controller + ".json)");
    return out;
  }
  for (const auto& [name, state] : ctrl_->states)
    for (const auto& tr : state.tracks)
      if (tr.path != "." && !gameObject().findChild(tr.path))
        out.push_back(at + ": state " + name + ": track path \"" + tr.path + "\" finds no object below " +
                      gameObject().name());
  return out;
}

// Needs a loaded controller and a state_ that exists in it, since at() throws otherwise; the
// callers check both.
void Animator::apply() {
  const auto& s = ctrl_->states.at(state_);
  for (const auto& tr : s.tracks) {
    // Looked up on each call, so objects added or removed while playing are noticed. A path that
    // finds nothing skips its track.
    GameObject* o = tr.path == "." ? &gameObject() : gameObject().findChild(tr.path);
    if (!o || tr.keys.empty()) continue;
    // The last key at or before the time, and the next one to blend towards.
    size_t k = 0;
    while (k + 1 < tr.keys.size() && tr.keys[k + 1].t <= time_) ++k;
    const auto& a = tr.keys[k];
    // Past the last key both ends are the same key, which makes the factor below 0 and holds that
    // key's value.
    const auto& b = k + 1 < tr.keys.size() ? tr.keys[k + 1] : a;
    // With keys at 1 and 3, a time of 2 gives 0.5. A time of 0.5 gives -0.25, clamped to 0, so the
    // first key's value already applies before its time. Two keys at the same time skip the
    // division.
    float f = b.t > a.t ? std::clamp((time_ - a.t) / (b.t - a.t), 0.0f, 1.0f) : 0.0f;
    using P = AnimatorController::Track::Prop;
    switch (tr.prop) {
      case P::Position: o->transform().setLocalPosition(lerp(a.v, b.v, f)); break;
      case P::Rotation: o->transform().setLocalRotation(slerp(a.q, b.q, f)); break;
      case P::Scale: o->transform().setLocalScale(lerp(a.v, b.v, f)); break;
      // Switches do not blend, and before the first key's time the object is left as it is, unlike
      // the other properties.
      case P::Active: if (time_ >= a.t) o->setActive(a.on); break;
      case P::Color:
        if (auto* image = o->getComponent<Image>())
          image->color = {a.c.r + (b.c.r - a.c.r) * f, a.c.g + (b.c.g - a.c.g) * f, a.c.b + (b.c.b - a.c.b) * f,
                          a.c.a + (b.c.a - a.c.a) * f};
        break;
    }
  }
}

}  // namespace rh

using rh::Animator;
RH_COMPONENT(Animator) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.field("startTime", &Animator::startTime);
  t.method("Play", &Animator::Play);
  t.method("SetBool", &Animator::SetBool);
}
