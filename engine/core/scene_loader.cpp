// SPDX-License-Identifier: MIT
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/animation/animator_controller.h"
#include "engine/core/content_cache.h"
#include "engine/core/files.h"
#include "engine/core/json_file.h"
#include "engine/core/world_internals.h"
#include "platform/animator.h"
#include "platform/asset_library.h"
#include "platform/log.h"
#include "platform/world.h"

namespace rh {

// Turns JSON scene and template files into live objects in a World, and checks a content folder
// for faults. Text comes through the content cache as a shared ParsedFile, which a Builder works
// through in two steps: it creates objects and components, then sets fields, so a reference may
// name something later in the file. Activation is held off until the fields are set. A fault stops
// the build, keeps its first message and removes the roots made so far. Copying a live object
// follows the same two steps, and checkAll() runs builds in scratch worlds.
SceneLoader& loaderOf(World& w);

namespace fs = std::filesystem;

// A read scene or template. It is shared: the content cache keeps it, and so does every event binding
// and reference built from it, which name their place in it only when a message needs one.
struct ParsedFile : SourceSpot::Text, std::enable_shared_from_this<ParsedFile> {
  // Bindings and places point straight into this document, so it must stay unchanged once
  // checked() has handed the file out as const.
  JsonFile json;
  // Set by checked() when the document has an "object" key; build() refuses a template and
  // instantiate() refuses a scene.
  bool isTemplate = false;
  const std::string& file() const { return json.name(); }
  std::string at(const void* value) const override { return json.at(*static_cast<const Json*>(value)); }
  // shared_from_this() needs a ParsedFile owned by a shared_ptr, as parseText() makes it. The
  // value must belong to this same document, because at() casts the pointer back and looks up its
  // position here.
  SourceSpot spot(const Json& value) const { return SourceSpot(shared_from_this(), &value); }
};

namespace {

// Objects nest at most this deep, counting the objects of the templates they are made from, so a
// template that uses itself or an absurd file ends in a message, not a stack overflow.
constexpr int kMaxObjectDepth = kMaxJsonDepth;

// Reads "#rrggbb" or "#rrggbbaa" and writes c only on success. "#ff8000" has 7 characters, so
// three pairs are read: 255, 128 and 0; alpha keeps its preset 255, giving about (1, 0.502, 0, 1).
bool parseHexColor(const std::string& s, Color& c) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
    unsigned x = 0;
    for (size_t d = 0; d < 2; ++d) {
      const char ch = s[1 + 2 * k + d];
      x *= 16;
      if (ch >= '0' && ch <= '9') x += ch - '0';
      else if (ch >= 'a' && ch <= 'f') x += ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F') x += ch - 'A' + 10;
      else return false;
    }
    v[k] = x;
  }
  c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

// Wants exactly n numbers. A failure part way leaves the earlier elements of out already written,
// so callers read into a scratch array and copy it after success.
bool readNumbers(const Json& v, float* out, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t k = 0; k < n; ++k)
    if (!jsonFloat(v[k], out[k])) return false;
  return true;
}

// A list of numbers that holds one no float can: named apart from a plain type mismatch.
bool outOfFloatRange(const Json& v) {
  float f = 0;
  // A number that jsonFloat() refuses, such as 1e39 against a float's limit near 3.4e38.
  if (v.is_number()) return !jsonFloat(v, f);
  if (!v.is_array()) return false;
  // One such element is enough. Elements that are not numbers are passed over, so [1, "a"] counts
  // as a type mismatch.
  for (const Json& e : v)
    if (e.is_number() && !jsonFloat(e, f)) return true;
  return false;
}

// A range's bound as a content file would write it: 0, 0.5, 179.
std::string numberText(double d) {
  // A stream drops trailing zeros, where std::to_string(179.0) would give 179.000000.
  std::ostringstream o;
  o << d;
  return o.str();
}

}  // namespace

// ---- building ---------------------------------------------------------------------------------------

struct SceneLoader::Builder {
  SceneLoader& loader;
  World& world;
  // Held by reference, and places and pending point into its JSON, so the caller must keep the
  // file alive as long as the builder works.
  const ParsedFile& file;
  int depth;        // templates within templates
  int baseLevel;    // how deep the objects of this file start, counting enclosing templates
  std::string error;
  std::vector<GameObject*> fileRoots;  // the roots of this file, for references by path
  std::vector<GameObject*> built;      // roots made by this builder, removed again on a fault

  Builder(SceneLoader& l, World& w, const ParsedFile& f, int d = 0, int base = 0)
      : loader(l), world(w), file(f), depth(d), baseLevel(base) {}

  // Where a fault sits, as a chain of places ("objects[0] \"Hud\" > children[2] \"Timer\""), one
  // entry per object or component: the text of a place is only put together for a message.
  // (A place is kept small: a menu has thousands, and each is written once and read only for a message.)
  static constexpr uint32_t kTop = UINT32_MAX;
  enum class In : uint8_t { Object, Objects, Children, Components };  // "object", "objects[k]", ...
  struct Place {
    // Index in places of the enclosing place, or kTop. It is an index because places grows and its
    // elements move.
    uint32_t up;
    uint32_t index;
    In in;
    // Once read: the object's name (`"Hud"`; "Object" when it has none) or the component's type.
    bool read = false;
    const Json* named = nullptr;
  };
  std::vector<Place> places;

