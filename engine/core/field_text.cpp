// SPDX-License-Identifier: MIT
#include "engine/core/field_text.h"

#include <sstream>

#include "platform/object.h"

namespace rh {

// Turns the value at `f` into text by switching on the field's kind. Plain values and vectors go
// through one stream with its default formatting, so a float keeps six significant digits (1234567
// prints as 1.23457e+06). References become the path of the object they lead to, and arrays call
// back in here for each element.
std::string fieldText(const FieldType& t, const void* f) {
  std::ostringstream o;
  switch (t.kind) {
    case FieldKind::Int: o << *static_cast<const int*>(f); break;
    case FieldKind::Float: o << *static_cast<const float*>(f); break;
    case FieldKind::Bool: o << (*static_cast<const bool*>(f) ? "true" : "false"); break;
    case FieldKind::String: return *static_cast<const std::string*>(f);
    case FieldKind::Vec2: { auto v = *static_cast<const Vec2*>(f); o << "[" << v.x << ", " << v.y << "]"; break; }
    case FieldKind::Vec3: { auto v = *static_cast<const Vec3*>(f); o << "[" << v.x << ", " << v.y << ", " << v.z << "]"; break; }
    case FieldKind::Color: { auto c = *static_cast<const Color*>(f); o << "[" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << "]"; break; }
    case FieldKind::Enum: {
      int v = t.getEnum(f);
      // A value without a name prints as its number: with three names, 3 gives "3" and -1 gives
      // "-1".
      return v >= 0 && v < static_cast<int>(t.enumNames.size()) ? t.enumNames[v] : std::to_string(v);
    }
    case FieldKind::Object:
    case FieldKind::Component: {
      Object* r = t.getRef(f);
      if (!r) return "null";
      if (auto* g = dynamic_cast<GameObject*>(r)) return g->path();
      // A component gives its object's path, so references to either read the same.
      if (auto* c = dynamic_cast<Component*>(r)) return c->gameObject().path();
      return "?";
    }
    case FieldKind::Asset: { auto a = t.getAsset(f); return a ? a->name() : "null"; }
    case FieldKind::Event: return std::to_string(static_cast<const Event*>(f)->bindings.size()) + " binding(s)";
    case FieldKind::Array: {
      o << "[";
      // Elements are joined bare, strings without quotes; an empty array gives "[]".
      for (size_t i = 0; i < t.size(f); ++i) o << (i ? ", " : "") << fieldText(*t.element, t.at(const_cast<void*>(f), i));
      o << "]";
      break;
    }
  }
  return o.str();
}

}  // namespace rh
