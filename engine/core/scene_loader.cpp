#include "engine/core/scene_loader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/world_internals.h"
#include "platform/asset_library.h"
#include "platform/world.h"

namespace rh {

SceneLoader& loaderOf(World& w);

using json = nlohmann::json;
namespace fs = std::filesystem;

struct ParsedFile {
  std::string file;              // as given, for messages
  json doc;
  std::map<std::string, int> lines;  // JSON pointer -> line of the value
  bool isTemplate = false;
  int line(const std::string& ptr) const {
    // The nearest enclosing value that has a line.
    std::string p = ptr;
    while (true) {
      auto it = lines.find(p);
      if (it != lines.end()) return it->second;
      size_t slash = p.rfind('/');
      if (slash == std::string::npos || p.empty()) return 1;
      p.resize(slash);
    }
  }
};

namespace {

// ---- line numbers of JSON values ------------------------------------------------------------------
// nlohmann's values carry no positions, so the text is scanned once more (it has already been
// checked) to note the line each value starts on, keyed by its JSON pointer.
struct LineScanner {
  const std::string& s;
  std::map<std::string, int>& out;
  size_t i = 0;
  int line = 1;

  void skip() {
    while (i < s.size()) {
      char c = s[i];
      if (c == '\n') { ++line; ++i; }
      else if (c == ' ' || c == '\t' || c == '\r') ++i;
      else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') { while (i < s.size() && s[i] != '\n') ++i; }
      else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        i += 2;
        while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) { if (s[i] == '\n') ++line; ++i; }
        i += 2;
      } else break;
    }
  }
  std::string str() {
    std::string r;
    ++i;  // opening quote
    while (i < s.size() && s[i] != '"') {
      if (s[i] == '\\' && i + 1 < s.size()) { r += s[i + 1]; i += 2; continue; }
      r += s[i++];
    }
    ++i;
    return r;
  }
  static std::string escape(const std::string& key) {
    std::string r;
    for (char c : key) r += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return r;
  }
  void value(const std::string& ptr) {
    skip();
    out[ptr] = line;
    if (i >= s.size()) return;
    if (s[i] == '{') {
      ++i;
      skip();
      while (i < s.size() && s[i] != '}') {
        skip();
        std::string key = str();
        skip();
        ++i;  // ':'
        value(ptr + "/" + escape(key));
        skip();
        if (i < s.size() && s[i] == ',') ++i;
        skip();
      }
      ++i;
    } else if (s[i] == '[') {
      ++i;
      skip();
      for (int n = 0; i < s.size() && s[i] != ']'; ++n) {
        value(ptr + "/" + std::to_string(n));
        skip();
        if (i < s.size() && s[i] == ',') ++i;
        skip();
      }
      ++i;
    } else if (s[i] == '"') {
      str();
    } else {
      while (i < s.size() && !std::strchr(",]} \t\r\n", s[i])) ++i;
    }
  }
};

std::string describe(const json& v) {
  std::string d = v.dump();
  if (d.size() > 40) d = d.substr(0, 37) + "...";
  switch (v.type()) {
    case json::value_t::string: return "the string " + d;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "the number " + d;
    case json::value_t::boolean: return d;
    case json::value_t::null: return "null";
    case json::value_t::array: return "a list " + d;
    case json::value_t::object: return "an object " + d;
    default: return d;
  }
}

bool parseHexColor(const std::string& s, Color& c) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
    try {
      size_t used = 0;
      v[k] = static_cast<unsigned>(std::stoul(s.substr(1 + 2 * k, 2), &used, 16));
      if (used != 2) return false;
    } catch (...) {
      return false;
    }
  }
  c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

bool readNumbers(const json& v, float* out, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t k = 0; k < n; ++k) {
    if (!v[k].is_number()) return false;
    out[k] = v[k].get<float>();
  }
  return true;
}

