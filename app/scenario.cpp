// SPDX-License-Identifier: MIT
#include "app/scenario.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/scenario_support.h"
#include "engine/core/field_text.h"
#include "engine/ui/ui_system.h"
#include "platform/analytics.h"
#include "platform/asset_library.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/vehicles.h"
#include "platform/world.h"
#include "sdk/ads/simulated_ads.h"

namespace rh {

using namespace scenario;

// Runs line-based test scripts against a live World. splitWords cuts a line into words and runText
// passes them to Scenario::line, which carries out one command and gives success or a failure
// text. Commands that let time pass go through stepOnce, so the held vehicle input is written
// again before each game step. Objects are named by path or by a component type in brackets, and
// findAddressed resolves both. scenarioOptions reads the leading options line separately, while
// runText checks just its position. The first failure ends the run and is reported with its line
// number.
std::vector<std::string> splitWords(const std::string& line, std::string& error) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    // A # starts a comment where a word could begin, so a#b stays one word while a #b keeps just
    // a.
    if (c == '#') break;
    std::string w;
    // A quote opens a quoted word at the start of a word; in the middle of a plain word it is an
    // ordinary character. The closing quote ends the word, so "ab"cd gives two words.
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\') {
          // Only \" and \\ are escapes; anything else after a backslash is a slip in the script.
          if (i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            w += line[i + 1];
            i += 2;
            continue;
          }
          error = i + 1 < line.size() ? std::string("\\") + line[i + 1] + " is not an escape: inside quotes write \\\" or \\\\"
                                      : "a quoted text ends in a lone \\";
          // A failure drops the words already read, so an empty result means either a blank line
          // or an error. Callers tell them apart by the error text, which is not cleared here and
          // must be empty on entry.
          return {};
        }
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

// Gives a form that splitWords reads back as one word. Text that is empty or holds a blank, #,
// quote, backslash or the \x01 mark is quoted; the rest stays bare, so 12 is written as 12 and
// loses the difference between a number and a quoted text.
std::string scenarioWord(const std::string& text) {
  bool plainOk = !text.empty() && text[0] != '"';
  for (char c : text)
    if (c == ' ' || c == '\t' || c == '\r' || c == '#' || c == '"' || c == '\\' || c == '\x01') plainOk = false;
  return plainOk ? text : scenarioQuoted(text);
}

// Escapes the same two characters that splitWords unescapes, so a"b becomes "a\"b" and reads back
// as a"b. Adding another escape here would make splitWords reject the line.
std::string scenarioQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

namespace scenario {
// Tries more digits until the text reads back as the same float, which keeps numbers short. The
// float nearest 0.1 prints as 0.1 with 6 digits, while the one nearest 1/3 needs 8 and prints as
// 0.33333334. A NaN equals nothing, so it runs through to 17 digits.
std::string numberWord(double v) {
  char buf[64];
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(v)) break;
  }
  return buf;
}
}  // namespace scenario

namespace {

// Searches depth first, an object's own components before those of its children. With activeOnly
// an inactive object ends the search of its whole branch. Components already marked for
// destruction are passed over.
Component* findType(GameObject& o, const TypeInfo& t, bool activeOnly) {
  if (activeOnly && !o.activeInHierarchy()) return nullptr;
  for (const auto& c : o.components())
    if (!c->destroyRequested() && t.isInstance(c.get())) return c.get();
  for (GameObject* child : o.children())
    if (Component* c = findType(*child, t, activeOnly)) return c;
  return nullptr;
}

// A script waits at most an hour of game time in one line, so that a typing slip cannot run forever.
constexpr double kMaxWaitSeconds = 3600;
// This limit counts frames, so unlike the limit on seconds it does not depend on the frame time.
constexpr long long kMaxFrames = 1000000;

// The order of the tests decides the type: a quoted word is a string whatever it holds, then come
// int, float, bool, null and @address, and what is left is a string. So 12 is an int, 12.5 a float
// and "12" a string. An @address that finds nothing gives an object value holding null.
Value toValue(World& w, const std::string& word) {
  if (quoted(word)) return Value::ofString(plain(word));
  long long n = 0;
  double d = 0;
  if (toInt(word, n) && n >= INT_MIN && n <= INT_MAX) return Value::ofInt(static_cast<int>(n));
  if (toNumber(word, d)) return Value::ofFloat(static_cast<float>(d));
  if (word == "true" || word == "false") return Value::ofBool(word == "true");
  if (word == "null") return Value();
  if (!word.empty() && word[0] == '@') return Value::ofObject(findAddressed(w, word.substr(1)));
  return Value::ofString(word);
}

std::optional<Key> keyNamed(const std::string& n) { return keyByName(n); }

// Where each command names an object, so `first TYPE` there can be read as one address.
int addressAt(const std::vector<std::string>& w) {
  static const char* one[] = {"tap", "press", "release", "call", "activate", "deactivate", "add", "enable", "disable", "move"};
  for (const char* c : one)
    if (w[0] == c) return 1;
  if (w[0] == "set" && w.size() > 1 && w[1] == "field") return 2;
  return -1;
}

// Checks that name an object right after their own name.
bool checkHasAddress(const std::string& what) {
  static const char* withAddress[] = {"active",   "inactive", "exists",   "missing",  "enabled", "disabled",
                                      "text",     "field",    "material", "colour",   "color",   "sprite",
                                      "playing",  "paused",   "stopped",  "plays",    "one-shots", "camera",
                                      "view",     "position", "rotation", "speed",    "facing",  "state",
                                      "uncovered"};
  for (const char* c : withAddress)
    if (what == c) return true;
  return false;
}

// Turns the two words first Button into the single address [Button], so later code sees a fixed
// number of words. A quoted "first" carries the quote mark and does not match, which leaves a way
// to name an object called first. With no word after it, first is also left alone.
void mergeFirst(std::vector<std::string>& w, size_t at) {
  if (at + 1 < w.size() && w[at] == "first") {
    w[at] = "[" + plain(w[at + 1]) + "]";
    w.erase(w.begin() + static_cast<long>(at) + 1);
  }
}

}  // namespace