  // Called before the value itself is checked, so that a fault in it can already be located; the
  // name is filled in once read.
  size_t place(size_t up, In in, size_t index = 0) {
    places.push_back({static_cast<uint32_t>(up), static_cast<uint32_t>(index), in});
    return places.size() - 1;
  }
  // Until its name is read a place is just "children[2]". After that an object adds its name in
  // quotes and a component its type without them, as in "components[1] Image".
  std::string label(const Place& p) const {
    static constexpr const char* kIn[] = {"object", "objects", "children", "components"};
    std::string l = kIn[static_cast<int>(p.in)];
    if (p.in != In::Object) l += "[" + std::to_string(p.index) + "]";
    if (!p.read) return l;
    std::string name = "Object";
    if (p.named) jsonString(*p.named, name);
    return l + (p.in == In::Components ? " " + name : " \"" + name + "\"");
  }
  // Follows the up links from the innermost place to kTop, then joins the labels in reverse so the
  // outermost comes first.
  std::string where(size_t at) const {
    std::vector<const Place*> chain;
    for (size_t p = at; p != kTop; p = places[p].up) chain.push_back(&places[p]);
    std::string w;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) w += (w.empty() ? "" : " > ") + label(**it);
    return w;
  }

  // A component that exists but whose fields are still to be set; fields is its JSON object and at
  // its place for messages.
  struct Pending {
    Component* component;
    const Json* fields;
    size_t at;
  };
  std::vector<Pending> pending;

  // Keeps the first message, so a caller that fails in turn does not hide the cause. The result is
  // false for a direct return; functions that return a pointer follow the call with ", nullptr".
  bool fail(const Json& node, const std::string& where, const std::string& what) {
    if (error.empty()) error = file.json.at(node) + ": " + where + ": " + what;
    return false;
  }

  // Finds an object by path: "." is the owner, "./x" lies below it, "../x" starts from its parent,
  // and other paths start from a root of this file. Null means not found. A template's root has no
  // parent while its fields are set, so a path in a template cannot climb to the object that uses
  // it.
  GameObject* resolve(const std::string& path, GameObject* owner) {
    if (path == ".") return owner;
    if (path.rfind("./", 0) == 0) return owner->findChild(path.substr(2));
    if (path.rfind("../", 0) == 0) {
      GameObject* base = owner->parent();
      std::string rest = path.substr(3);
      // Each further "../" goes one parent up: for "../../Hud/Timer" base ends as the grandparent
      // and rest as "Hud/Timer". Climbing past a root leaves base null.
      while (base && rest.rfind("../", 0) == 0) { base = base->parent(); rest = rest.substr(3); }
      return base ? (rest.empty() ? base : base->findChild(rest)) : nullptr;
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : fileRoots)
      if (r->name() == first) {
        // Without a slash the root itself is meant. Roots may share a name, so when the rest is
        // not found under one of them the search goes on to the next.
        GameObject* o = slash == std::string::npos ? r : r->findChild(path.substr(slash + 1));
        if (o) return o;
      }
    return nullptr;
  }

  // One object of the file, with its subtree. Fields are set later, once every object exists.
  // `level` counts the objects above it, templates included.
  GameObject* object(const Json& j, GameObject* parent, size_t at, int level) {
    if (!j.is_object()) return fail(j, where(at), "expected an object, found " + describeJson(j)), nullptr;
    if (level >= kMaxObjectDepth)
      return fail(j, where(at), "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep (counting templates)"), nullptr;
    // One pass over the keys: each known one is kept for below, the first unknown one is a fault.
    enum Key { kName, kTag, kActive, kPosition, kRotation, kScale, kTemplate, kComponents, kChildren, kKeep, kKeys };
    static constexpr std::string_view known[kKeys] = {"name", "tag", "active", "position", "rotation", "scale", "template",
                                                      "components", "children", "keep"};
    // Null marks a key the file leaves out; the value from the template or the new object then
    // stands.
    const Json* key[kKeys] = {};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto k = std::find(std::begin(known), std::end(known), it.key());
      if (k == std::end(known))
        return fail(*it, where(at), "unknown key \"" + std::string(it.key()) +
                    "\" (an object has name, tag, active, position, rotation, scale, template, components, children, keep)"), nullptr;
      key[k - std::begin(known)] = &*it;
    }
    std::string name = "Object";
    if (key[kName] && !jsonString(*key[kName], name))
      return fail(*key[kName], where(at), "name: expected a string, found " + describeJson(*key[kName])), nullptr;
    // From here on where(at) can show the name, so faults below read objects[0] "Hud" instead of
    // objects[0].
    places[at].read = true;
    places[at].named = key[kName];
    GameObject* obj = nullptr;
    if (key[kTemplate]) {
      const Json& tj = *key[kTemplate];
      std::string tpath;
      if (!jsonString(tj, tpath)) return fail(tj, where(at), "template: expected a path, found " + describeJson(tj)), nullptr;
      // The level check alone would not end a template whose root is made from itself, since the
      // level stays the same at each step; depth grows and does.
      if (depth > 16) return fail(tj, where(at), "templates nest more than 16 deep (does \"" + tpath + "\" use itself?)"), nullptr;
      std::string terr;
      // data keeps the parsed template alive while inner points into it.
      auto data = loader.templateData(tpath, terr);
      if (!data) return fail(tj, where(at), terr), nullptr;
      // The template's root takes the place of this object, so it starts at this object's level
      // and not one deeper.
      Builder inner(loader, world, *data, depth + 1, level);
      // Creates the template's objects and sets their fields before the other keys here are
      // applied. That is why tag, active and position below override the template, while
      // components and children add to it.
      obj = inner.buildTemplate(parent);
      // inner has already removed what it built. Its message is wrapped in this one, so nested
      // templates read from the outside in.
      if (!obj) return fail(tj, where(at), "in template \"" + tpath + "\": " + inner.error), nullptr;
      // Without a "name" key here the object keeps the template's name, not the default "Object".
      if (key[kName]) obj->setName(name);
    } else {
      obj = world.createObject(name, parent);
    }
    // Roots are recorded before the checks below can fail, so discard() finds them. Children are
    // not listed, since they hang from a root that is.
    if (!parent) { built.push_back(obj); fileRoots.push_back(obj); }
    if (const Json* tj = key[kTag]) {
      std::string tag;
      if (!jsonString(*tj, tag)) return fail(*tj, where(at), "tag: expected a string, found " + describeJson(*tj)), nullptr;
      obj->setTag(tag);
    }
    if (const Json* aj = key[kActive]) {
      bool on = true;
      if (!jsonBool(*aj, on)) return fail(*aj, where(at), "active: expected true or false, found " + describeJson(*aj)), nullptr;
      obj->setActive(on);
    }
    float v[3];
    auto numbers = [&](Key k, const char* want) {
      const Json& n = *key[k];
      if (readNumbers(n, v, 3)) return true;
      return fail(n, where(at), std::string(known[k]) + ": " + (outOfFloatRange(n) ? "a number is out of range in " : std::string("expected ") + want + ", found ") + describeJson(n));
    };
    if (key[kPosition]) {
      if (!numbers(kPosition, "[x, y, z]")) return nullptr;
      obj->transform().setLocalPosition({v[0], v[1], v[2]});
    }
    if (key[kRotation]) {
      if (!numbers(kRotation, "Euler angles [x, y, z] in degrees")) return nullptr;
      obj->transform().setLocalEulerAngles({v[0], v[1], v[2]});
    }
    if (key[kScale]) {
      const Json& s = *key[kScale];
      float one = 1;
      // One number scales evenly: 2 becomes (2, 2, 2).
      if (jsonFloat(s, one)) obj->transform().setLocalScale(Vec3::one() * one);
      else if (!s.is_number() && readNumbers(s, v, 3)) obj->transform().setLocalScale({v[0], v[1], v[2]});
      else return fail(s, where(at), "scale: " + (outOfFloatRange(s) ? "a number is out of range in " : std::string("expected [x, y, z] or a number, found ")) + describeJson(s)), nullptr;
    }
    if (const Json* kj = key[kKeep]) {
      bool keep = false;
      if (!jsonBool(*kj, keep)) return fail(*kj, where(at), "keep: expected true or false, found " + describeJson(*kj)), nullptr;
      // On a child, "keep" is checked for its type but has no effect.
      if (keep && !parent) world.keepAcrossLoads(obj);
    }
    if (key[kComponents]) {
      const Json& cs = *key[kComponents];
      if (!cs.is_array()) return fail(cs, where(at), "components: expected a list, found " + describeJson(cs)), nullptr;
      WorldInternals::reserve(*obj, cs.size(), 0);
      for (size_t k = 0; k < cs.size(); ++k) {
        const Json& c = cs[k];
        // Taken before the checks, so even an entry without a type can be located by its index.
        size_t cat = place(at, In::Components, k);
        // "component" names the type when the component has a field called "type" (an Image).
        const char* typeKey = c.is_object() && c.contains("component") ? "component" : "type";
        std::string tname;
        if (!c.is_object() || !c.contains(typeKey) || !jsonString(c[typeKey], tname))
          return fail(c, where(cat), "expected {\"type\": \"ComponentName\", fields...}, found " + describeJson(c)), nullptr;
        const TypeInfo* t = Registry::global().find(tname);
        if (!t) return fail(c[typeKey], where(cat), "unknown component \"" + tname + "\""), nullptr;
        if (!t->create) return fail(c[typeKey], where(cat), "component \"" + tname + "\" cannot be added (it is abstract)"), nullptr;
        Component* comp = obj->addComponent(*t);
        places[cat].read = true;
        places[cat].named = &c[typeKey];
        // Its fields wait until fields() runs, because they may refer to objects and components
        // that are yet to be created.
        pending.push_back({comp, &c, cat});
      }
    }
    if (key[kChildren]) {
      const Json& ch = *key[kChildren];
      if (!ch.is_array()) return fail(ch, where(at), "children: expected a list, found " + describeJson(ch)), nullptr;
      WorldInternals::reserve(*obj, 0, ch.size());
      for (size_t k = 0; k < ch.size(); ++k)
        if (!object(ch[k], obj, place(at, In::Children, k), level + 1)) return nullptr;
    }
    return obj;
  }

  // `at` and `name` say where the value sits: the component's place and the field (".speed", ".list[2]").
  bool value(const Json& v, const FieldType& t, void* addr, GameObject* owner, size_t at, const std::string& name) {
    // The messages sit in lambdas, so the text of a place is put together just when a fault is
    // reported.
    auto here = [&] { return where(at) + name; };
    auto wrong = [&] { return fail(v, here(), "expected " + std::string(fieldKindName(t.kind)) + ", found " + describeJson(v)); };
    auto range = [&] { return fail(v, here(), "out of range: " + describeJson(v)); };
    // A number the field's own range refuses (a negative size or mass, a field of view of 0).
    auto allowed = [&](std::initializer_list<double> numbers) {
      // Bounds are inclusive, and a vector is held to them element by element: with a minimum of
      // 0, [1, -2] is refused.
      for (double n : numbers)
        if (n < t.minimum || n > t.maximum) return false;
      return true;
    };
    auto outside = [&] {
      // An infinite maximum means no upper limit, worded as "0 or more" rather than "from 0 to
      // inf".
      const std::string want = std::isinf(t.maximum) ? numberText(t.minimum) + " or more"
                                                     : "from " + numberText(t.minimum) + " to " + numberText(t.maximum);
      return fail(v, here(), "expected " + want + ", found " + describeJson(v));
    };
    // addr must point at the type that t.kind names, since the casts below are unchecked. Int,
    // Float, Vec2 and Vec3 are written after the range check, so a refused value leaves the field
    // as it was.
    switch (t.kind) {
      case FieldKind::Int: {
        int n = 0;
        if (jsonInt(v, n)) {
          if (!allowed({double(n)})) return outside();
          *static_cast<int*>(addr) = n;
          return true;
        }
        // Once jsonInt() has refused it, 3000000000 is reported as out of range, being an integer
        // too large for an int, while "3" is reported as the wrong type.
        return v.is_number_integer() ? range() : wrong();
      }
      case FieldKind::Float: {
        float f = 0;
        if (jsonFloat(v, f)) {
          if (!allowed({f})) return outside();
          *static_cast<float*>(addr) = f;
          return true;
        }
        return v.is_number() ? range() : wrong();
      }
      case FieldKind::Bool:
        return jsonBool(v, *static_cast<bool*>(addr)) || wrong();
      case FieldKind::String:
        return jsonString(v, *static_cast<std::string*>(addr)) || wrong();
      case FieldKind::Vec2: {
        float n[2];
        if (!readNumbers(v, n, 2)) return outOfFloatRange(v) ? range() : wrong();
        if (!allowed({n[0], n[1]})) return outside();
        *static_cast<Vec2*>(addr) = {n[0], n[1]};
        return true;
      }
      case FieldKind::Vec3: {
        float n[3];
        if (!readNumbers(v, n, 3)) return outOfFloatRange(v) ? range() : wrong();
        if (!allowed({n[0], n[1], n[2]})) return outside();
        *static_cast<Vec3*>(addr) = {n[0], n[1], n[2]};
        return true;
      }
      case FieldKind::Color: {
        Color c;
        // Alpha starts at 1: a list of three numbers leaves n[3] alone, a list of four replaces
        // it.
        float n[4] = {0, 0, 0, 1};
        // The branch is empty because parseHexColor() has already filled c.
        if (v.is_string() && parseHexColor(v.get<std::string>(), c)) {}
        else if (readNumbers(v, n, 3) || readNumbers(v, n, 4)) c = {n[0], n[1], n[2], n[3]};
        else return outOfFloatRange(v) ? range() : wrong();
        *static_cast<Color*>(addr) = c;
        return true;
      }
      case FieldKind::Enum: {
        if (v.is_string()) {
          // Names match exactly, case included. setEnum() is given the name's position in
          // enumNames, so the order of that list matters.
          auto it = std::find(t.enumNames.begin(), t.enumNames.end(), v.get<std::string>());
          if (it == t.enumNames.end()) {
            std::string names;
            for (auto& n : t.enumNames) names += (names.empty() ? "" : ", ") + n;
            return fail(v, here(), "unknown value " + describeJson(v) + " (one of: " + names + ")");
          }
          t.setEnum(addr, static_cast<int>(it - t.enumNames.begin()));
          return true;
        }
        // A number is taken as a position too: with three names, 0 to 2 are accepted and 3 is
        // refused.
        int n = -1;
        if (jsonInt(v, n) && n >= 0 && n < static_cast<int>(t.enumNames.size())) {
          t.setEnum(addr, n);
          return true;
        }
        return wrong();
      }
      case FieldKind::Object:
      case FieldKind::Component: {
        if (v.is_null()) { t.setRef(addr, nullptr); return true; }
        std::string path;
        if (!jsonString(v, path)) return wrong();
        GameObject* o = resolve(path, owner);
        if (!o) return fail(v, here(), "dangling reference: no object \"" + path + "\" in this file");
        // pending[current] is the component being filled, so value() must be reached through
        // fields(). The leading dot of name is dropped: ".list[2]" is noted as "list[2]".
        WorldInternals::noteReference(world, *pending[current].component, name.substr(1), path, file.spot(v));
        if (t.kind == FieldKind::Object) { t.setRef(addr, o); return true; }
        const TypeInfo* want = t.componentTypeOf();
        // The components of this file have been created by now, so a reference may name one that
        // appears further down.
        Component* c = o->getComponent(*want);
        if (!c) return fail(v, here(), "dangling reference: \"" + path + "\" has no " + want->name + " component");
        t.setRef(addr, c);
        return true;
      }
      case FieldKind::Asset: {
        if (v.is_null()) { t.setAsset(addr, nullptr); return true; }
        std::string asset;
        if (!jsonString(v, asset)) return wrong();
        auto a = world.assets().load(t.assetKind, asset);
        // An asset that does not load fails the whole build rather than leaving the field empty.
        if (!a) return fail(v, here(), world.assets().lastError());
        t.setAsset(addr, a);
        return true;
      }
      case FieldKind::Event: return event(v, *static_cast<Event*>(addr), owner, at, name);
      case FieldKind::Array: {
        if (!v.is_array()) return wrong();
        // The array takes the list's length before its elements are set in place through t.at().
        t.resize(addr, v.size());
        std::string element = name;  // ".list[2]": one string for every element
        const size_t base = element.size();
        for (size_t k = 0; k < v.size(); ++k) {
          element.resize(base);
          element += '[';
          element += std::to_string(k);
          element += ']';
          // The recursion serves any element kind, nested arrays and references included, and
          // stops at the first bad element.
          if (!value(v[k], *t.element, t.at(addr, k), owner, at, element)) return false;
        }
        return true;
      }
    }
    return wrong();
  }

  // Fills an event from a list of bindings. Target, component and method are looked up here, so a
  // wrong name stops the load instead of showing when the event fires.
  bool event(const Json& v, Event& e, GameObject* owner, size_t at, const std::string& name) {
    if (!v.is_array()) return fail(v, where(at) + name, "expected a list of {\"target\", \"component\", \"method\", \"args\"}, found " + describeJson(v));
    // The file's list replaces bindings that were already there; it does not add to them.
    e.bindings.clear();
    for (size_t k = 0; k < v.size(); ++k) {
      const Json& b = v[k];
      auto bwhere = [&] { return where(at) + name + "[" + std::to_string(k) + "]"; };
      EventBinding eb;
      std::string path;
      // The contains() tests come before the lookups, so b[...] is reached with keys that exist.
      if (!b.is_object() || !b.contains("target") || !b.contains("component") || !b.contains("method") ||
          !jsonString(b["target"], path) || !jsonString(b["component"], eb.component) || !jsonString(b["method"], eb.method))
        return fail(b, bwhere(), "expected {\"target\": path, \"component\": type, \"method\": name, \"args\": [...]}, found " + describeJson(b));
      GameObject* target = resolve(path, owner);
      if (!target) return fail(b["target"], bwhere(), "dangling reference: no object \"" + path + "\" in this file");
      eb.target = target;
      const TypeInfo* t = Registry::global().find(eb.component);
      if (!t) return fail(b["component"], bwhere(), "unknown component \"" + eb.component + "\"");
      // The binding keeps the target object and the names of component and method, so the
      // component found here is not stored; the lookup just proves that it exists.
      if (!target->getComponent(*t)) return fail(b["target"], bwhere(), "dangling reference: \"" + path + "\" has no " + eb.component + " component");
      const MethodInfo* m = t->method(eb.method);
      if (!m) return fail(b["method"], bwhere(), eb.component + " has no method \"" + eb.method + "\"");
      if (b.contains("args")) {
        const Json& args = b["args"];
        if (!args.is_array()) return fail(args, bwhere(), "args: expected a list, found " + describeJson(args));
        for (const Json& x : args) {
          int n = 0;
          float f = 0;
          // Integers go through jsonInt() and other numbers through jsonFloat(), so 3 arrives as
          // an int Value and 3.5 as a float one.
          if (x.is_number() && !(x.is_number_integer() ? jsonInt(x, n) : jsonFloat(x, f)))
            return fail(x, bwhere(), "args: out of range: " + describeJson(x));
          if (x.is_number_integer()) eb.args.push_back(Value::ofInt(n));
          else if (x.is_number()) eb.args.push_back(Value::ofFloat(f));
          else if (x.is_boolean()) eb.args.push_back(Value::ofBool(x.get<bool>()));
          else if (x.is_string()) eb.args.push_back(Value::ofString(x.get<std::string>()));
          else if (x.is_null()) eb.args.push_back(Value());
          else if (x.is_object() && x.contains("ref") && x["ref"].is_string()) {
            // A "ref" follows the same path rules as a target, seen from the object that owns the
            // event.
            GameObject* o = resolve(x["ref"].get<std::string>(), owner);
            if (!o) return fail(x, bwhere(), "dangling reference: no object \"" + x["ref"].get<std::string>() + "\" in this file");
            eb.args.push_back(Value::ofObject(o));
          } else return fail(x, bwhere(), "an argument is a number, a string, true/false, null or {\"ref\": path}; found " + describeJson(x));
        }
      }
      eb.where = file.spot(b);
      // A binding without "args" of a method that takes arguments is given the event's own
      // (a slider's new value, a drop-down's new entry).
      if (!b.contains("args") && !m->params.empty()) {
        e.bindings.push_back(std::move(eb));
        continue;
      }
      // A method without parameters and a binding without "args" also come through here, 0 against
      // 0.
      if (eb.args.size() != m->params.size())
        return fail(b, bwhere(), "method " + describeParams(*m) + " takes " + std::to_string(m->params.size()) +
                    " argument(s), the binding gives " + std::to_string(eb.args.size()));
      e.bindings.push_back(std::move(eb));
    }
    return true;
  }

  size_t current = 0;  // the pending component whose fields are being set
  std::string fieldName;  // ".speed": the field being set, for messages

  // Sets the fields of the components this file created, in the order they were made. Components
  // of a nested template are not in pending, because their own builder has already set them.
  bool fields() {
    for (current = 0; current < pending.size(); ++current) {
      const Pending& p = pending[current];
      GameObject& owner = p.component->gameObject();
      const TypeInfo& t = p.component->type();
      // The same choice as in object(): with a "component" key present, "type" is an ordinary
      // field.
      const bool named = p.fields->contains("component");
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        if (it.key() == (named ? "component" : "type")) continue;
        // Handled ahead of the field lookup, so "enabled" works on any component without being
        // listed among its type's fields.
        if (it.key() == "enabled") {
          bool on = true;
          if (!jsonBool(*it, on)) return fail(*it, where(p.at), "enabled: expected true or false, found " + describeJson(*it));
          p.component->setEnabled(on);
          continue;
        }
        const FieldInfo* f = t.field(it.key());
        if (!f) {
          std::string names;
          for (auto& fi : t.fields) names += (names.empty() ? "" : ", ") + fi.name;
          return fail(*it, where(p.at), "unknown field \"" + std::string(it.key()) + "\" (" + t.name + " has: " +
                      (names.empty() ? "no fields" : names) + ")");
        }
        fieldName.assign(1, '.');
        fieldName += f->name;
        // f->address() gives the field's location inside this component, and value() writes there
        // as f->type directs.
        if (!value(*it, f->type, f->address(p.component), &owner, p.at, fieldName)) return false;
      }
    }
    return true;
  }

  // Destroys the newest root first, and at once rather than by request. Clearing built means a
  // second call does nothing.
  void discard() {
    for (auto it = built.rbegin(); it != built.rend(); ++it) WorldInternals::destroyNow(world, **it);
    built.clear();
  }

  // The template's single root, fields set, not yet activated.
  GameObject* buildTemplate(GameObject* parent) {
    // The lookup relies on checked(), which marks a file as a template when it has an "object"
    // key.
    const Json& root = file.json.root()["object"];
    // Built without a parent even when one is given, so that the root lands in built and discard()
    // can remove it.
    GameObject* obj = object(root, nullptr, place(kTop, In::Object), baseLevel);
    if (!obj || !fields()) { discard(); return nullptr; }
    if (parent) {
      // The parent's tree holds the object from here on, so this builder must no longer destroy
      // it. With no parent the caller takes it over; object() adds it to its own built.
      built.clear();
      obj->setParent(parent, false);
    }
    return obj;
  }
};

