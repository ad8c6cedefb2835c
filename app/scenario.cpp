#include "app/scenario.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/field_text.h"
#include "engine/ui/ui_system.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

std::vector<std::string> splitWords(const std::string& line, std::string& error) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    if (c == '#') break;
    std::string w;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) { w += line[i + 1]; i += 2; continue; }
        if (line[i] == '"') { closed = true; ++i; break; }
        w += line[i++];
      }
      if (!closed) { error = "a quoted text is not closed"; return {}; }
      out.push_back("\x01" + w);  // marks a quoted word, so "12" stays a string
      continue;
    }
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
    out.push_back(w);
  }
  return out;
}

namespace {

bool quoted(const std::string& w) { return !w.empty() && w[0] == '\x01'; }
std::string plain(const std::string& w) { return quoted(w) ? w.substr(1) : w; }

bool toNumber(const std::string& w, double& d) {
  if (quoted(w) || w.empty()) return false;
  char* end = nullptr;
  d = std::strtod(w.c_str(), &end);
  return *end == '\0' && std::isfinite(d);
}

bool toInt(const std::string& w, long long& n) {
  if (quoted(w) || w.empty()) return false;
  char* end = nullptr;
  errno = 0;
  n = std::strtoll(w.c_str(), &end, 10);
  return *end == '\0' && errno != ERANGE;
}

// A script waits at most an hour of game time in one line, so that a typing slip cannot run forever.
constexpr double kMaxWaitSeconds = 3600;
constexpr long long kMaxFrames = 1000000;

Value toValue(World& w, const std::string& word) {
  if (quoted(word)) return Value::ofString(plain(word));
  long long n = 0;
  double d = 0;
  if (toInt(word, n) && n >= INT_MIN && n <= INT_MAX) return Value::ofInt(static_cast<int>(n));
  if (toNumber(word, d)) return Value::ofFloat(static_cast<float>(d));
  if (word == "true" || word == "false") return Value::ofBool(word == "true");
  if (word == "null") return Value();
  if (!word.empty() && word[0] == '@') return Value::ofObject(w.findAny(word.substr(1)));
  return Value::ofString(word);
}

std::optional<Key> keyNamed(const std::string& n) { return keyByName(n); }

}  // namespace

Scenario::Scenario(World& world, std::function<void()> step, float frameTime)
    : world_(world), step_(std::move(step)), frameTime_(frameTime) {}

void Scenario::frames(long long n) {
  for (long long i = 0; i < n && !world_.quitRequested(); ++i) step_();
}

bool Scenario::runFile(const std::string& file, std::ostream& err) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    err << file << ": is a folder, not a scenario script\n";
    return false;
  }
  std::ifstream in(file);
  if (!in) {
    err << file << ": cannot read the scenario\n";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return runText(ss.str(), file, err);
}

bool Scenario::runText(const std::string& text, const std::string& name, std::ostream& err) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string error;
    auto words = splitWords(raw, error);
    std::string failure = error;
    if (failure.empty() && !words.empty() && !line(words, failure) && failure.empty()) failure = "failed";
    if (!failure.empty()) {
      err << name << ":" << lineNo << ": " << failure << "\n    " << raw << "\n";
      return false;
    }
    if (world_.quitRequested() && world_.exitCode() != 0) {
      err << name << ":" << lineNo << ": the game stopped with an error (see the log above)\n";
      return false;
    }
  }
  return true;
}