// Explains a failed lookup. The longer text, which names the type, is used when the bracket is not
// closed or the type is not registered; a registered type that no object carries gets the plain
// message.
std::string missingObject(const std::string& address) {
  if (address.size() > 2 && address[0] == '[') {
    size_t close = address.find(']');
    // With [Car] the closing bracket is at index 4, so 3 characters from index 1 give Car. Without
    // a closing bracket the rest of the address is taken.
    std::string type = address.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    if (close == std::string::npos || !Registry::global().find(type))
      return address + ": expected an object, or a registered component type in [...], found none and \"" + type + "\"";
  }
  return address + ": expected an object, found none";
}

// Resolves a plain path through the world, or [TYPE] with an optional /child path to the first
// object carrying that component. Returns null when nothing matches.
GameObject* findAddressed(World& world, const std::string& address) {
  if (address.size() < 3 || address[0] != '[') return world.findAny(address);
  size_t close = address.find(']');
  const TypeInfo* t = close == std::string::npos ? nullptr : Registry::global().find(address.substr(1, close - 1));
  if (!t) return world.findAny(address);  // an object whose name starts with '['
  Component* c = nullptr;
  // Every root is searched for an active match before inactive objects are considered, so an
  // active object in a later root wins over an inactive one in an earlier root.
  for (bool activeOnly : {true, false}) {
    for (GameObject* r : world.roots())
      if ((c = findType(*r, *t, activeOnly))) break;
    if (c) break;
  }
  if (!c) return nullptr;
  if (close + 1 >= address.size()) return &c->gameObject();
  // After the bracket just a child path may follow. For [Car]/Wheel the bracket closes at 4, the
  // slash is at 5 and Wheel starts at 6; text such as [Car]Wheel finds nothing.
  if (address[close + 1] != '/') return nullptr;
  return c->gameObject().findChild(address.substr(close + 2));
}