// ---- SceneLoader ------------------------------------------------------------------------------------

SceneLoader::SceneLoader(World& world)
    : world_(world),
      cache_(world.options().contentCache ? world.options().contentCache : std::make_shared<ContentCache>()) {}
SceneLoader::~SceneLoader() = default;

// The path is the cache's key, and the lambda turns the text it is handed into a ParsedFile. It
// captures by reference, so it must not outlive this call.
std::shared_ptr<const ParsedFile> SceneLoader::parse(const std::string& file, std::string& error) {
  return cache_->get(file, [&](std::string text, std::string& err) { return parseText(std::move(text), file, err); }, error);
}

// name stands for the file in messages and is not opened here. Null means a syntax error or a
// document of the wrong shape.
std::shared_ptr<const ParsedFile> SceneLoader::parseText(std::string text, const std::string& name, std::string& error) {
  auto p = std::make_shared<ParsedFile>();
  if (!p->json.parse(std::move(text), name, error)) return nullptr;
  return checked(std::move(p), error);
}

// Checks the outer shape and tells scene from template. What lies inside is left to the Builder,
// which can say where a fault sits.
std::shared_ptr<const ParsedFile> SceneLoader::checked(std::shared_ptr<ParsedFile> p, std::string& error) {
  const Json& doc = p->json.root();
  if (!doc.is_object() || (!doc.contains("objects") && !doc.contains("object"))) {
    error = p->file() + ":1: expected {\"objects\": [...]} (a scene) or {\"object\": {...}} (a template)";
    return nullptr;
  }
  // With both keys present "object" wins, and the file counts as a template.
  p->isTemplate = doc.contains("object");
  if (!p->isTemplate && !doc["objects"].is_array()) {
    error = p->json.at(doc["objects"]) + ": objects: expected a list, found " + describeJson(doc["objects"]);
    return nullptr;
  }
  return p;
}