bool Scenario::line(const std::vector<std::string>& w, std::string& failure) {
  const std::string& cmd = w[0];
  auto need = [&](size_t n, const char* form) {
    if (w.size() == n) return true;
    failure = "usage: " + std::string(form);
    return false;
  };
  if (cmd == "load") {
    if (!need(2, "load SCENE (a name or build position)")) return false;
    long long n = 0;
    bool ok = toInt(w[1], n) ? world_.scenes().load(static_cast<int>(n)) : world_.scenes().load(plain(w[1]));
    if (!ok) { failure = "no scene " + plain(w[1]) + " in the build list"; return false; }
    frames(1);
    return true;
  }
  if (cmd == "wait") {
    double s = 0;
    if (!need(2, "wait SECONDS") || !toNumber(w[1], s) || s < 0) { failure = "usage: wait SECONDS"; return false; }
    if (s > kMaxWaitSeconds) { failure = "wait " + w[1] + ": at most 3600 seconds in one line"; return false; }
    frames(std::llround(s / frameTime_));
    return true;
  }
  if (cmd == "frames") {
    long long n = 0;
    if (!need(2, "frames N") || !toInt(w[1], n) || n < 0) { failure = "usage: frames N"; return false; }
    if (n > kMaxFrames) { failure = "frames " + w[1] + ": at most 1000000 frames in one line"; return false; }
    frames(n);
    return true;
  }
  if (cmd == "tap" || cmd == "press" || cmd == "release") {
    if (!need(2, "tap PATH")) return false;
    GameObject* o = world_.findAny(plain(w[1]));
    if (!o) { failure = "no object " + plain(w[1]); return false; }
    UiSystem* ui = world_.system<UiSystem>();
    size_t logged = world_.log().written();
    bool ok = false;
    if (cmd == "tap") {
      ok = ui->tap(*o);
    } else if (auto at = ui->screenCenterOf(*o)) {
      world_.input().pushPointer({cmd == "press" ? PointerEvent::Type::Down : PointerEvent::Type::Up, *at, 0});
      ok = true;
    }
    if (!ok) {
      std::string why = world_.log().written() > logged ? world_.log().lines().back().text : "it is not on screen";
      failure = "cannot " + cmd + " " + plain(w[1]) + ": " + why;
      return false;
    }
    frames(1);
    return true;
  }
  if (cmd == "call") {
    if (w.size() < 3) { failure = "usage: call PATH TYPE.METHOD [ARGS...]"; return false; }
    GameObject* o = world_.findAny(plain(w[1]));
    if (!o) { failure = "no object " + plain(w[1]); return false; }
    size_t dot = w[2].find('.');
    if (dot == std::string::npos) { failure = "usage: call PATH TYPE.METHOD [ARGS...]"; return false; }
    const TypeInfo* t = Registry::global().find(w[2].substr(0, dot));
    Component* c = t ? o->getComponent(*t) : nullptr;
    if (!c) { failure = plain(w[1]) + " has no " + w[2].substr(0, dot) + " component"; return false; }
    const MethodInfo* m = c->type().method(w[2].substr(dot + 1));
    if (!m) { failure = w[2].substr(0, dot) + " has no method " + w[2].substr(dot + 1); return false; }
    std::vector<Value> args;
    for (size_t i = 3; i < w.size(); ++i) args.push_back(toValue(world_, w[i]));
    try {
      m->call(c, args);
    } catch (const std::exception& e) {
      failure = "call " + w[2] + ": " + e.what();
      return false;
    }
    return true;
  }
  if (cmd == "key") {
    if (!need(3, "key down|up|tap KEY")) return false;
    auto k = keyNamed(w[2]);
    if (!k) { failure = "unknown key " + w[2]; return false; }
    if (w[1] == "tap") {
      world_.input().setKey(*k, true);
      frames(1);
      world_.input().setKey(*k, false);
      frames(1);
    } else if (w[1] == "down" || w[1] == "up") {
      world_.input().setKey(*k, w[1] == "down");
    } else {
      failure = "usage: key down|up|tap KEY";
      return false;
    }
    return true;
  }
  if (cmd == "drive") {
    // drive THROTTLE STEER [BRAKE [HANDBRAKE]]: what a game controller would give.
    double t = 0, s = 0, b = 0, h = 0;
    if (w.size() < 3 || w.size() > 5 || !toNumber(w[1], t) || !toNumber(w[2], s) ||
        (w.size() > 3 && !toNumber(w[3], b)) || (w.size() > 4 && !toNumber(w[4], h))) {
      failure = "usage: drive THROTTLE STEER [BRAKE [HANDBRAKE]]";
      return false;
    }
    Input& in = world_.input();
    in.padThrottle = static_cast<float>(t);
    in.padSteer = static_cast<float>(s);
    in.padBrake = static_cast<float>(b);
    in.padHandbrake = h > 0.5;
    return true;
  }
  if (cmd == "timescale") {
    double s = 0;
    if (!need(2, "timescale X") || !toNumber(w[1], s) || s < 0) { failure = "usage: timescale X"; return false; }
    world_.time().setTimeScale(static_cast<float>(s));
    return true;
  }
  if (cmd == "network") {
    if (!need(2, "network none|carrier|local")) return false;
    if (w[1] == "none") world_.device().overrideReachability(Reachability::NotReachable);
    else if (w[1] == "carrier") world_.device().overrideReachability(Reachability::ViaCarrierData);
    else if (w[1] == "local") world_.device().overrideReachability(Reachability::ViaLocalNetwork);
    else { failure = "usage: network none|carrier|local"; return false; }
    return true;
  }
  if (cmd == "set") {
    if (!need(4, "set int|string KEY VALUE")) return false;
    long long n = 0;
    if (w[1] == "int" && toInt(w[3], n) && (n < INT_MIN || n > INT_MAX)) {
      failure = "set int " + plain(w[2]) + ": " + w[3] + " does not fit an int (" + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + ")";
      return false;
    }
    if (w[1] == "int" && toInt(w[3], n)) world_.prefs().setInt(plain(w[2]), static_cast<int>(n));
    else if (w[1] == "string") world_.prefs().setString(plain(w[2]), plain(w[3]));
    else { failure = "usage: set int|string KEY VALUE"; return false; }
    return true;
  }
  if (cmd == "activate" || cmd == "deactivate") {
    if (!need(2, "activate PATH")) return false;
    GameObject* o = world_.findAny(plain(w[1]));
    if (!o) { failure = "no object " + plain(w[1]); return false; }
    o->setActive(cmd == "activate");
    return true;
  }
  if (cmd == "expect") return check(w, 1, failure);
  if (cmd == "until") {
    // until CHECK... within SECONDS
    if (w.size() < 4 || w[w.size() - 2] != "within") { failure = "usage: until CHECK... within SECONDS"; return false; }
    double s = 0;
    if (!toNumber(w.back(), s) || s < 0) { failure = "usage: until CHECK... within SECONDS"; return false; }
    if (s > kMaxWaitSeconds) { failure = "within " + w.back() + ": at most 3600 seconds"; return false; }
    std::vector<std::string> c(w.begin(), w.end() - 2);
    long long limit = std::llround(s / frameTime_);
    for (long long i = 0;; ++i) {
      std::string f;
      if (check(c, 1, f)) return true;
      if (i >= limit || world_.quitRequested()) {
        failure = f + " (still, after " + plain(w.back()) + " s)";
        return false;
      }
      step_();
    }
  }
  if (cmd == "log") {
    if (w.size() >= 2) world_.log().info("scenario: " + plain(w[1]));
    return true;
  }
  failure = "unknown command " + cmd + " (see docs/scenarios.md)";
  return false;
}