// Looks no further than the first line that holds words. Without an options line there, the result
// is nullopt. A bad option sets error and still returns the options read so far, so the caller has
// to check error before using them.
std::optional<ScenarioOptions> scenarioOptions(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string e;
    auto w = splitWords(raw, e);
    if (!e.empty()) return std::nullopt;  // the runner reports it with its line
    if (w.empty()) continue;
    if (w[0] != "options") return std::nullopt;
    ScenarioOptions o;
    o.line = lineNo;
    for (size_t i = 1; i < w.size(); ++i) {
      // k refers to the option's own word, so it still names the option after ++i has moved on to
      // the values.
      const std::string& k = w[i];
      auto needs = [&](size_t n, const char* form) {
        // True when n more words follow. For a bare "options size" i is 1 and there are 2 words,
        // so 1 + 1 < 2 fails and the error is set.
        if (i + n < w.size()) return true;
        error = "options: " + k + " needs " + form;
        return false;
      };
      if (k == "frame-time") {
        double d = 0;
        if (!needs(1, "seconds")) return o;
        if (!toNumber(w[++i], d) || d < 1e-4 || d > 1) {
          error = "options: frame-time expects seconds between 0.0001 and 1, got \"" + plain(w[i]) + "\"";
          return o;
        }
        o.frameTime = d;
      } else if (k == "size") {
        if (!needs(1, "WIDTHxHEIGHT")) return o;
        std::string v = plain(w[++i]);
        size_t x = v.find('x');
        long long width = 0, height = 0;
        // Splits at the first x, so 1280x720 gives 1280 and 720. The range tests run after both
        // conversions have succeeded and also cap the size at 7680x4320, which keeps the casts to
        // int within range.
        if (x == std::string::npos || !toInt(v.substr(0, x), width) || !toInt(v.substr(x + 1), height) || width < 320 ||
            height < 240 || width > 7680 || height > 4320) {
          error = "options: size expects WIDTHxHEIGHT such as 1280x720 (at least 320x240), got \"" + v + "\"";
          return o;
        }
        o.size = std::pair<int, int>{static_cast<int>(width), static_cast<int>(height)};
      } else if (k == "scene") {
        if (!needs(1, "a scene name")) return o;
        o.scene = plain(w[++i]);
      } else if (k == "play") {
        if (!needs(1, "MODE:LEVEL")) return o;
        std::string v = plain(w[++i]);
        size_t c = v.find(':');
        long long m = 0, l = 0;
        // Accepts modes 1 to 5 and levels 0 to 1000. Mode 0 must stay refused, because the check
        // after the loop reads a zero mode as no play option.
        if (c == std::string::npos || !toInt(v.substr(0, c), m) || !toInt(v.substr(c + 1), l) || m < 1 || m > 5 ||
            l < 0 || l > 1000) {
          error = "options: play expects MODE:LEVEL such as 4:0, got \"" + v + "\"";
          return o;
        }
        o.playMode = static_cast<int>(m);
        o.playLevel = static_cast<int>(l);
      } else if (k == "int" || k == "string") {
        if (!needs(2, "a key and a value")) return o;
        ScenarioOptions::Entry e;
        e.key = plain(w[++i]);
        if (e.key.empty()) {
          error = "options: " + k + " needs a save key, got an empty one";
          return o;
        }
        e.isInt = k == "int";
        const std::string& v = w[++i];
        // The number is read as 64 bits and then held to the 32-bit range, so a value that is too
        // large is refused instead of wrapping.
        if (e.isInt && (!toInt(v, e.number) || e.number < INT_MIN || e.number > INT_MAX)) {
          error = "options: int " + e.key + " expects a whole number, got \"" + plain(v) + "\"";
          return o;
        }
        e.text = plain(v);
        // Entries keep the order of the line, and a repeated key is stored twice.
        o.saves.push_back(e);
      } else {
        error = "options: unknown option \"" + plain(k) + "\" (frame-time, size, scene, play, int, string)";
        return o;
      }
    }
    // Tested after the loop, so the order of scene and play on the line does not matter. An empty
    // scene name counts as no scene.
    if (!o.scene.empty() && o.playMode) error = "options: scene and play cannot be used together";
    return o;
  }
  return std::nullopt;
}

// wait and until divide seconds by frameTime to get a number of steps, so it has to be above zero
// and match the time that one call of step advances.
Scenario::Scenario(World& world, std::function<void()> step, float frameTime)
    : world_(world), step_(std::move(step)), frameTime_(frameTime) {}

// Looks the vehicle up by its address on each call instead of keeping a pointer, so a vehicle that
// has gone is skipped without an error and one that appears later under the same address is driven
// again. A car is tried before a motorbike, and the motorbike gets no handbrake value.
void Scenario::holdVehicleInput() {
  if (!held_) return;
  GameObject* o = findAddressed(world_, held_->path);
  if (!o) return;
  if (auto* car = o->getComponent<CarController>()) {
    car->autopilot = true;
    car->throttleInput = held_->throttle;
    car->steerInput = held_->steer;
    car->brakeInput = held_->brake;
    car->handbrakeInput = held_->handbrake;
  } else if (auto* bike = o->getComponent<MotorbikeController>()) {
    bike->autopilot = true;
    bike->throttleInput = held_->throttle;
    bike->steerInput = held_->steer;
    bike->brakeInput = held_->brake;
  }
}

// The held input is written before the step so that this very frame can use it. Code that advances
// the game should call this and not step_, or the vehicle would miss a frame of input.
void Scenario::stepOnce() {
  holdVehicleInput();
  step_();
}

// Ends early once the world has asked to quit. A count of zero runs nothing, so wait 0 passes
// without a step.
void Scenario::frames(long long n) {
  for (long long i = 0; i < n && !world_.quitRequested(); ++i) stepOnce();
}