// Adds a scene's objects to the world, or removes them again on a fault. The order matters:
// create, set fields, release the hold, refresh the active state, activate.
bool SceneLoader::build(const ParsedFile& scene, std::string& error) {
  if (scene.isTemplate) {
    error = scene.file() + ":1: this is a template ({\"object\": ...}), not a scene";
    return false;
  }
  Builder b(*this, world_, scene);
  // Held so that no component starts before its fields and references are set. The hold must end
  // on failure too, which is why ok is carried past its release instead of returning early.
  WorldInternals::holdActivation(world_, true);
  bool ok = true;
  const Json& objs = scene.json.root()["objects"];
  for (size_t k = 0; ok && k < objs.size(); ++k)
    ok = b.object(objs[k], nullptr, b.place(Builder::kTop, Builder::In::Objects, k), 0) != nullptr;
  ok = ok && b.fields();
  WorldInternals::holdActivation(world_, false);
  if (!ok) {
    b.discard();
    error = b.error;
    return false;
  }
  // The active state is refreshed for all roots before the first is activated, since a component
  // that starts may look at another root.
  for (GameObject* r : b.built) WorldInternals::refreshActive(*r);
  // Activation follows file order. The tests are made just before each root's turn, because
  // starting an earlier one may have switched it off or asked for its removal.
  for (GameObject* r : b.built)
    if (r->activeInHierarchy() && !r->destroyRequested()) WorldInternals::activateTree(*r);
  return true;
}

