// SPDX-License-Identifier: MIT
#include "platform/registry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/world.h"

namespace rh {

// Gives null when the object is of another kind, or is null itself.
GameObject* asGameObject(Object* o) { return dynamic_cast<GameObject*>(o); }
Object* asObject(GameObject* o) { return o; }

const char* fieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::Bool: return "true or false";
    case FieldKind::String: return "a string";
    case FieldKind::Vec2: return "a list of 2 numbers";
    case FieldKind::Vec3: return "a list of 3 numbers";
    case FieldKind::Color: return "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\")";
    case FieldKind::Enum: return "one of the enum's names";
    case FieldKind::Object: return "an object path or null";
    case FieldKind::Component: return "an object path or null";
    case FieldKind::Asset: return "an asset name or null";
    case FieldKind::Event: return "a list of method bindings";
    case FieldKind::Array: return "a list";
  }
  return "?";
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  // The first field of a name wins here, the opposite of method() below.
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  // Later registrations (a derived type's own) win over inherited ones of the same name.
  for (auto it = methods.rbegin(); it != methods.rend(); ++it)
    if (it->name == n) return &*it;
  return nullptr;
}

std::string describeParams(const MethodInfo& m) {
  std::string s = m.name + "(";
  // Gives text such as "open(an integer, a string)", with the separator before each parameter but
  // the first.
  for (size_t i = 0; i < m.params.size(); ++i) s += (i ? ", " : "") + std::string(kindName(m.params[i]));
  return s + ")";
}

Registry& Registry::global() {
  // Built on the first call, so types can register from static initializers in other source files,
  // whatever order those run in.
  static Registry r;
  return r;
}

void Registry::add(std::unique_ptr<TypeInfo> t, std::function<void(TypeInfo&)> describe) {
  // The first type registered under a name keeps it, as a search in order would find.
  byName_.emplace(t->name, types_.size());
  types_.push_back({std::move(t), std::move(describe), false});
}

const TypeInfo* Registry::ready(Entry& e) {
  if (!e.described) {
    // Set before describe runs, so a description that looks up its own type gets the entry as
    // filled so far instead of recursing without end.
    e.described = true;
    e.describe(*e.info);
  }
  return e.info.get();
}

const TypeInfo* Registry::find(std::string_view name) {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : ready(types_[it->second]);
}

std::string readableTypeName(const std::type_info& t) {
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, so it is released with std::free and not delete.
  // When it fails, the raw name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(t.name());
}

const TypeInfo* Registry::find(std::type_index t) {
  for (Entry& e : types_)
    if (e.info->cppType == t) return ready(e);
  return nullptr;
}

// Runs each description that has not run yet, so the types handed out have their fields and
// methods filled in.
std::vector<const TypeInfo*> Registry::all() {
  std::vector<const TypeInfo*> out;
  for (Entry& e : types_) out.push_back(ready(e));
  return out;
}

namespace detail {

namespace {
// Throws on every path. [[noreturn]] lets the get() functions below end with this call and no
// return value.
[[noreturn]] void wrongArg(const Value& v, const char* want) {
  throw std::invalid_argument(std::string("expected ") + want + ", got " + kindName(v.kind) +
                              (v.kind == Value::Kind::None ? "" : " " + v.toString()));
}
}  // namespace

int ArgTraits<int>::get(const Value& v) {
  if (v.kind == Value::Kind::Int) return v.i;
  // A float is taken only when it is whole: 3.0 passes as 3, while 2.5 falls through to the error.
  if (v.kind == Value::Kind::Float && std::floor(v.f) == v.f) return static_cast<int>(v.f);
  if (v.kind == Value::Kind::Bool) return v.b ? 1 : 0;
  wrongArg(v, "an integer");
}

float ArgTraits<float>::get(const Value& v) {
  if (v.kind == Value::Kind::Float) return v.f;
  if (v.kind == Value::Kind::Int) return static_cast<float>(v.i);
  wrongArg(v, "a number");
}

// Integers count as true unless zero; floats are refused.
bool ArgTraits<bool>::get(const Value& v) {
  if (v.kind == Value::Kind::Bool) return v.b;
  if (v.kind == Value::Kind::Int) return v.i != 0;
  wrongArg(v, "true or false");
}

std::string ArgTraits<std::string>::get(const Value& v) {
  if (v.kind == Value::Kind::String) return v.s;
  // Numbers are turned into text, so 5 arrives as "5"; booleans and objects are refused.
  if (v.kind == Value::Kind::Int || v.kind == Value::Kind::Float) return v.toString();
  wrongArg(v, "a string");
}

GameObject* ArgTraits<GameObject*>::get(const Value& v) {
  if (v.kind == Value::Kind::Object) return v.object.get();  // a missing object passes as null
  if (v.kind == Value::Kind::None) return nullptr;
  wrongArg(v, "an object");
}

void startNamedRoutine(Component* c, const std::string& name, Routine r) { c->startRoutine(name, std::move(r)); }

}  // namespace detail

const char* kindName(Value::Kind k) {
  switch (k) {
    case Value::Kind::None: return "nothing";
    case Value::Kind::Int: return "an integer";
    case Value::Kind::Float: return "a number";
    case Value::Kind::Bool: return "true or false";
    case Value::Kind::String: return "a string";
    case Value::Kind::Object: return "an object";
  }
  return "?";
}

std::string Value::toString() const {
  switch (kind) {
    case Kind::None: return "null";
    case Kind::Int: return std::to_string(i);
    case Kind::Float: {
      // A stream prints up to six significant digits and drops trailing zeros: 0.5 gives "0.5",
      // where std::to_string would give "0.500000".
      std::ostringstream o;
      o << f;
      return o.str();
    }
    case Kind::Bool: return b ? "true" : "false";
    case Kind::String: return s;
    case Kind::Object: return object ? object->path() : "null";
  }
  return {};
}

// Runs the bindings in order, then the listeners. Component and method are looked up by name on
// each call, so a component added or removed since the last one is taken into account.
void Event::invoke(const std::vector<Value>& eventArgs) const {
  for (const EventBinding& b : bindings) {
    GameObject* target = b.target.get();
    if (!target) continue;  // the object it named is gone
    World& w = target->world();
    const TypeInfo* type = Registry::global().find(b.component);
    Component* c = type ? target->getComponent(*type) : nullptr;
    // The lookup uses the component's actual type, which may be derived from the one named in the
    // binding, so a derived type's own method is found first.
    const MethodInfo* m = c ? c->type().method(b.method) : nullptr;
    if (!m) {
      w.log().error("event: " + b.where.str() + ": no " + b.component + "." + b.method + " on \"" + target->path() + "\"");
      // One binding that cannot be resolved is logged and does not stop the rest.
      continue;
    }
    // A binding with no arguments of its own passes on the event's, but only when the method takes
    // that many. For an event with one argument, a one-parameter method receives it and a method
    // without parameters is called with the empty list.
    const std::vector<Value>& args = b.args.empty() && m->params.size() == eventArgs.size() ? eventArgs : b.args;
    w.guarded("event binding", c, [&] { m->call(c, args); });
  }
  for (const auto& fn : listeners_) fn(eventArgs);
}

}  // namespace rh