bool Scenario::runFile(const std::string& file, std::ostream& err) {
  std::error_code ec;
  // Tested before opening, because on some systems a folder opens as a stream and would then look
  // like an empty script that passes. The error code form does not throw; a missing file falls
  // through to the message below.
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

// Runs the lines in order and stops at the first failure, writing the script name, line number and
// raw line to err. A quit with exit code 0 is no failure: later lines are still carried out, but
// frames no longer advance the game.
bool Scenario::runText(const std::string& text, const std::string& name, std::ostream& err) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  bool firstCommand = true;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string error;
    auto words = splitWords(raw, error);
    std::string failure = error;
    if (failure.empty() && !words.empty()) {
      // The content of the options line is not looked at here, just its place. Blank and comment
      // lines do not clear firstCommand, so they may come before it.
      if (words[0] == "options") {
        if (!firstCommand)
          failure = "options: expected on the first line of the script, found on line " + std::to_string(lineNo);
      } else if (!line(words, failure) && failure.empty()) {
        failure = "failed";
      }
      firstCommand = false;
    }
    // A malformed line says what form was expected and what it found.
    if (failure.rfind("usage: ", 0) == 0) {
      std::string found;
      // line may already have merged first TYPE, so the words shown can differ from the script;
      // the raw line is printed below them. scenarioWord puts the quotes back where a word needs
      // them.
      for (const auto& x : words) found += (found.empty() ? "" : " ") + scenarioWord(plain(x));
      failure = "expected " + failure.substr(7) + ", found \"" + found + "\"";
    }
    if (!failure.empty()) {
      err << name << ":" << lineNo << ": " << failure << "\n    " << raw << "\n";
      return false;
    }
    // Checked after each line, so the error is reported at the command during which the game
    // stopped.
    if (world_.quitRequested() && world_.exitCode() != 0) {
      err << name << ":" << lineNo << ": the game stopped with an error (see the log above)\n";
      return false;
    }
  }
  return true;
}

// Writes a value straight into a component's field, found through the registry. The field's kind
// decides how many words are needed and how they are read. On a wrong value the field keeps its
// old content, because each case checks its input before it stores.
bool Scenario::setField(const std::vector<std::string>& w, std::string& failure) {
  // set field PATH TYPE.FIELD VALUE...
  const std::string usage = "usage: set field PATH TYPE.FIELD VALUE";
  if (w.size() < 5) { failure = usage; return false; }
  GameObject* o = findAddressed(world_, plain(w[2]));
  if (!o) { failure = missingObject(plain(w[2])); return false; }
  size_t dot = w[3].find('.');
  const TypeInfo* t = dot == std::string::npos ? nullptr : Registry::global().find(w[3].substr(0, dot));
  Component* c = t ? o->getComponent(*t) : nullptr;
  if (!c) { failure = plain(w[2]) + ": expected a " + w[3].substr(0, dot) + " component, found none"; return false; }
  // The field is looked up on the type the found component reports for itself, not on the type
  // named in the script.
  const FieldInfo* f = c->type().field(w[3].substr(dot + 1));
  if (!f) { failure = t->name + ": expected a field " + w[3].substr(dot + 1) + ", found none"; return false; }
  // addr is an untyped pointer to the field's memory. Each cast below relies on ft.kind describing
  // the real type stored there, so a new kind needs its own matching case.
  void* addr = f->address(c);
  const FieldType& ft = f->type;
  std::vector<std::string> v(w.begin() + 4, w.end());
  // Requires between min and max words, all of them numbers, and fills out in order. Entries
  // without a word keep what the caller put there.
  auto numbers = [&](size_t min, size_t max, float* out) {
    if (v.size() < min || v.size() > max) return false;
    for (size_t i = 0; i < v.size(); ++i) {
      double d = 0;
      if (!toNumber(v[i], d)) return false;
      out[i] = static_cast<float>(d);
    }
    return true;
  };
  auto wrong = [&](const std::string& want) {
    std::string got;
    for (auto& x : v) got += (got.empty() ? "" : " ") + plain(x);
    failure = w[3] + " is " + fieldKindName(ft.kind) + ": expected " + want + ", found \"" + got + "\"";
    return false;
  };
  // The last default is the alpha of a colour: 0.2 0.4 0.6 fills three entries and leaves alpha at
  // 1.
  float n[4] = {0, 0, 0, 1};
  switch (ft.kind) {
    case FieldKind::Int: {
      long long x = 0;
      if (v.size() != 1 || !toInt(v[0], x) || x < INT_MIN || x > INT_MAX) return wrong("a whole number");
      *static_cast<int*>(addr) = static_cast<int>(x);
      return true;
    }
    case FieldKind::Float:
      if (!numbers(1, 1, n)) return wrong("a number");
      *static_cast<float*>(addr) = n[0];
      return true;
    case FieldKind::Bool:
      if (v.size() != 1 || (v[0] != "true" && v[0] != "false")) return wrong("true or false");
      *static_cast<bool*>(addr) = v[0] == "true";
      return true;
    case FieldKind::String:
      if (v.size() != 1) return wrong("one word or a \"quoted text\"");
      *static_cast<std::string*>(addr) = plain(v[0]);
      return true;
    case FieldKind::Vec2:
      if (!numbers(2, 2, n)) return wrong("two numbers");
      *static_cast<Vec2*>(addr) = {n[0], n[1]};
      return true;
    case FieldKind::Vec3:
      if (!numbers(3, 3, n)) return wrong("three numbers");
      *static_cast<Vec3*>(addr) = {n[0], n[1], n[2]};
      return true;
    case FieldKind::Color:
      if (!numbers(3, 4, n)) return wrong("R G B [A] between 0 and 1");
      *static_cast<Color*>(addr) = {n[0], n[1], n[2], n[3]};
      return true;
    case FieldKind::Enum: {
      std::string names;
      // Matches by name and stores the position in the list. When no name matches, the loop has
      // run to its end, so the message lists all the names.
      for (size_t i = 0; i < ft.enumNames.size(); ++i) {
        if (v.size() == 1 && plain(v[0]) == ft.enumNames[i]) { ft.setEnum(addr, static_cast<int>(i)); return true; }
        names += (i ? ", " : "") + ft.enumNames[i];
      }
      return wrong("one of " + names);
    }
    case FieldKind::Object:
    case FieldKind::Component: {
      if (v.size() != 1) return wrong("a path or null");
      // Just the bare word null clears the reference; a quoted "null" still has its quote mark
      // here and is looked up as an object.
      if (v[0] == "null") { ft.setRef(addr, nullptr); return true; }
      std::string path = plain(v[0]);
      if (!path.empty() && path[0] == '@') path = path.substr(1);
      GameObject* target = findAddressed(world_, path);
      if (!target) return wrong("the path of an object");
      if (ft.kind == FieldKind::Object) { ft.setRef(addr, asObject(target)); return true; }
      // The wanted type comes from the function when one is set, otherwise from the stored
      // pointer. If neither gives a type, the line fails.
      const TypeInfo* want = ft.componentTypeOf ? ft.componentTypeOf() : ft.componentType;
      Component* rc = want ? target->getComponent(*want) : nullptr;
      if (!rc) return wrong("an object with a " + (want ? want->name : std::string("?")) + " component");
      ft.setRef(addr, rc);
      return true;
    }
    case FieldKind::Asset: {
      if (v.size() != 1) return wrong("an asset name or null");
      if (v[0] == "null") { ft.setAsset(addr, nullptr); return true; }
      auto a = world_.assets().load(ft.assetKind, plain(v[0]));
      if (!a) { failure = "set field " + w[3] + ": " + world_.assets().lastError(); return false; }
      ft.setAsset(addr, a);
      return true;
    }
    case FieldKind::Event:
    case FieldKind::Array:
      failure = w[3] + " is " + fieldKindName(ft.kind) + ": a script cannot set it (set its parts in the scene file)";
      return false;
  }
  // Reached when the kind matches none of the cases above, since each of them returns.
  return wrong("a value");
}