// "ui/Menu" becomes "/templates/ui/Menu.json" below the content folder.
std::string SceneLoader::templateFile(std::string_view path) const {
  return world_.contentDir() + "/templates/" + std::string(path) + ".json";
}

// A ".." is refused wherever it stands in the path, even within a name such as "a..b".
bool SceneLoader::templateExists(std::string_view path) const {
  if (path.find("..") != std::string_view::npos) return false;
  return fs::is_regular_file(templateFile(path));
}

// Checks the path, the file's existence, its syntax and its shape in that order, so each fault
// gets its own message.
std::shared_ptr<const ParsedFile> SceneLoader::templateData(std::string_view path, std::string& error) {
  // empty() is tested first because front() needs at least one character.
  if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/') {
    error = "not a template path: \"" + std::string(path) + "\"";
    return nullptr;
  }
  std::string file = templateFile(path);
  if (!fs::is_regular_file(file)) {
    error = "no template \"" + std::string(path) + "\" (looked for " + file + ")";
    return nullptr;
  }
  auto p = parse(file, error);
  if (!p) return nullptr;
  if (!p->isTemplate) {
    error = file + ":1: expected a template ({\"object\": {...}})";
    return nullptr;
  }
  return p;
}

// Logs a fault and returns null, for callers with no error string to fill. A null position or
// rotation keeps what the template gives.
GameObject* SceneLoader::instantiateTemplate(std::string_view path, GameObject* parent, const Vec3* position,
                                             const Quat* rotation) {
  std::string error;
  auto data = templateData(path, error);
  if (!data) {
    world_.log().error("templates: " + error);
    return nullptr;
  }
  GameObject* obj = instantiate(*data, parent, error);
  if (!obj) {
    world_.log().error("templates: " + error);
    return nullptr;
  }
  if (position) obj->transform().setPosition(*position);
  if (rotation) obj->transform().setRotation(*rotation);
  return obj;
}