std::string readText(const std::string& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// ---- building ---------------------------------------------------------------------------------------

struct SceneLoader::Builder {
  SceneLoader& loader;
  World& world;
  const ParsedFile& file;
  int depth;
  std::string error;
  std::vector<GameObject*> fileRoots;  // the roots of this file, for references by path
  std::vector<GameObject*> built;      // roots made by this builder, removed again on a fault

  struct Pending {
    Component* component;
    const json* fields;
    std::string ptr;
    std::string where;
  };
  std::vector<Pending> pending;

  bool fail(const std::string& ptr, const std::string& where, const std::string& what) {
    if (error.empty()) error = file.file + ":" + std::to_string(file.line(ptr)) + ": " + where + ": " + what;
    return false;
  }

  GameObject* resolve(const std::string& path, GameObject* owner) {
    if (path == ".") return owner;
    if (path.rfind("./", 0) == 0) return owner->findChild(path.substr(2));
    if (path.rfind("../", 0) == 0) {
      GameObject* base = owner->parent();
      std::string rest = path.substr(3);
      while (base && rest.rfind("../", 0) == 0) { base = base->parent(); rest = rest.substr(3); }
      return base ? (rest.empty() ? base : base->findChild(rest)) : nullptr;
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : fileRoots)
      if (r->name() == first) {
        GameObject* o = slash == std::string::npos ? r : r->findChild(path.substr(slash + 1));
        if (o) return o;
      }
    return nullptr;
  }

  // One object of the file, with its subtree. Fields are set later, once every object exists.
  GameObject* object(const json& j, GameObject* parent, const std::string& ptr, const std::string& where) {
    if (!j.is_object()) return fail(ptr, where, "expected an object, found " + describe(j)), nullptr;
    static const char* known[] = {"name", "tag", "active", "position", "rotation", "scale", "template",
                                  "components", "children", "keep"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
          std::end(known))
        return fail(ptr + "/" + it.key(), where, "unknown key \"" + it.key() +
                    "\" (an object has name, tag, active, position, rotation, scale, template, components, children)"), nullptr;
    std::string name = "Object";
    if (j.contains("name")) {
      if (!j["name"].is_string()) return fail(ptr + "/name", where, "name: expected a string, found " + describe(j["name"])), nullptr;
      name = j["name"].get<std::string>();
    }
    std::string here = where + " \"" + name + "\"";
    GameObject* obj = nullptr;
    if (j.contains("template")) {
      if (!j["template"].is_string()) return fail(ptr + "/template", here, "template: expected a path, found " + describe(j["template"])), nullptr;
      std::string tpath = j["template"].get<std::string>();
      if (depth > 16) return fail(ptr + "/template", here, "templates nest more than 16 deep (does \"" + tpath + "\" use itself?)"), nullptr;
      std::string terr;
      auto data = loader.templateData(tpath, terr);
      if (!data) return fail(ptr + "/template", here, terr), nullptr;
      Builder inner{loader, world, *data, depth + 1, {}, {}, {}, {}};
      obj = inner.buildTemplate(parent);
      if (!obj) return fail(ptr + "/template", here, "in template \"" + tpath + "\": " + inner.error), nullptr;
      if (j.contains("name")) obj->setName(name);
    } else {
      obj = world.createObject(name, parent);
    }
    if (!parent) { built.push_back(obj); fileRoots.push_back(obj); }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return fail(ptr + "/tag", here, "tag: expected a string, found " + describe(j["tag"])), nullptr;
      obj->setTag(j["tag"].get<std::string>());
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return fail(ptr + "/active", here, "active: expected true or false, found " + describe(j["active"])), nullptr;
      obj->setActive(j["active"].get<bool>());
    }
    float v[3];
    if (j.contains("position")) {
      if (!readNumbers(j["position"], v, 3)) return fail(ptr + "/position", here, "position: expected [x, y, z], found " + describe(j["position"])), nullptr;
      obj->transform().setLocalPosition({v[0], v[1], v[2]});
    }
    if (j.contains("rotation")) {
      if (!readNumbers(j["rotation"], v, 3)) return fail(ptr + "/rotation", here, "rotation: expected Euler angles [x, y, z] in degrees, found " + describe(j["rotation"])), nullptr;
      obj->transform().setLocalEulerAngles({v[0], v[1], v[2]});
    }
    if (j.contains("scale")) {
      const json& s = j["scale"];
      if (s.is_number()) obj->transform().setLocalScale(Vec3::one() * s.get<float>());
      else if (readNumbers(s, v, 3)) obj->transform().setLocalScale({v[0], v[1], v[2]});
      else return fail(ptr + "/scale", here, "scale: expected [x, y, z] or a number, found " + describe(s)), nullptr;
    }
    if (j.contains("keep") && j["keep"].is_boolean() && j["keep"].get<bool>() && !parent) world.keepAcrossLoads(obj);
    if (j.contains("components")) {
      const json& cs = j["components"];
      if (!cs.is_array()) return fail(ptr + "/components", here, "components: expected a list, found " + describe(cs)), nullptr;
      for (size_t k = 0; k < cs.size(); ++k) {
        std::string cptr = ptr + "/components/" + std::to_string(k);
        std::string cwhere = here + " > components[" + std::to_string(k) + "]";
        const json& c = cs[k];
        // "component" names the type when the component has a field called "type" (an Image).
        const char* typeKey = c.is_object() && c.contains("component") ? "component" : "type";
        if (!c.is_object() || !c.contains(typeKey) || !c[typeKey].is_string())
          return fail(cptr, cwhere, "expected {\"type\": \"ComponentName\", fields...}, found " + describe(c)), nullptr;
        std::string tname = c[typeKey].get<std::string>();
        const TypeInfo* t = Registry::global().find(tname);
        if (!t) return fail(cptr + "/type", cwhere, "unknown component \"" + tname + "\""), nullptr;
        if (!t->create) return fail(cptr + "/type", cwhere, "component \"" + tname + "\" cannot be added (it is abstract)"), nullptr;
        Component* comp = obj->addComponent(*t);
        pending.push_back({comp, &c, cptr, cwhere + " " + tname});
      }
    }
    if (j.contains("children")) {
      const json& ch = j["children"];
      if (!ch.is_array()) return fail(ptr + "/children", here, "children: expected a list, found " + describe(ch)), nullptr;
      for (size_t k = 0; k < ch.size(); ++k)
        if (!object(ch[k], obj, ptr + "/children/" + std::to_string(k), here + " > children[" + std::to_string(k) + "]"))
          return nullptr;
    }
    return obj;
  }

  bool value(const json& v, const FieldType& t, void* addr, GameObject* owner, const std::string& ptr,
             const std::string& where) {
    auto wrong = [&] { return fail(ptr, where, "expected " + std::string(fieldKindName(t.kind)) + ", found " + describe(v)); };
    switch (t.kind) {
      case FieldKind::Int:
        if (v.is_number_integer()) {
          long long x = v.get<long long>();
          if (x < INT32_MIN || x > INT32_MAX) return fail(ptr, where, "integer out of range: " + v.dump());
          *static_cast<int*>(addr) = static_cast<int>(x);
          return true;
        }
        return wrong();
      case FieldKind::Float:
        if (!v.is_number()) return wrong();
        *static_cast<float*>(addr) = v.get<float>();
        return true;
      case FieldKind::Bool:
        if (!v.is_boolean()) return wrong();
        *static_cast<bool*>(addr) = v.get<bool>();
        return true;
      case FieldKind::String:
        if (!v.is_string()) return wrong();
        *static_cast<std::string*>(addr) = v.get<std::string>();
        return true;
      case FieldKind::Vec2: {
        float n[2];
        if (!readNumbers(v, n, 2)) return wrong();
        *static_cast<Vec2*>(addr) = {n[0], n[1]};
        return true;
      }
      case FieldKind::Vec3: {
        float n[3];
        if (!readNumbers(v, n, 3)) return wrong();
        *static_cast<Vec3*>(addr) = {n[0], n[1], n[2]};
        return true;
      }
      case FieldKind::Color: {
        Color c;
        float n[4] = {0, 0, 0, 1};
        if (v.is_string() && parseHexColor(v.get<std::string>(), c)) {}
        else if (readNumbers(v, n, 3) || readNumbers(v, n, 4)) c = {n[0], n[1], n[2], n[3]};
        else return wrong();
        *static_cast<Color*>(addr) = c;
        return true;
      }
      case FieldKind::Enum: {
        if (v.is_string()) {
          auto it = std::find(t.enumNames.begin(), t.enumNames.end(), v.get<std::string>());
          if (it == t.enumNames.end()) {
            std::string names;
            for (auto& n : t.enumNames) names += (names.empty() ? "" : ", ") + n;
            return fail(ptr, where, "unknown value " + v.dump() + " (one of: " + names + ")");
          }
          t.setEnum(addr, static_cast<int>(it - t.enumNames.begin()));
          return true;
        }
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < static_cast<long long>(t.enumNames.size())) {
          t.setEnum(addr, v.get<int>());
          return true;
        }
        return wrong();
      }
      case FieldKind::Object:
      case FieldKind::Component: {
        if (v.is_null()) { t.setRef(addr, nullptr); return true; }
        if (!v.is_string()) return wrong();
        std::string path = v.get<std::string>();
        GameObject* o = resolve(path, owner);
        if (!o) return fail(ptr, where, "dangling reference: no object \"" + path + "\" in this file");
        if (t.kind == FieldKind::Object) { t.setRef(addr, o); return true; }
        const TypeInfo* want = t.componentTypeOf();
        Component* c = o->getComponent(*want);
        if (!c) return fail(ptr, where, "dangling reference: \"" + path + "\" has no " + want->name + " component");
        t.setRef(addr, c);
        return true;
      }
      case FieldKind::Asset: {
        if (v.is_null()) { t.setAsset(addr, nullptr); return true; }
        if (!v.is_string()) return wrong();
        auto a = world.assets().load(t.assetKind, v.get<std::string>());
        if (!a) return fail(ptr, where, world.assets().lastError());
        t.setAsset(addr, a);
        return true;
      }
      case FieldKind::Event: return event(v, *static_cast<Event*>(addr), owner, ptr, where);
      case FieldKind::Array: {
        if (!v.is_array()) return wrong();
        t.resize(addr, v.size());
        for (size_t k = 0; k < v.size(); ++k)
          if (!value(v[k], *t.element, t.at(addr, k), owner, ptr + "/" + std::to_string(k),
                     where + "[" + std::to_string(k) + "]"))
            return false;
        return true;
      }
    }
    return wrong();
  }

  bool event(const json& v, Event& e, GameObject* owner, const std::string& ptr, const std::string& where) {
    if (!v.is_array()) return fail(ptr, where, "expected a list of {\"target\", \"component\", \"method\", \"args\"}, found " + describe(v));
    e.bindings.clear();
    for (size_t k = 0; k < v.size(); ++k) {
      const json& b = v[k];
      std::string bptr = ptr + "/" + std::to_string(k), bwhere = where + "[" + std::to_string(k) + "]";
      if (!b.is_object() || !b.contains("target") || !b.contains("component") || !b.contains("method") ||
          !b["target"].is_string() || !b["component"].is_string() || !b["method"].is_string())
        return fail(bptr, bwhere, "expected {\"target\": path, \"component\": type, \"method\": name, \"args\": [...]}, found " + describe(b));
      EventBinding eb;
      std::string path = b["target"].get<std::string>();
      GameObject* target = resolve(path, owner);
      if (!target) return fail(bptr + "/target", bwhere, "dangling reference: no object \"" + path + "\" in this file");
      eb.target = target;
      eb.component = b["component"].get<std::string>();
      eb.method = b["method"].get<std::string>();
      const TypeInfo* t = Registry::global().find(eb.component);
      if (!t) return fail(bptr + "/component", bwhere, "unknown component \"" + eb.component + "\"");
      if (!target->getComponent(*t)) return fail(bptr + "/target", bwhere, "dangling reference: \"" + path + "\" has no " + eb.component + " component");
      const MethodInfo* m = t->method(eb.method);
      if (!m) return fail(bptr + "/method", bwhere, eb.component + " has no method \"" + eb.method + "\"");
      if (b.contains("args")) {
        if (!b["args"].is_array()) return fail(bptr + "/args", bwhere, "args: expected a list, found " + describe(b["args"]));
        for (size_t a = 0; a < b["args"].size(); ++a) {
          const json& x = b["args"][a];
          std::string aptr = bptr + "/args/" + std::to_string(a);
          if (x.is_number_integer()) eb.args.push_back(Value::ofInt(x.get<int>()));
          else if (x.is_number()) eb.args.push_back(Value::ofFloat(x.get<float>()));
          else if (x.is_boolean()) eb.args.push_back(Value::ofBool(x.get<bool>()));
          else if (x.is_string()) eb.args.push_back(Value::ofString(x.get<std::string>()));
          else if (x.is_null()) eb.args.push_back(Value());
          else if (x.is_object() && x.contains("ref") && x["ref"].is_string()) {
            GameObject* o = resolve(x["ref"].get<std::string>(), owner);
            if (!o) return fail(aptr, bwhere, "dangling reference: no object \"" + x["ref"].get<std::string>() + "\" in this file");
            eb.args.push_back(Value::ofObject(o));
          } else return fail(aptr, bwhere, "an argument is a number, a string, true/false, null or {\"ref\": path}; found " + describe(x));
        }
      }
      // A binding without "args" of a method that takes arguments is given the event's own
      // (a slider's new value, a drop-down's new entry).
      if (!b.contains("args") && !m->params.empty()) {
        eb.where = file.file + ":" + std::to_string(file.line(bptr));
        e.bindings.push_back(std::move(eb));
        continue;
      }
      if (eb.args.size() != m->params.size())
        return fail(bptr, bwhere, "method " + describeParams(*m) + " takes " + std::to_string(m->params.size()) +
                    " argument(s), the binding gives " + std::to_string(eb.args.size()));
      eb.where = file.file + ":" + std::to_string(file.line(bptr));
      e.bindings.push_back(std::move(eb));
    }
    return true;
  }

  bool fields() {
    for (const Pending& p : pending) {
      GameObject& owner = p.component->gameObject();
      const TypeInfo& t = p.component->type();
      const bool named = p.fields->contains("component");
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        if (it.key() == (named ? "component" : "type")) continue;
        std::string fptr = p.ptr + "/" + it.key();
        if (it.key() == "enabled") {
          if (!it->is_boolean()) return fail(fptr, p.where, "enabled: expected true or false, found " + describe(*it));
          p.component->setEnabled(it->get<bool>());
          continue;
        }
        const FieldInfo* f = t.field(it.key());
        if (!f) {
          std::string names;
          for (auto& fi : t.fields) names += (names.empty() ? "" : ", ") + fi.name;
          return fail(fptr, p.where, "unknown field \"" + it.key() + "\" (" + t.name + " has: " +
                      (names.empty() ? "no fields" : names) + ")");
        }
        if (!value(*it, f->type, f->address(p.component), &owner, fptr, p.where + "." + f->name)) return false;
      }
    }
    return true;
  }

  void discard() {
    for (auto it = built.rbegin(); it != built.rend(); ++it) WorldInternals::destroyNow(world, **it);
    built.clear();
  }

  // The template's single root, fields set, not yet activated.
  GameObject* buildTemplate(GameObject* parent) {
    const json& root = file.doc["object"];
    GameObject* obj = object(root, nullptr, "/object", "object");
    if (!obj || !fields()) { discard(); return nullptr; }
    if (parent) {
      built.clear();
      obj->setParent(parent, false);
    }
    return obj;
  }
};

