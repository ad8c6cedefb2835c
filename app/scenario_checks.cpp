// SPDX-License-Identifier: MIT
// The checks of scenario scripts: what a player sees and hears (labels, pictures, sounds, cameras,
// where things are and how fast they move), the saves, the log and the analytics queue. Every
// failure says what was expected and what was found.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/scenario.h"
#include "app/scenario_support.h"
#include "engine/core/field_text.h"
#include "engine/media/render_index.h"
#include "engine/ui/ui_system.h"
#include "platform/analytics.h"
#include "platform/animator.h"
#include "platform/audio_listener.h"
#include "platform/audio_source.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/ui_image.h"
#include "platform/ui_language.h"
#include "platform/ui_text.h"
#include "platform/vehicles.h"
#include "platform/world.h"
#include "sdk/ads/simulated_ads.h"

namespace rh {

using namespace scenario;

namespace {

std::string num(double v) { return numberWord(v == 0 ? 0.0 : v); }  // no "-0"

// A distance or angle in a message: three figures are enough to see how far off it is.
std::string near(double v) {
  // Values print with three significant digits, so 0.012345 becomes 0.0123 and 1234.5 becomes
  // 1.23e+03. Even the longest such double fits well inside 32 characters.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", v);
  return buf;
}

std::string triple(Vec3 v) { return num(v.x) + " " + num(v.y) + " " + num(v.z); }

std::string colourText(Color c) { return num(c.r) + " " + num(c.g) + " " + num(c.b) + " " + num(c.a); }

// The tolerance a check was given as a last word "~TOL"; `fallback` without one.
bool takeTolerance(std::vector<std::string>& w, double fallback, double& tol) {
  // The fallback is stored first, so a check without a tolerance word still succeeds. A quoted
  // last word or a lone "~" is left in place as an ordinary word. "~0.5" sets tol to 0.5 and is
  // removed from w, so callers must count their words after this call, not before. "~-1" and
  // "~abc" return false and stay in w; the caller then reports its usage.
  tol = fallback;
  if (w.empty() || quoted(w.back()) || w.back().size() < 2 || w.back()[0] != '~') return true;
  double d = 0;
  if (!toNumber(w.back().substr(1), d) || d < 0) return false;
  tol = d;
  w.pop_back();
  return true;
}

bool rendersNow(const Camera& c) { return c.isActiveAndEnabled(); }

std::string viewportText(const Camera& c) {
  return num(c.viewportPosition.x) + " " + num(c.viewportPosition.y) + " " + num(c.viewportSize.x) + " " +
         num(c.viewportSize.y);
}

std::vector<Camera*> renderingCameras(World& w) {
  std::vector<Camera*> out;
  // A world without a RenderIndex gives an empty list, which the callers see as no camera
  // rendering.
  if (auto* index = w.system<RenderIndex>())
    for (const auto& c : index->cameras())
      if (c && rendersNow(*c)) out.push_back(c.get());
  return out;
}

// The camera whose picture fills the screen under the interface: the last drawn (highest depth,
// later ones over earlier ones at equal depth) of the cameras that cover the whole screen.
Camera* screenCamera(World& w) {
  // Stays null when no rendering camera covers the screen, for example with two half-width views;
  // callers must handle that.
  Camera* best = nullptr;
  for (Camera* c : renderingCameras(w)) {
    // The slack of 1e-4 absorbs float rounding: a width stored as 0.99995 still counts as the
    // whole screen.
    bool full = c->viewportPosition.x <= 1e-4f && c->viewportPosition.y <= 1e-4f && c->viewportSize.x >= 1 - 1e-4f &&
                c->viewportSize.y >= 1 - 1e-4f;
    if (full && (!best || c->depth >= best->depth)) best = c;
  }
  return best;
}

std::string audioState(const AudioSource& s) {
  // Playing is asked first, so the paused flag only matters for a source that is not playing. The
  // three words returned here are also the names of the checks compared with them, so both must
  // keep the same spelling.
  if (s.isPlaying()) return "playing";
  return s.isPaused() ? "paused" : "stopped";
}

}  // namespace

// Works as a chain of branches, each picked by the check's first word and usually its word count.
// A branch that matches always returns, and every false return has set `failure` first. A known
// check with a word count its branch does not accept falls through to the message at the end. `at`
// is the index of the check's name in `words`; from here on w[0] is that name and w[1] usually the
// address or key.
bool Scenario::check(const std::vector<std::string>& words, size_t at, std::string& failure) {
  if (words.size() <= at) { failure = "usage: expect WHAT ..."; return false; }
  std::vector<std::string> w(words.begin() + static_cast<long>(at), words.end());
  const std::string what = plain(w[0]);
  // Counts the words as given, a tolerance word included. Checks that strip a tolerance work on a
  // copy and test that copy's size instead of n.
  const size_t n = w.size();
  // Exact comparison: case and spaces count. Returns the check's result and writes the message on
  // a mismatch, so a branch can return it directly.
  auto expectEq = [&](const std::string& subject, const std::string& want, const std::string& got) {
    if (want == got) return true;
    failure = subject + ": expected \"" + want + "\", found \"" + got + "\"";
    return false;
  };
  // A text check: "TEXT" or contains "TEXT", from word i on.
  auto textCheck = [&](const std::string& subject, size_t i, const std::string& got) {
    // `contains` is a keyword only when exactly one word follows it. As the single last word it is
    // compared as the whole text. An empty piece is found in any text and so passes.
    if (n == i + 2 && w[i] == "contains") {
      if (got.find(plain(w[i + 1])) != std::string::npos) return true;
      failure = subject + ": expected a text containing \"" + plain(w[i + 1]) + "\", found \"" + got + "\"";
      return false;
    }
    if (n != i + 1) {
      failure = "usage: " + what + " ... \"TEXT\" or " + what + " ... contains \"TEXT\"";
      return false;
    }
    return expectEq(subject, plain(w[i]), got);
  };
  // A numeric check: [OP] VALUE from word i on, the last words of the check.
  auto numberCheck = [&](const std::string& subject, size_t i, double got, double tolerance,
                         const std::string& unit = "") {
    // Without an operator the check is for equality. For `int KEY >= 100`, i starts at 2 on ">=",
    // moves to 3, and the four words end exactly at the number.
    Op op = Op::Eq;
    if (i < w.size() && toOp(w[i], op)) ++i;
    double want = 0;
    // Reads the size of w afresh instead of using n, because the speed check swaps in a shorter
    // list. The size test also comes first so that w[i] is read only when it exists.
    if (w.size() != i + 1 || !toNumber(w[i], want)) {
      failure = "usage: " + what + " ... [= != < <= > >=] NUMBER";
      return false;
    }
    if (compare(got, op, want, tolerance)) return true;
    failure = subject + ": expected " + opWords(op) + plain(w[i]) + unit + ", found " + num(got) + unit;
    return false;
  };
  // Null means `failure` is already set, so a caller only has to return false.
  auto object = [&](const std::string& address) -> GameObject* {
    GameObject* o = findAddressed(world_, address);
    if (!o) failure = missingObject(address);
    return o;
  };
  // The lookup goes by `t`, and callers cast the result to that same class; the two must be
  // changed together. `what` here is the noun for the message, article included, and hides the
  // check's name outside. `o` must not be null.
  auto component = [&](GameObject* o, const TypeInfo& t, const char* what) -> Component* {
    Component* c = o->getComponent(t);
    if (!c) failure = o->path() + ": expected " + what + ", found none on that object";
    return c;
  };

  // The word counts of number and text checks are lower bounds, so a line with extra words still
  // gets the usage message of numberCheck or textCheck.
  if (what == "int" && n >= 3) {
    return numberCheck("save " + plain(w[1]), 2, world_.prefs().getInt(plain(w[1])), 0);
  }
  if (what == "string" && n >= 3) return textCheck("save " + plain(w[1]), 2, world_.prefs().getString(plain(w[1])));
  if (what == "scene" && n == 2) return expectEq("scene", plain(w[1]), world_.scenes().activeName());
  if ((what == "active" || what == "inactive") && n == 2) {
    GameObject* o = object(plain(w[1]));
    if (!o) return false;
    bool want = what == "active";
    // Judges the whole chain of parents. The note about its own flag tells the two causes apart:
    // when it is absent from an "expected active" failure, the object itself is on and an ancestor
    // is off.
    if (o->activeInHierarchy() == want) return true;
    failure = plain(w[1]) + ": expected " + (want ? "active" : "inactive") + " in the hierarchy, found " +
              (want ? "inactive" : "active") + (o->activeSelf() ? "" : " (its own flag is off)");
    return false;
  }
  if ((what == "enabled" || what == "disabled") && n == 3) {
    GameObject* o = findAddressed(world_, plain(w[1]));
    const TypeInfo* t = Registry::global().find(plain(w[2]));
    // A missing object, an unknown type name and an absent component all end as null here and
    // share one message. The check then reads the component's enabled() alone; whether the object
    // is active is the business of `active`.
    Component* c = o && t ? o->getComponent(*t) : nullptr;
    if (!c) { failure = plain(w[1]) + ": expected a " + plain(w[2]) + " component, found none"; return false; }
    if (c->enabled() == (what == "enabled")) return true;
    failure =
        plain(w[1]) + " " + plain(w[2]) + ": expected " + what + ", found " + (c->enabled() ? "enabled" : "disabled");
    return false;
  }
  if (what == "uncovered" && n == 2) {
    // A tap reaches the object at its centre and at four points inset 10 % from its corners: nothing
    // drawn above it (an ad, another panel) takes any of them, and none is off the screen.
    GameObject* o = object(plain(w[1]));
    if (!o) return false;
    UiSystem* ui = world_.system<UiSystem>();
    // No UI system and no rectangle on screen are treated alike, so past the next line both `ui`
    // and `r` can be used.
    auto r = ui ? ui->screenRectOf(*o) : std::nullopt;
    if (!r) { failure = plain(w[1]) + ": expected it on screen, found it not active on an active canvas"; return false; }
    const Vec2 screen = ui->screenSize();
    for (const auto& [name, p] : UiSystem::probePoints(*r)) {
      const std::string at = std::string(name) + " (" + num(p.x) + ", " + num(p.y) + ")";
      // The right and bottom edges are exclusive: on a screen 1280 wide, x = 1279.5 is on it and x
      // = 1280 is off. The first point that fails ends the check and is named in the message.
      if (p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) {
        failure = plain(w[1]) + ": expected uncovered, found its " + at + " off the screen";
        return false;
      }
      // A point where the raycast hits nothing fails too: the object has to take the tap, not
      // merely be free of things above it.
      auto hit = ui->raycast(p);
      if (!hit || !UiSystem::reaches(*hit, *o)) {
        failure = plain(w[1]) + ": expected uncovered, found its " + at + " taken by " +
                  (hit ? "\"" + hit->object->path() + "\"" : std::string("nothing"));
        return false;
      }
    }
    return true;
  }
  if ((what == "exists" || what == "missing") && n == 2) {
    // findAddressed falls back to inactive objects, so one that is switched off still exists for
    // this check, and `missing` fails on it.
    bool found = findAddressed(world_, plain(w[1])) != nullptr;
    if (found == (what == "exists")) return true;
    failure = plain(w[1]) + (found ? ": expected no such object, found one" : ": expected an object, found none");
    return false;
  }
  if (what == "text" && n >= 3) {
    GameObject* o = object(plain(w[1]));
    if (!o) return false;
    // Finds the label through its type information, so any component with a string field called
    // "text" will do, and the first one decides. The kind must be tested before the cast, since
    // address() gives an untyped pointer.
    for (const auto& c : o->components())
      if (const FieldInfo* f = c->type().field("text"); f && f->type.kind == FieldKind::String)
        return textCheck("text of " + plain(w[1]), 2, *static_cast<std::string*>(f->address(c.get())));
    failure = plain(w[1]) + ": expected a text label, found none";
    return false;
  }
  if (what == "shown" && n >= 3) {
    GameObject* o = object(plain(w[1]));
    if (!o) return false;
    // Unlike `text`, which reads the stored field, this compares what ui::shownText returns for a
    // Text component, and accepts no other kind of label.
    if (const Text* t = o->getComponent<Text>()) return textCheck("shown text of " + plain(w[1]), 2, ui::shownText(*t));
    failure = plain(w[1]) + ": expected a Text, found none on that object";
    return false;
  }
  if (what == "field" && n >= 4) {
    GameObject* o = object(plain(w[1]));
    if (!o) return false;
    const std::string& tf = w[2];
    // The first dot separates type from field: "Foo.bar" looks up type Foo and field bar. Without
    // a dot no type is looked up, and the failure names the whole word as the missing component.
    size_t dot = tf.find('.');
    const TypeInfo* t = dot == std::string::npos ? nullptr : Registry::global().find(tf.substr(0, dot));
    Component* c = t ? o->getComponent(*t) : nullptr;
    if (!c) { failure = plain(w[1]) + ": expected a " + tf.substr(0, dot) + " component, found none"; return false; }
    const FieldInfo* f = c->type().field(tf.substr(dot + 1));
    if (!f) { failure = t->name + ": expected a field " + tf.substr(dot + 1) + ", found none"; return false; }
    std::string got = fieldText(f->type, f->address(c));
    std::string subject = plain(w[1]) + " " + tf;
    Op op = Op::Eq;
    double gotNumber = 0;
    bool numeric = f->type.kind == FieldKind::Int || f->type.kind == FieldKind::Float;
    // Only the five-word form with an operator comes in here. `contains` is also five words long
    // but is no operator, so it goes on to the text check below.
    if (n == 5 && toOp(w[3], op)) {
      if (!numeric) {
        failure = subject + " is " + fieldKindName(f->type.kind) + ": comparisons need a number field";
        return false;
      }
      // The stored number, not its printed form; equality within 0.01% as without an operator.
      gotNumber = f->type.kind == FieldKind::Int ? *static_cast<const int*>(f->address(c))
                                                 : *static_cast<const float*>(f->address(c));
      double want = 0;
      // The tolerance grows with the expected value but never drops below 1e-4: for 200 it is
      // 0.02, for 0.5 it is 0.0001. An unreadable number gives 0 here and is then reported by
      // numberCheck, which parses the words again.
      double tolerance = toNumber(w[4], want) ? 1e-4 * std::max(1.0, std::fabs(want)) : 0;
      return numberCheck(subject, 3, gotNumber, f->type.kind == FieldKind::Int ? 0 : tolerance);
    }
    if (w[3] == "contains") return textCheck(subject, 3, got);
    if (n != 4) { failure = "usage: field PATH TYPE.FIELD [OP] VALUE"; return false; }
    std::string want = plain(w[3]);
    double a = 0;
    // When both sides read as numbers they are compared as numbers, so 0.3 matches a printed
    // 0.30001. Anything else must match the printed form exactly.
    if (toNumber(want, a) && toNumber(got, gotNumber) && std::fabs(a - gotNumber) <= 1e-4 * std::max(1.0, std::fabs(a)))
      return true;
    return expectEq(subject, want, got);
  }
  if ((what == "event" || what == "no-event") && (n == 2 || (n == 3 && w[1] == "contains"))) {
    // By its whole name, or (contains) by any part of it.
    const bool part = n == 3;
    // The name is the last word in both forms, with or without `contains`.
    const std::string name = plain(w.back());
    const Analytics::Event* found = nullptr;
    // Held in a local for the rest of the branch, because `found` points at one of its elements
    // and is read after the loop. The loop does not stop at a match, so a failing `no-event` names
    // the last matching event in the queue.
    const auto events = world_.analytics().events();
    for (const auto& e : events)
      if (part ? e.name.find(name) != std::string::npos : e.name == name) found = &e;
    if ((found != nullptr) == (what == "event")) return true;
    const std::string subject = part ? "an analytics event containing \"" + name + "\"" : "analytics event " + name;
    failure = what == "event" ? subject + ": expected in the queue, found none"
                              : subject + ": expected none, found " + found->name + " in the queue";
    return false;
  }
  if (what == "count" && n >= 4 && w[1] == "request") {
    // The cast gives null both without an ads object and with one that is not the simulated kind;
    // only the simulated one records its requests.
    auto* sdk = dynamic_cast<ads::SimulatedAds*>(world_.ads());
    if (!sdk) { failure = "no ads SDK in this run"; return false; }
    long long count = 0;
    // Adds 1 for each request whose unit matches in full.
    for (const std::string& unit : sdk->requests()) count += unit == plain(w[2]);
    return numberCheck("requests of ad unit " + plain(w[2]), 3, static_cast<double>(count), 0);
  }
  if (what == "banner" && n == 4 && w[2] == "at") {
    auto* sdk = dynamic_cast<ads::SimulatedAds*>(world_.ads());
    if (!sdk) { failure = "no ads SDK in this run"; return false; }
    // One unit may have several banners up. Any one at the wanted place passes; the places of the
    // others are gathered only for the failure message.
    std::string places;
    for (const auto& b : sdk->presentation().banners) {
      if (b.unit != plain(w[1])) continue;
      if (ads::positionName(b.position) == plain(w[3])) return true;
      places += std::string(places.empty() ? "" : ", ") + ads::positionName(b.position);
    }
    failure = "banner " + plain(w[1]) + ": expected on show at " + plain(w[3]) + ", found " +
              (places.empty() ? std::string("none on show") : "it at " + places);
    return false;
  }
  if (what == "state" && n == 3) {
    GameObject* o = findAddressed(world_, plain(w[1]));
    if (!o) { failure = missingObject(plain(w[1])); return false; }
    auto* a = o->getComponent<Animator>();
    if (!a) { failure = plain(w[1]) + ": expected an Animator, found none"; return false; }
    return expectEq("animator state of " + plain(w[1]), plain(w[2]), a->currentState());
  }
  if (what == "log" && (n == 2 || (n == 3 && w[1] == "contains"))) {
    // With or without the word `contains`, the last word is what is searched for.
    if (world_.log().contains(plain(w.back()))) return true;
    failure = "log: expected a line containing \"" + plain(w.back()) + "\", found none";
    return false;
  }
  if (what == "no-log" && n == 2) {
    for (const auto& l : world_.log().lines())
      if (l.text.find(plain(w[1])) != std::string::npos) {
        failure = "log: expected no line containing \"" + plain(w[1]) + "\", found \"" + l.text + "\"";
        return false;
      }
    return true;
  }
  if (what == "count" && n >= 4 && (w[1] == "event" || w[1] == "log")) {
    // Events are counted by their whole name, log lines by any part of their text. A count of 0 is
    // a valid expectation.
    long long count = 0;
    if (w[1] == "event") {
      for (const auto& e : world_.analytics().events()) count += e.name == plain(w[2]);
      return numberCheck("count of analytics event " + plain(w[2]), 3, static_cast<double>(count), 0);
    }
    for (const auto& l : world_.log().lines()) count += l.text.find(plain(w[2])) != std::string::npos;
    return numberCheck("count of log lines containing \"" + plain(w[2]) + "\"", 3, static_cast<double>(count), 0);
  }
  if (what == "timescale" && n >= 2) return numberCheck("time scale", 1, world_.time().timeScale(), 1e-6);

  // ---- what the renderer shows ----
  if (what == "material" && n == 3) {
    GameObject* o = object(plain(w[1]));
    // A null `r` covers both a missing object and a missing renderer; `failure` already says
    // which. The sprite, sound and camera checks use the same pattern.
    auto* r = o ? static_cast<MeshRenderer*>(component(o, typeOf<MeshRenderer>(), "a mesh renderer")) : nullptr;
    if (!r) return false;
    auto m = r->material();
    // An object without a material reads as "none", so `material PATH none` checks that it has
    // none.
    return expectEq("material of " + plain(w[1]), plain(w[2]), m ? m->name() : "none");
  }
  if ((what == "colour" || what == "color") && n >= 5) {
    // A copy, so the tolerance can be taken off its end while w keeps the original words.
    std::vector<std::string> v = w;
    double tol = 0;
    if (!takeTolerance(v, 0.005, tol)) { failure = "usage: colour PATH R G B [A] [~TOLERANCE]"; return false; }
    // Alpha starts at 1, so leaving out A expects an opaque colour. `colour PATH 0 0.5 1 ~0.01`
    // leaves five words in v and compares with 0 0.5 1 1.
    double c[4] = {0, 0, 0, 1};
    if (v.size() < 5 || v.size() > 6) { failure = "usage: colour PATH R G B [A] [~TOLERANCE]"; return false; }
    for (size_t i = 2; i < v.size(); ++i)
      if (!toNumber(v[i], c[i - 2])) {
        failure = "usage: colour PATH R G B [A] [~TOLERANCE] (numbers 0 to 1)";
        return false;
      }
    GameObject* o = object(plain(w[1]));
    if (!o) return false;
    // What the player sees of the object: its renderer's material, else its picture, else its label.
    Color got;
    std::string of;
    // The first kind found decides. A mesh renderer without a material fails outright, even if the
    // object also has an image or a text.
    if (auto* r = o->getComponent<MeshRenderer>()) {
      if (!r->material()) { failure = plain(w[1]) + ": expected a coloured material, found no material"; return false; }
      got = r->material()->color;
      of = "material " + r->material()->name();
    } else if (auto* img = o->getComponent<Image>()) {
      got = img->color;
      of = "image";
    } else if (auto* t = o->getComponent<Text>()) {
      got = t->color;
      of = "text";
    } else {
      failure = plain(w[1]) + ": expected a renderer, image or text, found none";
      return false;
    }
    double g[4] = {got.r, got.g, got.b, got.a};
    bool ok = true;
    // Each channel must be within the tolerance by itself, alpha included. The found values are
    // floats widened to double, so with ~0 an expected 0.1 cannot match, while 0, 0.5 and 1 can.
    for (size_t i = 0; i < 4; ++i) ok = ok && std::fabs(g[i] - c[i]) <= tol;
    if (ok) return true;
    failure = "colour of " + plain(w[1]) + " (" + of + "): expected " + num(c[0]) + " " + num(c[1]) + " " + num(c[2]) +
              " " + num(c[3]) + ", found " + colourText(got);
    return false;
  }
  if (what == "sprite" && n == 3) {
    GameObject* o = object(plain(w[1]));
    auto* img = o ? static_cast<Image*>(component(o, typeOf<Image>(), "an image")) : nullptr;
    if (!img) return false;
    return expectEq("sprite of " + plain(w[1]), plain(w[2]), img->sprite ? img->sprite->name() : "none");
  }

  // ---- what the player hears ----
  if ((what == "playing" || what == "paused" || what == "stopped") && n == 2) {
    GameObject* o = object(plain(w[1]));
    auto* s = o ? static_cast<AudioSource*>(component(o, typeOf<AudioSource>(), "an audio source")) : nullptr;
    if (!s) return false;
    // The check's own name is the expected state, so `stopped` fails on a paused source.
    return expectEq("sound of " + plain(w[1]), what, audioState(*s));
  }
  if ((what == "plays" || what == "one-shots") && n >= 3) {
    GameObject* o = object(plain(w[1]));
    auto* s = o ? static_cast<AudioSource*>(component(o, typeOf<AudioSource>(), "an audio source")) : nullptr;
    if (!s) return false;
    return numberCheck((what == "plays" ? "plays of " : "one-shots of ") + plain(w[1]), 2,
                       what == "plays" ? s->playCount() : s->oneShotCount(), 0);
  }
  if (what == "audio" && n == 2 && (w[1] == "paused" || w[1] == "running")) {
    // Looks at the world's listener, not at any single source.
    return expectEq("the listener", plain(w[1]), world_.audioListener().paused() ? "paused" : "running");
  }
  if (what == "volume" && n >= 2) return numberCheck("the listener's volume", 1, world_.audioListener().volume(), 1e-4);

  // ---- cameras ----
  if (what == "camera" && (n == 2 || n == 7)) {
    GameObject* o = object(plain(w[1]));
    auto* c = o ? static_cast<Camera*>(component(o, typeOf<Camera>(), "a camera")) : nullptr;
    if (!c) return false;
    if (!rendersNow(*c)) {
      failure = "camera " + plain(w[1]) + ": expected it to render, found it " +
                (o->activeInHierarchy() ? "disabled" : "inactive");
      return false;
    }
    // The two-word form asks only that the camera renders. The seven-word form asks that as well,
    // and then compares the viewport.
    if (n == 2) return true;
    if (w[2] != "viewport") { failure = "usage: camera PATH [viewport X Y W H]"; return false; }
    double v[4];
    for (int i = 0; i < 4; ++i)
      if (!toNumber(w[3 + i], v[i])) { failure = "usage: camera PATH viewport X Y W H (0 to 1)"; return false; }
    // Same order as the words X Y W H, so that index i means the same in `v`, `got` and
    // viewportText.
    double got[4] = {c->viewportPosition.x, c->viewportPosition.y, c->viewportSize.x, c->viewportSize.y};
    for (int i = 0; i < 4; ++i)
      if (std::fabs(got[i] - v[i]) > 1e-4) {
        failure = "viewport of camera " + plain(w[1]) + ": expected " + num(v[0]) + " " + num(v[1]) + " " + num(v[2]) +
                  " " + num(v[3]) + ", found " + viewportText(*c);
        return false;
      }
    return true;
  }
  if (what == "view" && n == 2) {
    GameObject* o = object(plain(w[1]));
    if (!o) return false;
    Camera* c = screenCamera(world_);
    // Compares object identity: the address must lead to the object that carries the camera, not
    // to a parent of it.
    if (c && &c->gameObject() == o) return true;
    failure = "the screen: expected the picture of camera " + o->path() + ", found " +
              (c ? "camera " + c->gameObject().path() : "no camera");
    return false;
  }
  // Counts cameras with a partial viewport too, unlike `view`, which considers only those covering
  // the screen.
  if (what == "cameras" && n >= 2)
    return numberCheck("cameras rendering", 1, static_cast<double>(renderingCameras(world_).size()), 0);

  // ---- where things are ----
  if ((what == "position" || what == "rotation") && n >= 5) {
    std::vector<std::string> v = w;
    double tol = 0;
    bool pos = what == "position";
    // The default is 0.001 m for a position and 0.1 degrees for a rotation. After the tolerance is
    // removed, exactly the name, the address and three numbers must remain.
    if (!takeTolerance(v, pos ? 0.001 : 0.1, tol) || v.size() != 5) {
      failure = "usage: " + what + " PATH X Y Z [~TOLERANCE]";
      return false;
    }
    double x[3];
    for (int i = 0; i < 3; ++i)
      if (!toNumber(v[2 + i], x[i])) { failure = "usage: " + what + " PATH X Y Z [~TOLERANCE]"; return false; }
    GameObject* o = object(plain(w[1]));
    if (!o) return false;
    Vec3 want{static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])};
    const Transform& t = o->transform();
    if (pos) {
      // The tolerance is a straight-line distance, not a limit per axis: being off by 0.0008 on
      // both X and Y is about 0.00113 m and fails the default.
      double d = distance(t.position(), want);
      if (d <= tol) return true;
      failure = "position of " + plain(w[1]) + ": expected " + triple(want) + " (within " + num(tol) + " m), found " +
                triple(t.position()) + ", " + near(d) + " m away";
      return false;
    }
    // Compares the turns themselves and not the three angles, as different angles can describe one
    // rotation: 0 370 0 matches 0 10 0.
    double angle = angleBetween(t.rotation(), Quat::euler(want));
    if (angle <= tol) return true;
    failure = "rotation of " + plain(w[1]) + ": expected " + triple(want) + " degrees (within " + num(tol) +
              "), found " + triple(t.eulerAngles()) + ", " + near(angle) + " degrees apart";
    return false;
  }
  if (what == "facing" && n >= 3) {
    std::vector<std::string> v = w;
    double tol = 0;
    if (!takeTolerance(v, 1.0, tol) || v.size() != 3) {
      failure = "usage: facing PATH TARGET [~DEGREES]";
      return false;
    }
    GameObject* o = object(plain(v[1]));
    if (!o) return false;
    GameObject* target = object(plain(v[2]));
    if (!target) return false;
    // Headings in the ground plane, as a driver reads a pointer: 0 along +Z, 90 along +X.
    Vec3 fwd = o->transform().rotation() * Vec3{0, 0, 1};
    Vec3 to = target->transform().position() - o->transform().position();
    // With almost no extent in the ground plane, atan2 would return a heading made of rounding
    // noise, so the check fails with a reason instead.
    if (std::hypot(fwd.x, fwd.z) < 1e-4 || std::hypot(to.x, to.z) < 1e-4) {
      failure = "facing " + plain(v[1]) + " " + plain(v[2]) + ": no heading (pointing straight up or down, or on top of it)";
      return false;
    }
    // The arguments are x then z, the reverse of the usual order, which puts 0 degrees on +Z and
    // 90 on +X.
    double pointing = std::atan2(fwd.x, fwd.z) * kRadToDeg, bearing = std::atan2(to.x, to.z) * kRadToDeg;
    // The remainder brings the difference into -180 to 180, so headings either side of the wrap
    // compare properly: 179 and -179 differ by 358, which becomes -2, and so 2 degrees off.
    double off = std::fabs(std::remainder(pointing - bearing, 360.0));
    if (off <= tol) return true;
    failure = plain(v[1]) + ": expected it to face " + plain(v[2]) + " (heading " + near(bearing) + " degrees, within " +
              num(tol) + "), found heading " + near(pointing) + ", " + near(off) + " degrees off";
    return false;
  }
  if (what == "speed" && n >= 3) {
    std::vector<std::string> v = w;
    double tol = 0;
    if (!takeTolerance(v, 0.01, tol)) { failure = "usage: speed PATH [OP] M/S [~TOLERANCE]"; return false; }
    GameObject* o = object(plain(w[1]));
    if (!o) return false;
    double speed = 0;
    // A vehicle's own speed reading is preferred to its body's velocity. It is in km/h, so 72
    // becomes 20 m/s, and the sign is dropped so that reversing counts as positive speed. Only the
    // rigid body is also looked for among the parents.
    if (auto* car = o->getComponent<CarController>()) speed = std::fabs(car->speedKmh()) / 3.6;
    else if (auto* bike = o->getComponent<MotorbikeController>()) speed = std::fabs(bike->speedKmh()) / 3.6;
    else if (auto* body = o->getComponentInParent<Rigidbody>()) speed = body->velocity().length();
    else { failure = plain(w[1]) + ": expected a rigid body or vehicle, found none"; return false; }
    // numberCheck reads w and wants the number as its last word, so the list without the tolerance
    // takes its place for the call. For `speed PATH >= 10 ~0.5` it sees four words, ending in 10.
    std::swap(w, v);
    bool ok = numberCheck("speed of " + plain(w[1]), 2, speed, tol, " m/s");
    std::swap(w, v);
    return ok;
  }
  if (what == "distance" && n >= 4) {
    GameObject* a = object(plain(w[1]));
    if (!a) return false;
    GameObject* b = object(plain(w[2]));
    if (!b) return false;
    // Measured between the two transform positions, so the size of the objects plays no part.
    return numberCheck("distance from " + plain(w[1]) + " to " + plain(w[2]), 3,
                       distance(a->transform().position(), b->transform().position()), 0.001, " m");
  }
  if (what == "colliders" && n >= 3) {
    GameObject* o = object(plain(w[1]));
    if (!o) return false;
    // The two kinds are added up: one object with a collider and a rigid body counts as 2.
    const size_t count = o->getComponentsInChildren<Collider>(true).size() + o->getComponentsInChildren<Rigidbody>(true).size();
    return numberCheck("colliders and rigid bodies in " + plain(w[1]), 2, static_cast<double>(count), 0);
  }
  // Reached by a misspelled name and by a known check with a word count its branch did not accept,
  // so the message mentions both.
  failure = "unknown check \"" + what + "\" or wrong number of words (see docs/scenarios.md)";
  return false;
}

}  // namespace rh