bool SceneLoader::isTemplate(const ParsedFile& f) { return f.isTemplate; }

GameObject* SceneLoader::instantiate(const ParsedFile& t, GameObject* parent, std::string& error) {
  if (!t.isTemplate) {
    error = t.file() + ":1: this is a scene ({\"objects\": ...}), not a template";
    return nullptr;
  }
  WorldInternals::holdActivation(world_, true);
  Builder b(*this, world_, t);
  // On failure buildTemplate() has already discarded its objects, so just the hold is left to
  // undo.
  GameObject* obj = b.buildTemplate(nullptr);
  WorldInternals::holdActivation(world_, false);
  if (!obj) {
    error = b.error;
    return nullptr;
  }
  // Joined to the parent before the refresh, because whether the object is active in the hierarchy
  // depends on its ancestors too.
  if (parent) obj->setParent(parent, false);
  WorldInternals::refreshActive(*obj);
  if (obj->activeInHierarchy()) WorldInternals::activateTree(*obj);
  return obj;
}

// Copies a live object and its subtree in two passes: objects and components first, noted in map,
// then field values. The second pass needs the complete map, as a field may refer to an object
// cloned after its owner.
GameObject* SceneLoader::copy(const GameObject& original, GameObject* parent, const Vec3* position,
                              const Quat* rotation) {
  std::map<const Object*, Object*> map;
  std::vector<std::pair<const Component*, Component*>> comps;
  WorldInternals::holdActivation(world_, true);
  // A std::function, because the lambda calls itself and a plain auto variable cannot be used in
  // its own initializer.
  std::function<GameObject*(const GameObject&, GameObject*)> clone = [&](const GameObject& src, GameObject* into) {
    GameObject* o = world_.createObject(src.name(), into);
    o->setTag(src.tag());
    o->setActive(src.activeSelf());
    o->transform().setLocalPosition(src.transform().localPosition());
    o->transform().setLocalRotation(src.transform().localRotation());
    o->transform().setLocalScale(src.transform().localScale());
    map[&src] = o;
    WorldInternals::reserve(*o, src.components().size(), src.children().size());
    for (const auto& c : src.components()) {
      // Leaves out components about to be destroyed and types without a create function. They get
      // no entry in map either, so references to them are not moved.
      if (c->destroyRequested() || !c->type().create) continue;
      Component* n = o->addComponent(c->type());
      n->setEnabled(c->enabled());
      map[c.get()] = n;
      comps.emplace_back(c.get(), n);
    }
    for (const GameObject* ch : src.children())
      if (!ch->destroyRequested()) clone(*ch, o);
    return o;
  };
  // Cloned without a parent: if parent lies inside original, the copy would otherwise join the
  // tree that is being walked.
  GameObject* root = clone(original, nullptr);
  // Field values, with references into the copied subtree moved over to the copies.
  std::function<void(const FieldType&, void*)> remap = [&](const FieldType& t, void* field) {
    if (t.kind == FieldKind::Object || t.kind == FieldKind::Component) {
      // A reference not found in map, such as one to an object outside the subtree, keeps its
      // value, so copy and original share that target.
      auto it = map.find(t.getRef(field));
      if (it != map.end()) t.setRef(field, it->second);
    } else if (t.kind == FieldKind::Array) {
      for (size_t k = 0; k < t.size(field); ++k) remap(*t.element, t.at(field, k));
    } else if (t.kind == FieldKind::Event) {
      for (EventBinding& b : static_cast<Event*>(field)->bindings) {
        // Event targets move the same way: a binding to an object within the subtree goes to its
        // copy, one to an outside object stays.
        auto it = map.find(asObject(b.target.get()));
        if (it != map.end()) b.target = asGameObject(it->second);
      }
    }
  };
  for (auto& [src, dst] : comps)
    for (const FieldInfo& f : src->type().fields) {
      void* d = f.address(dst);
      // The value is assigned first and its references are then corrected in the copy. The
      // const_cast serves address(); the source is read, not changed.
      f.type.assign(d, f.address(const_cast<Component*>(src)));
      remap(f.type, d);
    }
  WorldInternals::holdActivation(world_, false);
  if (parent) root->setParent(parent, false);
  // Set after joining the parent and before activation, so components start with the copy already
  // in its place.
  if (position) root->transform().setPosition(*position);
  if (rotation) root->transform().setRotation(*rotation);
  WorldInternals::refreshActive(*root);
  if (root->activeInHierarchy()) WorldInternals::activateTree(*root);
  return root;
}