// Carries out one command and returns true when it is done, or false with failure set. w must hold
// at least one word and is changed in place when first TYPE is merged. Most commands act at once
// without running a frame, so their effect on the game may need a following wait or frames.
bool Scenario::line(std::vector<std::string>& w, std::string& failure) {
  if (int at = addressAt(w); at > 0) mergeFirst(w, static_cast<size_t>(at));
  if ((w[0] == "expect" || w[0] == "until") && w.size() > 2 && checkHasAddress(w[1])) mergeFirst(w, 2);
  // Relies on the merge above having run. In expect facing first Car first Goal, that merge leaves
  // [Car] at index 2 and moves the second first to index 3, where this one turns it into [Goal].
  if ((w[0] == "expect" || w[0] == "until") && w.size() > 3 && w[1] == "facing") mergeFirst(w, 3);  // its target
  const std::string& cmd = w[0];
  auto need = [&](size_t n, const char* form) {
    if (w.size() == n) return true;
    failure = "usage: " + std::string(form);
    return false;
  };
  if (cmd == "load") {
    if (!need(2, "load SCENE (a name or build position)")) return false;
    long long n = 0;
    // A number is taken as a build position and anything else as a scene name. The range test
    // comes before the cast to int, so a large number fails instead of wrapping.
    bool ok = toInt(w[1], n) ? n >= 0 && n < INT_MAX && world_.scenes().load(static_cast<int>(n))
                             : world_.scenes().load(plain(w[1]));
    if (!ok) { failure = "no scene " + plain(w[1]) + " in the build list"; return false; }
    frames(1);
    return true;
  }
  if (cmd == "wait") {
    double s = 0;
    if (!need(2, "wait SECONDS") || !toNumber(w[1], s) || s < 0) { failure = "usage: wait SECONDS"; return false; }
    if (s > kMaxWaitSeconds) { failure = "wait " + w[1] + ": at most 3600 seconds in one line"; return false; }
    // Rounds to the nearest whole frame. With a frame time of 0.02, wait 0.5 runs 25 frames, while
    // wait 0.005 gives 0.25 and runs none.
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
    GameObject* o = findAddressed(world_, plain(w[1]));
    if (!o) { failure = missingObject(plain(w[1])); return false; }
    UiSystem* ui = world_.system<UiSystem>();
    // Remembers how much was logged before the attempt, so that a failure quotes a line written by
    // this attempt and not an older one.
    size_t logged = world_.log().written();
    bool ok = false;
    if (cmd == "tap") {
      ok = ui->tap(*o);
    } else if (auto at = ui->screenCenterOf(*o)) {
      // press and release send half a tap each, at the object's centre with pointer id 0. A frame
      // follows each of them, so a press stays down while later lines run until a release is sent.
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
  if (cmd == "pointer") {
    // pointer down|up|move X Y [ID]: a raw touch or mouse event in window pixels (what a recording
    // holds); it reaches the interface on the next frame.
    double x = 0, y = 0;
    long long id = 0;
    if (w.size() < 4 || w.size() > 5 || (w[1] != "down" && w[1] != "up" && w[1] != "move") || !toNumber(w[2], x) ||
        !toNumber(w[3], y) || (w.size() == 5 && (!toInt(w[4], id) || id < 0 || id > INT_MAX))) {
      failure = "usage: pointer down|up|move X Y [ID]";
      return false;
    }
    PointerEvent::Type t = w[1] == "down" ? PointerEvent::Type::Down
                           : w[1] == "up" ? PointerEvent::Type::Up
                                          : PointerEvent::Type::Move;
    Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    // Just pointer 0 also updates the stored pointer position; moves of other ids are sent as
    // events alone.
    if (id == 0 && t == PointerEvent::Type::Move) world_.input().setPointerPosition(p);
    world_.input().pushPointer({t, p, static_cast<int>(id)});
    return true;
  }
  if (cmd == "tilt") {
    double x = 0, y = 0, z = 0;
    if (w.size() == 2 && w[1] == "none") { world_.input().setAcceleration(std::nullopt); return true; }
    if (w.size() != 4 || !toNumber(w[1], x) || !toNumber(w[2], y) || !toNumber(w[3], z)) {
      failure = "usage: tilt X Y Z (gravity in g, device axes) or tilt none";
      return false;
    }
    world_.input().setAcceleration(Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    return true;
  }
  if (cmd == "call") {
    if (w.size() < 3) { failure = "usage: call PATH TYPE.METHOD [ARGS...]"; return false; }
    for (size_t i = 3; i < w.size(); ++i) {
      // A whole number past 32 bits would wrap (2147483648 to -2147483648) or turn into a float.
      const std::string& a = w[i];
      // Picks out words made of digits and signs with at least one digit. 2.5 and 1e10 hold other
      // characters, so they skip this test and are left to toValue.
      const bool whole = !quoted(a) && a.find_first_of("0123456789") != std::string::npos &&
                         a.find_first_not_of("+-0123456789") == std::string::npos;
      long long n = 0;
      if (whole && (!toInt(a, n) || n < INT_MIN || n > INT_MAX)) {
        failure = "call " + w[2] + ": argument " + a + " does not fit a 32-bit integer";
        return false;
      }
    }
    GameObject* o = findAddressed(world_, plain(w[1]));
    if (!o) { failure = missingObject(plain(w[1])); return false; }
    size_t dot = w[2].find('.');
    if (dot == std::string::npos) { failure = "usage: call PATH TYPE.METHOD [ARGS...]"; return false; }
    const TypeInfo* t = Registry::global().find(w[2].substr(0, dot));
    Component* c = t ? o->getComponent(*t) : nullptr;
    if (!c) { failure = plain(w[1]) + ": expected a " + w[2].substr(0, dot) + " component, found none"; return false; }
    const MethodInfo* m = c->type().method(w[2].substr(dot + 1));
    if (!m) {
      failure = w[2].substr(0, dot) + ": expected a method " + w[2].substr(dot + 1) + ", found none";
      return false;
    }
    std::vector<Value> args;
    for (size_t i = 3; i < w.size(); ++i) args.push_back(toValue(world_, w[i]));
    // An exception from the called method becomes a failure of this line, so the script stops with
    // a message and the exception does not leave the runner.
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
      // The key at that place on the keyboard: it works what the player bound to it.
      world_.input().press(*k, true);
      // One frame runs with the key down and one after it is up, so code that reads the key once
      // per frame sees both states. down and up run no frame themselves, and the key stays down
      // until the script lets go.
      frames(1);
      world_.input().press(*k, false);
      frames(1);
    } else if (w[1] == "down" || w[1] == "up") {
      world_.input().press(*k, w[1] == "down");
    } else {
      failure = "usage: key down|up|tap KEY";
      return false;
    }
    return true;
  }
  // Has to come before the plain drive command below, which would read the word vehicle as a
  // throttle and refuse the line.
  if (cmd == "drive" && w.size() >= 2 && w[1] == "vehicle") {
    // drive vehicle PATH THROTTLE STEER BRAKE HANDBRAKE: the vehicle's own inputs, given before
    // every frame as the autopilot gives them (the on-screen controls leave it alone); `drive
    // vehicle off` hands it back to the player.
    if (w.size() == 3 && w[2] == "off") {
      // The autopilot flag must be cleared before held_ is reset, because the address in held_ is
      // what finds the vehicle. With nothing held, the command simply succeeds.
      if (held_)
        if (GameObject* o = findAddressed(world_, held_->path)) {
          if (auto* car = o->getComponent<CarController>()) car->autopilot = false;
          if (auto* bike = o->getComponent<MotorbikeController>()) bike->autopilot = false;
        }
      held_.reset();
      return true;
    }
    double t = 0, s = 0, b = 0, h = 0;
    if (w.size() != 7 || !toNumber(w[3], t) || !toNumber(w[4], s) || !toNumber(w[5], b) || !toNumber(w[6], h)) {
      failure = "usage: drive vehicle PATH THROTTLE STEER BRAKE HANDBRAKE, or drive vehicle off";
      return false;
    }
    GameObject* o = findAddressed(world_, plain(w[2]));
    if (!o || (!o->getComponent<CarController>() && !o->getComponent<MotorbikeController>())) {
      failure = "drive vehicle: expected a car or motorbike at " + plain(w[2]) + ", found " +
                (o ? "none on that object" : "no object");
      return false;
    }
    // Just stores the input; the vehicle gets it in holdVehicleInput before the next step. The
    // values are passed on as given, without a range check.
    held_ = HeldInput{plain(w[2]), static_cast<float>(t), static_cast<float>(s), static_cast<float>(b),
                      static_cast<float>(h)};
    return true;
  }
  if (cmd == "drive") {
    // drive THROTTLE STEER [BRAKE [HANDBRAKE]]: what a game controller would give.
    double t = 0, s = 0, b = 0, h = 0;
    // The brake and handbrake may be left out and then count as 0, so drive 1 0 also releases a
    // brake set by an earlier line.
    if (w.size() < 3 || w.size() > 5 || !toNumber(w[1], t) || !toNumber(w[2], s) ||
        (w.size() > 3 && !toNumber(w[3], b)) || (w.size() > 4 && !toNumber(w[4], h))) {
      failure = "usage: drive THROTTLE STEER [BRAKE [HANDBRAKE]]";
      return false;
    }
    Input& in = world_.input();
    in.padThrottle = static_cast<float>(t);
    in.padSteer = static_cast<float>(s);
    in.padBrake = static_cast<float>(b);
    // The handbrake is a switch here: a value above 0.5 pulls it, and 0.5 itself does not.
    in.padHandbrake = h > 0.5;
    return true;
  }
  if (cmd == "timescale") {
    double s = 0;
    if (!need(2, "timescale X") || !toNumber(w[1], s) || s < 0) { failure = "usage: timescale X"; return false; }
    // wait and until count steps from frameTime_, so this factor does not change how many frames
    // they run.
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
  if (cmd == "ads") {
    // The simulated ad network: how a unit answers from now on, and the player on the ad card.
    auto* sdk = dynamic_cast<ads::SimulatedAds*>(world_.ads());
    if (!sdk) { failure = "no ads SDK in this run"; return false; }
    // Left unset on purpose of order: parseFill is the last test before setFill, so fill is used
    // just when it has been parsed.
    ads::Fill fill;
    long long amount = 0;
    if (w.size() == 4 && w[1] == "fill" && ads::parseFill(w[3], fill)) sdk->setFill(plain(w[2]), fill);
    else if (w.size() == 2 && w[1] == "earn") sdk->finishWatching();
    else if (w.size() == 3 && w[1] == "earn" && toInt(w[2], amount) && amount >= 0 && amount <= INT_MAX)
      sdk->finishWatching(static_cast<int>(amount));
    else if (w.size() == 2 && w[1] == "close") sdk->closeFullScreen();
    else { failure = "usage: ads fill UNIT ok|fail|none, ads earn [AMOUNT], ads close"; return false; }
    return true;
  }
  if (cmd == "memory") {
    long long mb = 0;
    if (w.size() != 2 || !toInt(w[1], mb) || mb <= 0 || mb > INT_MAX) {
      failure = "usage: memory MB (the device's memory in megabytes, 1 or more)";
      return false;
    }
    world_.device().overrideSystemMemoryMB(mb);
    return true;
  }
  if (cmd == "enable" || cmd == "disable") {
    if (w.size() != 3) { failure = "usage: " + cmd + " PATH TYPE"; return false; }
    GameObject* o = findAddressed(world_, plain(w[1]));
    if (!o) { failure = missingObject(plain(w[1])); return false; }
    const TypeInfo* t = Registry::global().find(plain(w[2]));
    Component* c = t ? o->getComponent(*t) : nullptr;
    if (!c) { failure = plain(w[1]) + ": expected a " + plain(w[2]) + " component, found none"; return false; }
    c->setEnabled(cmd == "enable");
    return true;
  }
  if (cmd == "move") {
    double x = 0, y = 0, z = 0;
    if (w.size() != 5 || !toNumber(w[2], x) || !toNumber(w[3], y) || !toNumber(w[4], z)) {
      failure = "usage: move PATH X Y Z (a world position)";
      return false;
    }
    GameObject* o = findAddressed(world_, plain(w[1]));
    if (!o) { failure = missingObject(plain(w[1])); return false; }
    const Vec3 to{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    // A body is moved with its simulation, at rest, so it does not fly off or snap back.
    if (auto* body = o->getComponent<Rigidbody>()) {
      body->teleport(to, o->transform().rotation());
      body->setVelocity({});
      body->setAngularVelocity({});
    } else {
      o->transform().setPosition(to);
    }
    return true;
  }
  // Handled before the save commands, whose check for exactly four words would refuse the longer
  // set field form.
  if (cmd == "set" && w.size() >= 2 && w[1] == "field") return setField(w, failure);
  if (cmd == "set") {
    if (!need(4, "set int|string KEY VALUE, or set field PATH TYPE.FIELD VALUE")) return false;
    long long n = 0;
    if (plain(w[2]).empty()) { failure = "set " + w[1] + ": the save key is empty"; return false; }
    if (w[1] == "int" && toInt(w[3], n) && n >= INT_MIN && n <= INT_MAX)
      world_.prefs().setInt(plain(w[2]), static_cast<int>(n));
    else if (w[1] == "string") world_.prefs().setString(plain(w[2]), plain(w[3]));
    else { failure = "usage: set int|string KEY VALUE (int: a whole number that fits 32 bits)"; return false; }
    return true;
  }
  if (cmd == "add") {
    if (!need(3, "add PATH TYPE")) return false;
    GameObject* o = findAddressed(world_, plain(w[1]));
    if (!o) { failure = missingObject(plain(w[1])); return false; }
    const TypeInfo* t = Registry::global().find(plain(w[2]));
    if (!t) { failure = "add: expected a registered component type, found \"" + plain(w[2]) + "\""; return false; }
    // A type without a create function cannot be built, so it is refused here before addComponent
    // is asked for it.
    if (!t->create) {
      failure = "add: expected a type that can be added, found " + t->name + ", which is abstract";
      return false;
    }
    o->addComponent(*t);
    return true;
  }
  if (cmd == "activate" || cmd == "deactivate") {
    if (!need(2, "activate PATH")) return false;
    GameObject* o = findAddressed(world_, plain(w[1]));
    if (!o) { failure = missingObject(plain(w[1])); return false; }
    o->setActive(cmd == "activate");
    return true;
  }
  if (cmd == "screenshot") {
    if (!need(2, "screenshot FILE")) return false;
    // Set beforehand as the reason for a run that has no screenshot function. When there is one
    // and it fails, it can replace this text with its own.
    std::string error = "expected a window, found none (screenshots need a run without --headless)";
    if (!screenshot_ || !screenshot_(plain(w[1]), error)) {
      failure = "screenshot " + plain(w[1]) + ": " + error;
      return false;
    }
    return true;
  }
  if (cmd == "expect") return check(w, 1, failure);
  if (cmd == "until") {
    // until CHECK... within SECONDS
    if (w.size() < 4 || w[w.size() - 2] != "within") { failure = "usage: until CHECK... within SECONDS"; return false; }
    double s = 0;
    if (!toNumber(w.back(), s) || s < 0) { failure = "usage: until CHECK... within SECONDS"; return false; }
    if (s > kMaxWaitSeconds) { failure = "within " + w.back() + ": at most 3600 seconds"; return false; }
    // Drops within SECONDS, which leaves the same words an expect line would have, so both
    // commands share check.
    std::vector<std::string> c(w.begin(), w.end() - 2);
    long long limit = std::llround(s / frameTime_);
    // The check runs before the first step, so a condition that already holds passes without time
    // going by. With a frame time of 0.02, within 1 gives a limit of 50: up to 50 steps and 51
    // checks. within 0 checks once.
    for (long long i = 0;; ++i) {
      std::string f;
      if (check(c, 1, f)) return true;
      if (i >= limit || world_.quitRequested()) {
        // f is made anew on each turn, so the message gives the reason from the last check.
        failure = f + " (still, after " + plain(w.back()) + " s)";
        return false;
      }
      stepOnce();
    }
  }
  if (cmd == "log") {
    // Logs just the first word after the command, so a text with blanks has to be quoted.
    if (w.size() >= 2) world_.log().info("scenario: " + plain(w[1]));
    return true;
  }
  failure = "unknown command " + cmd + " (see docs/scenarios.md)";
  return false;
}

}  // namespace rh