// ---- SceneLoader ------------------------------------------------------------------------------------

SceneLoader::SceneLoader(World& world) : world_(world) {}
SceneLoader::~SceneLoader() = default;

std::shared_ptr<const ParsedFile> SceneLoader::parse(const std::string& file, std::string& error) {
  bool ok = false;
  std::string text = readText(file, ok);
  if (!ok) {
    error = file + ": cannot be read (" + (fs::exists(file) ? "permission denied" : "no such file") + ")";
    return nullptr;
  }
  auto p = std::make_shared<ParsedFile>();
  p->file = file;
  try {
    p->doc = json::parse(text, nullptr, true, true);
  } catch (const json::parse_error& e) {
    size_t at = std::min<size_t>(e.byte ? e.byte - 1 : 0, text.size());
    int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    std::string what = e.what();
    size_t colon = what.rfind(": ");
    error = file + ":" + std::to_string(line) + ": not valid JSON: " + (colon == std::string::npos ? what : what.substr(colon + 2));
    return nullptr;
  }
  LineScanner{text, p->lines}.value("");
  if (!p->doc.is_object() || (!p->doc.contains("objects") && !p->doc.contains("object"))) {
    error = file + ":1: expected {\"objects\": [...]} (a scene) or {\"object\": {...}} (a template)";
    return nullptr;
  }
  p->isTemplate = p->doc.contains("object");
  if (!p->isTemplate && !p->doc["objects"].is_array()) {
    error = file + ":" + std::to_string(p->line("/objects")) + ": objects: expected a list";
    return nullptr;
  }
  return p;
}