namespace {

// A build list entry names a file inside the content folder: no absolute paths, no way up and out.
bool insideFolder(const std::string& folder, const std::string& rel) {
  const fs::path r(rel);
  if (rel.empty() || r.is_absolute()) return false;
  // Compares whole path elements, so a name such as "a..b.json" passes.
  for (const fs::path& part : r)
    if (part == "..") return false;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  // Resolves links as well, so a link inside the folder that leads out of it is caught by the
  // comparison below. The end of the path need not exist.
  const fs::path full = fs::weakly_canonical(base / r, ec);
  if (ec) return false;
  // With base /c, /c/scenes/a.json becomes scenes/a.json and passes, while /x/a.json becomes
  // ../x/a.json and is refused.
  const fs::path inside = full.lexically_relative(base);
  return !inside.empty() && *inside.begin() != "..";
}

}  // namespace

// For callers that want the fault in the log; checkAll() uses the other form and puts it in its
// report.
bool SceneLoader::readBuildList() {
  std::string error;
  if (readBuildList(error)) return true;
  world_.log().error("scenes: " + error);
  return false;
}

// Collects the entries in a local list and hands it over once the whole of it has passed, so a
// fault leaves the earlier build list in place.
bool SceneLoader::readBuildList(std::string& error) {
  const std::string file = world_.contentDir() + "/build.json";
  JsonFile f;
  if (!f.read(file, error)) return false;
  const Json& j = f.root();
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    // Points at "scenes" when it is there with the wrong type, otherwise at the whole document.
    error = f.at(j.is_object() && j.contains("scenes") ? j["scenes"] : j) +
            ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}";
    return false;
  }
  std::vector<Scenes::Entry> list;
  const Json& scenes = j["scenes"];
  for (size_t k = 0; k < scenes.size(); ++k) {
    const Json& e = scenes[k];
    const std::string where = f.at(e) + ": scenes[" + std::to_string(k) + "]";
    std::string name, rel;
    if (!e.is_object() || !e.contains("name") || !e.contains("file") || !jsonString(e["name"], name) ||
        !jsonString(e["file"], rel)) {
      error = where + ": each scene is {\"name\": ..., \"file\": ...}, found " + describeJson(e);
      return false;
    }
    if (!insideFolder(world_.contentDir(), rel)) {
      error = f.at(e["file"]) + ": scenes[" + std::to_string(k) + "].file: \"" + rel +
              "\" is not a file inside the content folder (give a path relative to it, without ..)";
      return false;
    }
    // Compared with the entries already accepted, so the message points at the later of the two.
    for (const Scenes::Entry& before : list)
      if (before.name == name) {
        error = f.at(e["name"]) + ": scenes[" + std::to_string(k) + "].name: \"" + name +
                "\" is the name of an earlier scene too; a scene loads by its name, so each needs its own";
        return false;
      }
    list.push_back({name, world_.contentDir() + "/" + rel});
  }
  if (list.empty()) {
    error = f.at(scenes) + ": scenes: the build list names no scene; the game starts in its first";
    return false;
  }
  world_.scenes().setBuildList(std::move(list));
  return true;
}

