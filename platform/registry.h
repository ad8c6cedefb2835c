// SPDX-License-Identifier: MIT
// The registry of component types: every type registers its name, its fields and its callable
// methods once. Scene files set fields by name, buttons and scheduled calls call methods by name,
// and the scenario runner reads fields back, all through this table.
//
//   RH_COMPONENT(Door) {
//     t.field("speed", &Door::speed);
//     t.field("panel", &Door::panel);        // Handle<GameObject>: a reference by path
//     t.method("Open", &Door::Open);         // callable by name, from buttons and invoke()
//   }
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/value.h"

namespace rh {

class Component;
class GameObject;
class Event;
struct TypeInfo;

enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Color, Enum, Object, Component, Asset, Event, Array };
const char* fieldKindName(FieldKind k);

// How a field's value is stored, and how the loader and the copier reach it without knowing T.
struct FieldType {
  FieldKind kind = FieldKind::Int;
  const TypeInfo* componentType = nullptr;  // Component: the referenced type (resolved lazily)
  std::function<const TypeInfo*()> componentTypeOf;
  std::string assetKind;                    // Asset: "material", "sprite", "texture", "clip"
  std::vector<std::string> enumNames;       // Enum: the names of values 0, 1, 2, ...
  // Int, Float, Vec2, Vec3: the range every number must lie in (a size, a mass, a field of view).
  double minimum = -std::numeric_limits<double>::infinity();
  double maximum = std::numeric_limits<double>::infinity();
  std::function<void(void* field, const void* from)> assign;
  std::function<void(void* field, Object* target)> setRef;     // Object / Component
  std::function<Object*(const void* field)> getRef;
  std::function<void(void* field, std::shared_ptr<Asset>)> setAsset;
  std::function<std::shared_ptr<Asset>(const void* field)> getAsset;
  std::function<void(void* field, int)> setEnum;
  std::function<int(const void* field)> getEnum;
  // Array: element type and storage.
  std::shared_ptr<FieldType> element;
  std::function<size_t(const void*)> size;
  std::function<void(void*, size_t)> resize;
  std::function<void*(void*, size_t)> at;
};

struct FieldInfo {
  std::string name;
  FieldType type;
  std::function<void*(Component*)> address;
};

