#include "platform/animator.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/system.h"
#include "platform/ui_image.h"
#include "platform/world.h"

namespace rh {

using json = nlohmann::json;

struct AnimatorController {
  struct Key {
    float t;
    Vec3 v;
    bool on;
    Color c;
  };
  struct Track {
    std::string path;
    enum class Prop { Position, Rotation, Scale, Active, Color } prop;
    std::vector<Key> keys;
  };
  struct State {
    bool loop = false;
    float length = 0;
    std::vector<Track> tracks;
  };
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

std::shared_ptr<const AnimatorController> readController(World& w, const std::string& name) {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  std::string file = w.contentDir() + "/animations/" + name + ".json";
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  auto fail = [&](const std::string& why) -> std::shared_ptr<const AnimatorController> {
    w.log().error("animation: " + file + ": " + why);
    return nullptr;
  };
  if (name.empty() || name.find("..") != std::string::npos) return fail("not a controller name");
  std::ifstream in(file);
  if (!in) return fail("cannot be read");
  auto c = std::make_shared<AnimatorController>();
  try {
    json j = json::parse(in, nullptr, true, true);
    c->defaultState = j.value("default", "");
    if (j.contains("parameters"))
      for (auto it = j["parameters"].begin(); it != j["parameters"].end(); ++it) c->params[it.key()] = it->get<bool>();
    for (auto it = j.at("states").begin(); it != j.at("states").end(); ++it) {
      AnimatorController::State s;
      s.loop = it->value("loop", false);
      for (const json& tj : it->value("tracks", json::array())) {
        AnimatorController::Track tr;
        tr.path = tj.at("path").get<std::string>();
        std::string p = tj.at("property").get<std::string>();
        using P = AnimatorController::Track::Prop;
        if (p == "position") tr.prop = P::Position;
        else if (p == "rotation") tr.prop = P::Rotation;
        else if (p == "scale") tr.prop = P::Scale;
        else if (p == "active") tr.prop = P::Active;
        else if (p == "color") tr.prop = P::Color;  // of the object's interface image
        else return fail("state \"" + it.key() + "\": unknown property \"" + p + "\"");
        for (const json& k : tj.at("keys")) {
          AnimatorController::Key key{k.at(0).get<float>(), {}, false, {}};
          if (tr.prop == P::Active) key.on = k.at(1).get<bool>();
          else if (tr.prop == P::Color)
            key.c = {k.at(1).at(0).get<float>(), k.at(1).at(1).get<float>(), k.at(1).at(2).get<float>(),
                     k.at(1).size() > 3 ? k.at(1).at(3).get<float>() : 1.0f};
          else key.v = {k.at(1).at(0).get<float>(), k.at(1).at(1).get<float>(), k.at(1).at(2).get<float>()};
          tr.keys.push_back(key);
          s.length = std::max(s.length, key.t);
        }
        s.tracks.push_back(std::move(tr));
      }
      s.length = it->value("length", s.length);
      c->states[it.key()] = std::move(s);
    }
    for (const json& t : j.value("transitions", json::array()))
      c->transitions.push_back({t.at("from").get<std::string>(), t.at("to").get<std::string>(),
                                t.at("when").get<std::string>(), t.at("is").get<bool>()});
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  if (!c->defaultState.empty() && !c->states.count(c->defaultState)) return fail("no default state \"" + c->defaultState + "\"");
  cache[file] = c;
  return c;
}

// Advances every enabled animator once a frame, in scaled time.
class AnimationSystem : public System {
 public:
  using System::System;
  void add(Animator& a) { animators_.emplace_back(&a); }
  void animatePhase() override {
    float dt = world().time().deltaTime();
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
    for (size_t i = 0; i < animators_.size(); ++i)
      if (Animator* a = animators_[i].get()) a->advance(dt);
  }

 private:
  std::vector<Handle<Animator>> animators_;
};
RegisterSystem<AnimationSystem> registration(30);

}  // namespace

void Animator::awake() {
  if (auto* sys = world().system<AnimationSystem>()) sys->add(*this);
  if (controller.empty()) return;
  ctrl_ = readController(world(), controller);
  if (!ctrl_) return;
  params_ = ctrl_->params;
  if (!ctrl_->defaultState.empty()) {
    state_ = ctrl_->defaultState;
    apply();
  }
}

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

void Animator::SetBool(const std::string& name, bool value) { params_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

void Animator::advance(float dt) {
  if (!ctrl_ || !isActiveAndEnabled() || state_.empty()) return;
  for (const auto& t : ctrl_->transitions)
    if (t.from == state_ && GetBool(t.when) == t.is && ctrl_->states.count(t.to)) {
      Play(t.to);
      return;
    }
  const auto& s = ctrl_->states.at(state_);
  time_ += dt * speed;
  if (s.length > 0 && time_ >= s.length) {
    if (s.loop) time_ = std::fmod(time_, s.length);
    else { time_ = s.length; finished_ = true; }
  }
  apply();
}

void Animator::apply() {
  const auto& s = ctrl_->states.at(state_);
  for (const auto& tr : s.tracks) {
    GameObject* o = tr.path == "." ? &gameObject() : gameObject().findChild(tr.path);
    if (!o || tr.keys.empty()) continue;
    // The last key at or before the time, and the next one to blend towards.
    size_t k = 0;
    while (k + 1 < tr.keys.size() && tr.keys[k + 1].t <= time_) ++k;
    const auto& a = tr.keys[k];
    const auto& b = k + 1 < tr.keys.size() ? tr.keys[k + 1] : a;
    float f = b.t > a.t ? std::clamp((time_ - a.t) / (b.t - a.t), 0.0f, 1.0f) : 0.0f;
    using P = AnimatorController::Track::Prop;
    switch (tr.prop) {
      case P::Position: o->transform().setLocalPosition(lerp(a.v, b.v, f)); break;
      case P::Rotation: o->transform().setLocalRotation(slerp(Quat::euler(a.v), Quat::euler(b.v), f)); break;
      case P::Scale: o->transform().setLocalScale(lerp(a.v, b.v, f)); break;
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
  t.method("Play", &Animator::Play);
  t.method("SetBool", &Animator::SetBool);
}