// Appends one line per fault to report and goes on to the next file. The result counts those
// lines, not files: a scene with three logged errors adds three.
int SceneLoader::checkAll(std::string& report) {
  int broken = 0;
  WorldOptions o = world_.options();
  // Scratch worlds get no data folder and a quiet log; inspect() takes their messages from the
  // log's stored lines.
  o.dataDir.clear();
  o.quietLog = true;
  auto note = [&](const std::string& msg) { report += msg + "\n"; ++broken; };
  // What building a file made its components say is wrong, and animators whose tracks find nothing:
  // a file that builds can still be broken in what it names.
  auto inspect = [&](World& scratch, const std::string& file) {
    for (const Log::Line& line : scratch.log().lines())
      if (line.level == LogLevel::Error) note(file + ": " + line.text);
    for (const Animator* a : animatorsOf(scratch))
      for (const std::string& problem : a->problems()) note(file + ": " + problem);
  };
  std::string listError;
  // Must come before the loop, which walks the list it sets. After a fault the loop uses the list
  // the world already had.
  if (!readBuildList(listError)) note(listError);
  for (const Scenes::Entry& e : world_.scenes().buildList()) {
    // A new world per scene keeps one scene's objects and log lines out of the next one's check.
    World scratch(o);
    std::string err;
    auto p = loaderOf(scratch).parse(e.file, err);
    if (!p || !loaderOf(scratch).build(*p, err)) note(err);
    else inspect(scratch, e.file);
  }
  // A name ending in .json that is not a regular file (a folder, a pipe, a device, a link loop)
  // is broken content, not something to pass over.
  auto notAFile = [&](const fs::directory_entry& entry) {
    std::error_code ec;
    // With ec a query that fails gives false instead of throwing, so a broken link ends as a note
    // and not as an exception.
    if (entry.path().extension() != ".json" || entry.is_regular_file(ec)) return false;
    const std::string problem = fileKindProblem(entry.path().string());
    note(entry.path().string() + ": " + (problem.empty() ? "cannot be read" : problem));
    return true;
  };
  auto jsonFiles = [&](const std::string& dir) {
    std::vector<std::string> rels;
    std::error_code ec;
    // A folder that does not exist gives an empty list, not a fault.
    if (!fs::is_directory(dir, ec)) return rels;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (notAFile(*it)) continue;
      if (it->is_regular_file(ec) && it->path().extension() == ".json") {
        std::string rel = fs::relative(it->path(), dir).string();
        // Cuts the five characters of ".json", giving the form templateData() takes:
        // "ui/Menu.json" becomes "ui/Menu".
        rels.push_back(rel.substr(0, rel.size() - 5));
      }
    }
    // Directory order is unspecified, so sorting keeps the report steady from run to run.
    std::sort(rels.begin(), rels.end());
    return rels;
  };
  for (const std::string& p : jsonFiles(world_.contentDir() + "/templates")) {
    World scratch(o);
    std::string err;
    auto data = loaderOf(scratch).templateData(p, err);
    if (!data) { note(err); continue; }
    WorldInternals::holdActivation(scratch, true);
    // Uses a Builder directly rather than instantiate(), so the template's objects and fields are
    // checked without activating the tree.
    Builder b(loaderOf(scratch), scratch, *data);
    const bool built = b.buildTemplate(nullptr);
    WorldInternals::holdActivation(scratch, false);
    if (!built) note(b.error);
    else inspect(scratch, world_.contentDir() + "/templates/" + p + ".json");
  }
  for (const std::string& a : jsonFiles(world_.contentDir() + "/animations")) {
    std::string err;
    if (!checkAnimatorController(world_, a, err)) note(err);
  }
  {
    World scratch(o);
    for (const std::string& err : scratch.assets().checkDefinitions()) note(err);
  }
  // Every other JSON file of the content (settings such as ads/network.json) must at least read.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(world_.contentDir(), ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // The first element of the path inside the content folder: "ads/network.json" gives "ads".
    const std::string top = fs::relative(it->path(), world_.contentDir(), ec).begin()->string();
    // Templates, animations, assets and the build list have had their own pass above, and scenes
    // are reached through the build list.
    if (top == "templates" || top == "animations" || top == "assets" || top == "scenes" || top == "build.json") continue;
    if (notAFile(*it)) continue;
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    JsonFile f;
    std::string err;
    if (!f.read(it->path().string(), err)) note(err);
  }
  return broken;
}

}  // namespace rh