struct MethodInfo {
  std::string name;
  std::vector<Value::Kind> params;
  // Calls the method with arguments converted to its parameter types; a method that returns a
  // Routine is started on the component under the method's name.
  std::function<void(Component*, const std::vector<Value>&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(const Component*)> isInstance;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

// Converts arguments given by name-callers; thrown as std::invalid_argument with a clear message.
std::string describeParams(const MethodInfo& m);

// Every registered type. Types register while the program starts; each is described (its fields
// and methods filled in) the first time it is looked up, so a type may inherit from a base type
// registered in another file.
class Registry {
 public:
  static Registry& global();
  void add(std::unique_ptr<TypeInfo> t, std::function<void(TypeInfo&)> describe);
  const TypeInfo* find(std::string_view name);
  const TypeInfo* find(std::type_index t);
  std::vector<const TypeInfo*> all();

 private:
  struct Entry {
    std::unique_ptr<TypeInfo> info;
    std::function<void(TypeInfo&)> describe;
    bool described = false;
  };
  const TypeInfo* ready(Entry& e);
  std::vector<Entry> types_;
  std::unordered_map<std::string_view, size_t> byName_;  // views of each type's own name
};

// A C++ type's name as written in the source ("rh::UiManagerParking"), for messages.
std::string readableTypeName(const std::type_info& t);

template <class T>
const TypeInfo& typeOf() {
  static const TypeInfo* info = Registry::global().find(std::type_index(typeid(T)));
  if (!info)
    throw std::logic_error("component type not registered: " + readableTypeName(typeid(T)) +
                           " (add RH_COMPONENT(Type) { ... } to its source file)");
  return *info;
}

// ---- field type description -------------------------------------------------------------------

template <class T>
struct FieldTraits;

// Casts between scene objects and their Object base where GameObject may still be incomplete.
GameObject* asGameObject(Object* o);
Object* asObject(GameObject* o);

namespace detail {
template <class T>
FieldType basic(FieldKind k) {
  FieldType f;
  f.kind = k;
  f.assign = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
  return f;
}
template <class T>
concept EnumType = std::is_enum_v<T>;
template <class T>
concept ComponentType = std::is_base_of_v<Component, T>;
template <class T>
concept AssetType = std::is_base_of_v<Asset, T>;
}  // namespace detail

template <> struct FieldTraits<int> { static FieldType describe() { return detail::basic<int>(FieldKind::Int); } };
template <> struct FieldTraits<float> { static FieldType describe() { return detail::basic<float>(FieldKind::Float); } };
template <> struct FieldTraits<bool> { static FieldType describe() { return detail::basic<bool>(FieldKind::Bool); } };
template <> struct FieldTraits<std::string> { static FieldType describe() { return detail::basic<std::string>(FieldKind::String); } };
template <> struct FieldTraits<Vec2> { static FieldType describe() { return detail::basic<Vec2>(FieldKind::Vec2); } };
template <> struct FieldTraits<Vec3> { static FieldType describe() { return detail::basic<Vec3>(FieldKind::Vec3); } };
template <> struct FieldTraits<Color> { static FieldType describe() { return detail::basic<Color>(FieldKind::Color); } };

template <> struct FieldTraits<Event> { static FieldType describe() { return detail::basic<Event>(FieldKind::Event); } };

template <>
struct FieldTraits<Handle<GameObject>> {
  static FieldType describe() {
    FieldType f = detail::basic<Handle<GameObject>>(FieldKind::Object);
    f.setRef = [](void* d, Object* o) { *static_cast<Handle<GameObject>*>(d) = Handle<GameObject>(asGameObject(o)); };
    f.getRef = [](const void* d) -> Object* { return asObject(static_cast<const Handle<GameObject>*>(d)->get()); };
    return f;
  }
};

template <detail::ComponentType T>
struct FieldTraits<Handle<T>> {
  static FieldType describe() {
    FieldType f = detail::basic<Handle<T>>(FieldKind::Component);
    f.componentTypeOf = [] { return &typeOf<T>(); };
    f.setRef = [](void* d, Object* o) { *static_cast<Handle<T>*>(d) = Handle<T>(dynamic_cast<T*>(o)); };
    f.getRef = [](const void* d) -> Object* { return static_cast<const Handle<T>*>(d)->get(); };
    return f;
  }
};

template <detail::AssetType T>
struct FieldTraits<std::shared_ptr<T>> {
  static FieldType describe() {
    FieldType f = detail::basic<std::shared_ptr<T>>(FieldKind::Asset);
    f.assetKind = T::kAssetKind;
    f.setAsset = [](void* d, std::shared_ptr<Asset> a) { *static_cast<std::shared_ptr<T>*>(d) = std::dynamic_pointer_cast<T>(a); };
    f.getAsset = [](const void* d) -> std::shared_ptr<Asset> { return *static_cast<const std::shared_ptr<T>*>(d); };
    return f;
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static FieldType describe() {
    FieldType f = detail::basic<std::vector<E>>(FieldKind::Array);
    f.element = std::make_shared<FieldType>(FieldTraits<E>::describe());
    f.size = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
    f.resize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
    f.at = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
    return f;
  }
};

// Enums are registered with the names of their values: t.field("mode", &Car::mode, {"Buttons", "Tilt"}).
template <detail::EnumType E>
FieldType describeEnum(std::vector<std::string> names) {
  FieldType f = detail::basic<E>(FieldKind::Enum);
  f.enumNames = std::move(names);
  f.setEnum = [](void* d, int v) { *static_cast<E*>(d) = static_cast<E>(v); };
  f.getEnum = [](const void* d) { return static_cast<int>(*static_cast<const E*>(d)); };
  return f;
}

// ---- method calls by name -----------------------------------------------------------------------

namespace detail {
template <class P>
struct ArgTraits;
template <> struct ArgTraits<int> { static constexpr Value::Kind kind = Value::Kind::Int; static int get(const Value& v); };
template <> struct ArgTraits<float> { static constexpr Value::Kind kind = Value::Kind::Float; static float get(const Value& v); };
template <> struct ArgTraits<bool> { static constexpr Value::Kind kind = Value::Kind::Bool; static bool get(const Value& v); };
template <> struct ArgTraits<std::string> { static constexpr Value::Kind kind = Value::Kind::String; static std::string get(const Value& v); };
template <> struct ArgTraits<GameObject*> { static constexpr Value::Kind kind = Value::Kind::Object; static GameObject* get(const Value& v); };

void startNamedRoutine(Component* c, const std::string& name, Routine r);

template <class C, class R, class... P, size_t... I>
void callWith(C* c, R (C::*m)(P...), const std::vector<Value>& args, const std::string& name,
              std::index_sequence<I...>) {
  if constexpr (std::is_same_v<R, Routine>) {
    startNamedRoutine(c, name, (c->*m)(ArgTraits<std::decay_t<P>>::get(args[I])...));
  } else {
    (c->*m)(ArgTraits<std::decay_t<P>>::get(args[I])...);
  }
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    return addField(std::move(name), FieldTraits<F>::describe(), member);
  }
  // A field declared on a base class (a shared implementation registered under each of its names).
  template <class C, class F>
    requires(!std::is_same_v<C, T> && std::is_base_of_v<C, T>)
  TypeBuilder& field(std::string name, F C::*member) {
    return addField(std::move(name), FieldTraits<F>::describe(), static_cast<F T::*>(member));
  }
  template <detail::EnumType E>
  TypeBuilder& field(std::string name, E T::*member, std::vector<std::string> enumNames) {
    return addField(std::move(name), describeEnum<E>(std::move(enumNames)), member);
  }
  // A field of a plain record the component holds (or of a record inside that), registered under
  // a dotted name: t.field("Ecpm.HighEcpmAds", &Ads::Ecpm, &AdsEcpm::HighEcpmAds).
  template <class R, class F>
  TypeBuilder& field(std::string name, R T::*record, F R::*member) {
    return addAt(std::move(name), FieldTraits<F>::describe(),
                 [record, member](Component* c) -> void* { return &(static_cast<T*>(c)->*record.*member); });
  }
  template <class R, class S, class F>
  TypeBuilder& field(std::string name, R T::*record, S R::*sub, F S::*member) {
    return addAt(std::move(name), FieldTraits<F>::describe(), [record, sub, member](Component* c) -> void* {
      return &(static_cast<T*>(c)->*record.*sub.*member);
    });
  }
  template <class R, class S, detail::EnumType E>
  TypeBuilder& field(std::string name, R T::*record, S R::*sub, E S::*member, std::vector<std::string> enumNames) {
    return addAt(std::move(name), describeEnum<E>(std::move(enumNames)), [record, sub, member](Component* c) -> void* {
      return &(static_cast<T*>(c)->*record.*sub.*member);
    });
  }
  // The range the last field's numbers must lie in; a content file with a number outside it is
  // refused with the field's name: t.field("mass", &Rigidbody::mass).atLeast(0).
  TypeBuilder& atLeast(double minimum) { return within(minimum, std::numeric_limits<double>::infinity()); }
  TypeBuilder& within(double minimum, double maximum) {
    info_.fields.back().type.minimum = minimum;
    info_.fields.back().type.maximum = maximum;
    return *this;
  }
  // Fields and methods of a registered base type, reached through this type.
  template <class B>
  TypeBuilder& inherit() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = typeOf<B>();
    for (const FieldInfo& f : base.fields) info_.fields.push_back(f);
    for (const MethodInfo& m : base.methods) info_.methods.push_back(m);
    return *this;
  }
  template <class C, class R, class... P>
    requires std::is_base_of_v<C, T>
  TypeBuilder& method(std::string name, R (C::*m)(P...)) {
    MethodInfo mi;
    mi.name = name;
    mi.params = {detail::ArgTraits<std::decay_t<P>>::kind...};
    mi.call = [m, name](Component* c, const std::vector<Value>& args) {
      if (args.size() != sizeof...(P))
        throw std::invalid_argument(name + " takes " + std::to_string(sizeof...(P)) + " argument(s), got " +
                                    std::to_string(args.size()));
      detail::callWith(static_cast<C*>(static_cast<T*>(c)), m, args, name, std::index_sequence_for<P...>{});
    };
    info_.methods.push_back(std::move(mi));
    return *this;
  }

 private:
  template <class F>
  TypeBuilder& addField(std::string name, FieldType type, F T::*member) {
    FieldInfo fi;
    fi.name = std::move(name);
    fi.type = std::move(type);
    fi.address = [member](Component* c) -> void* { return &(static_cast<T*>(c)->*member); };
    info_.fields.push_back(std::move(fi));
    return *this;
  }
  TypeBuilder& addAt(std::string name, FieldType type, std::function<void*(Component*)> address) {
    FieldInfo fi;
    fi.name = std::move(name);
    fi.type = std::move(type);
    fi.address = std::move(address);
    info_.fields.push_back(std::move(fi));
    return *this;
  }
  TypeInfo& info_;
};

namespace detail {
template <class T>
struct AutoRegister {
  AutoRegister(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = std::type_index(typeid(T));
    if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    Registry::global().add(std::move(info), [describe](TypeInfo& i) { TypeBuilder<T> b(i); describe(b); });
  }
};
}  // namespace detail

}  // namespace rh

#define RH_COMPONENT(Type)                                                                       \
  static void rhDescribe_##Type(::rh::TypeBuilder<Type>& t);                                     \
  static const ::rh::detail::AutoRegister<Type> rhRegistration_##Type(#Type, &rhDescribe_##Type); \
  static void rhDescribe_##Type([[maybe_unused]] ::rh::TypeBuilder<Type>& t)