bool Scenario::check(const std::vector<std::string>& w, size_t at, std::string& failure) {
  if (w.size() <= at) { failure = "usage: expect WHAT ..."; return false; }
  const std::string& what = w[at];
  size_t n = w.size() - at;
  auto expectEq = [&](const std::string& subject, const std::string& want, const std::string& got) {
    if (want == got) return true;
    failure = subject + ": expected \"" + want + "\", found \"" + got + "\"";
    return false;
  };
  if (what == "int" && n == 3) {
    return expectEq("save " + plain(w[at + 1]), plain(w[at + 2]), std::to_string(world_.prefs().getInt(plain(w[at + 1]))));
  }
  if (what == "string" && n == 3) {
    return expectEq("save " + plain(w[at + 1]), plain(w[at + 2]), world_.prefs().getString(plain(w[at + 1])));
  }
  if (what == "scene" && n == 2) return expectEq("scene", plain(w[at + 1]), world_.scenes().activeName());
  if ((what == "active" || what == "inactive") && n == 2) {
    GameObject* o = world_.findAny(plain(w[at + 1]));
    if (!o) { failure = "no object " + plain(w[at + 1]); return false; }
    bool want = what == "active";
    if (o->activeInHierarchy() == want) return true;
    failure = plain(w[at + 1]) + ": expected " + (want ? "active" : "inactive") + " in the hierarchy, found " +
              (want ? "inactive" : "active") + (o->activeSelf() ? "" : " (its own flag is off)");
    return false;
  }
  if ((what == "enabled" || what == "disabled") && n == 3) {
    GameObject* o = world_.findAny(plain(w[at + 1]));
    const TypeInfo* t = Registry::global().find(plain(w[at + 2]));
    Component* c = o && t ? o->getComponent(*t) : nullptr;
    if (!c) { failure = plain(w[at + 1]) + " has no " + plain(w[at + 2]) + " component"; return false; }
    if (c->enabled() == (what == "enabled")) return true;
    failure = plain(w[at + 1]) + " " + plain(w[at + 2]) + ": expected " + what + ", found " + (c->enabled() ? "enabled" : "disabled");
    return false;
  }
  if ((what == "exists" || what == "missing") && n == 2) {
    bool found = world_.findAny(plain(w[at + 1])) != nullptr;
    if (found == (what == "exists")) return true;
    failure = plain(w[at + 1]) + (found ? ": expected no such object, found one" : ": expected an object, found none");
    return false;
  }
  if (what == "text" && n == 3) {
    GameObject* o = world_.findAny(plain(w[at + 1]));
    if (!o) { failure = "no object " + plain(w[at + 1]); return false; }
    for (const auto& c : o->components())
      if (const FieldInfo* f = c->type().field("text"); f && f->type.kind == FieldKind::String)
        return expectEq("text of " + plain(w[at + 1]), plain(w[at + 2]), *static_cast<std::string*>(f->address(c.get())));
    failure = plain(w[at + 1]) + " has no text label";
    return false;
  }
  if (what == "field" && n == 4) {
    GameObject* o = world_.findAny(plain(w[at + 1]));
    if (!o) { failure = "no object " + plain(w[at + 1]); return false; }
    const std::string& tf = w[at + 2];
    size_t dot = tf.find('.');
    const TypeInfo* t = dot == std::string::npos ? nullptr : Registry::global().find(tf.substr(0, dot));
    Component* c = t ? o->getComponent(*t) : nullptr;
    if (!c) { failure = plain(w[at + 1]) + " has no component " + tf.substr(0, dot); return false; }
    const FieldInfo* f = c->type().field(tf.substr(dot + 1));
    if (!f) { failure = t->name + " has no field " + tf.substr(dot + 1); return false; }
    std::string got = fieldText(f->type, f->address(c));
    std::string want = plain(w[at + 3]);
    double a = 0, b = 0;
    if (toNumber(want, a) && toNumber(got, b) && std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(a))) return true;
    return expectEq(plain(w[at + 1]) + " " + tf, want, got);
  }
  if ((what == "event" || what == "no-event") && n == 2) {
    bool found = false;
    for (const auto& e : world_.analytics().events())
      if (e.name == plain(w[at + 1])) found = true;
    if (found == (what == "event")) return true;
    failure = what == "event" ? "no analytics event " + plain(w[at + 1]) + " in the queue"
                              : "analytics event " + plain(w[at + 1]) + " is in the queue";
    return false;
  }
  if (what == "log" && n == 2) {
    if (world_.log().contains(plain(w[at + 1]))) return true;
    failure = "no log line containing \"" + plain(w[at + 1]) + "\"";
    return false;
  }
  if (what == "timescale" && n == 2) {
    double want = 0;
    if (!toNumber(w[at + 1], want)) { failure = "usage: expect timescale X"; return false; }
    if (std::fabs(want - world_.time().timeScale()) < 1e-6) return true;
    failure = "time scale: expected " + w[at + 1] + ", found " + std::to_string(world_.time().timeScale());
    return false;
  }
  failure = "unknown check \"" + plain(what) + "\" or wrong number of words (see docs/scenarios.md)";
  return false;
}

}  // namespace rh