bool SceneLoader::build(const ParsedFile& scene, std::string& error) {
  if (scene.isTemplate) {
    error = scene.file + ":1: this is a template ({\"object\": ...}), not a scene";
    return false;
  }
  Builder b{*this, world_, scene, 0, {}, {}, {}, {}};
  WorldInternals::holdActivation(world_, true);
  bool ok = true;
  const json& objs = scene.doc["objects"];
  for (size_t k = 0; ok && k < objs.size(); ++k)
    ok = b.object(objs[k], nullptr, "/objects/" + std::to_string(k), "objects[" + std::to_string(k) + "]") != nullptr;
  ok = ok && b.fields();
  WorldInternals::holdActivation(world_, false);
  if (!ok) {
    b.discard();
    error = b.error;
    return false;
  }
  for (GameObject* r : b.built) WorldInternals::refreshActive(*r);
  for (GameObject* r : b.built)
    if (r->activeInHierarchy() && !r->destroyRequested()) WorldInternals::activateTree(*r);
  return true;
}

std::string SceneLoader::templateFile(std::string_view path) const {
  return world_.contentDir() + "/templates/" + std::string(path) + ".json";
}

bool SceneLoader::templateExists(std::string_view path) const {
  if (path.find("..") != std::string_view::npos) return false;
  return fs::is_regular_file(templateFile(path));
}

std::shared_ptr<const ParsedFile> SceneLoader::templateData(std::string_view path, std::string& error) {
  auto it = templates_.find(path);
  if (it != templates_.end()) return it->second;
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
  templates_.emplace(std::string(path), p);
  return p;
}

GameObject* SceneLoader::instantiateTemplate(std::string_view path, GameObject* parent, const Vec3* position,
                                             const Quat* rotation) {
  std::string error;
  auto data = templateData(path, error);
  if (!data) {
    world_.log().error("templates: " + error);
    return nullptr;
  }
  WorldInternals::holdActivation(world_, true);
  Builder b{*this, world_, *data, 0, {}, {}, {}, {}};
  GameObject* obj = b.buildTemplate(nullptr);
  WorldInternals::holdActivation(world_, false);
  if (!obj) {
    world_.log().error("templates: " + b.error);
    return nullptr;
  }
  if (parent) obj->setParent(parent, false);
  if (position) obj->transform().setPosition(*position);
  if (rotation) obj->transform().setRotation(*rotation);
  WorldInternals::refreshActive(*obj);
  if (obj->activeInHierarchy()) WorldInternals::activateTree(*obj);
  return obj;
}

GameObject* SceneLoader::copy(const GameObject& original, GameObject* parent, const Vec3* position,
                              const Quat* rotation) {
  std::map<const Object*, Object*> map;
  std::vector<std::pair<const Component*, Component*>> comps;
  WorldInternals::holdActivation(world_, true);
  std::function<GameObject*(const GameObject&, GameObject*)> clone = [&](const GameObject& src, GameObject* into) {
    GameObject* o = world_.createObject(src.name(), into);
    o->setTag(src.tag());
    o->setActive(src.activeSelf());
    o->transform().setLocalPosition(src.transform().localPosition());
    o->transform().setLocalRotation(src.transform().localRotation());
    o->transform().setLocalScale(src.transform().localScale());
    map[&src] = o;
    for (const auto& c : src.components()) {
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
  GameObject* root = clone(original, nullptr);
  // Field values, with references into the copied subtree moved over to the copies.
  std::function<void(const FieldType&, void*)> remap = [&](const FieldType& t, void* field) {
    if (t.kind == FieldKind::Object || t.kind == FieldKind::Component) {
      auto it = map.find(t.getRef(field));
      if (it != map.end()) t.setRef(field, it->second);
    } else if (t.kind == FieldKind::Array) {
      for (size_t k = 0; k < t.size(field); ++k) remap(*t.element, t.at(field, k));
    } else if (t.kind == FieldKind::Event) {
      for (EventBinding& b : static_cast<Event*>(field)->bindings) {
        auto it = map.find(asObject(b.target.get()));
        if (it != map.end()) b.target = asGameObject(it->second);
      }
    }
  };
  for (auto& [src, dst] : comps)
    for (const FieldInfo& f : src->type().fields) {
      void* d = f.address(dst);
      f.type.assign(d, f.address(const_cast<Component*>(src)));
      remap(f.type, d);
    }
  WorldInternals::holdActivation(world_, false);
  if (parent) root->setParent(parent, false);
  if (position) root->transform().setPosition(*position);
  if (rotation) root->transform().setRotation(*rotation);
  WorldInternals::refreshActive(*root);
  if (root->activeInHierarchy()) WorldInternals::activateTree(*root);
  return root;
}

bool SceneLoader::readBuildList() {
  std::string file = world_.contentDir() + "/build.json";
  bool ok = false;
  std::string text = readText(file, ok);
  if (!ok) {
    world_.log().error("scenes: cannot read the build list " + file);
    return false;
  }
  json j;
  try {
    j = json::parse(text, nullptr, true, true);
  } catch (const json::parse_error& e) {
    world_.log().error("scenes: " + file + ": not valid JSON: " + e.what());
    return false;
  }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    world_.log().error("scenes: " + file + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    return false;
  }
  std::vector<Scenes::Entry> list;
  for (const json& e : j["scenes"]) {
    if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() || !e["file"].is_string()) {
      world_.log().error("scenes: " + file + ": each scene is {\"name\": ..., \"file\": ...}, found " + e.dump());
      return false;
    }
    list.push_back({e["name"].get<std::string>(), world_.contentDir() + "/" + e["file"].get<std::string>()});
  }
  world_.scenes().setBuildList(std::move(list));
  return true;
}

int SceneLoader::checkAll(std::string& report) {
  int broken = 0;
  WorldOptions o = world_.options();
  o.dataDir.clear();
  o.quietLog = true;
  auto note = [&](const std::string& msg) { report += msg + "\n"; ++broken; };
  for (const Scenes::Entry& e : world_.scenes().buildList()) {
    World scratch(o);
    std::string err;
    auto p = loaderOf(scratch).parse(e.file, err);
    if (!p || !loaderOf(scratch).build(*p, err)) note(err);
  }
  std::string dir = world_.contentDir() + "/templates";
  if (fs::is_directory(dir)) {
    std::vector<std::string> paths;
    for (auto& f : fs::recursive_directory_iterator(dir))
      if (f.is_regular_file() && f.path().extension() == ".json") {
        std::string rel = fs::relative(f.path(), dir).string();
        paths.push_back(rel.substr(0, rel.size() - 5));
      }
    std::sort(paths.begin(), paths.end());
    for (const std::string& p : paths) {
      World scratch(o);
      std::string err;
      auto data = loaderOf(scratch).templateData(p, err);
      if (!data) { note(err); continue; }
      WorldInternals::holdActivation(scratch, true);
      Builder b{loaderOf(scratch), scratch, *data, 0, {}, {}, {}, {}};
      if (!b.buildTemplate(nullptr)) note(b.error);
      WorldInternals::holdActivation(scratch, false);
    }
  }
  return broken;
}

}  // namespace rh
