// SPDX-License-Identifier: MIT
// A loosely typed value: arguments of methods called by name (buttons, scheduled calls, scenario
// scripts) and field values read back by name.
#pragma once

#include <string>

#include "platform/handle.h"

namespace rh {

class GameObject;

struct Value {
  enum class Kind { None, Int, Float, Bool, String, Object };
  Kind kind = Kind::None;
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  Handle<GameObject> object;

  Value() = default;
  static Value ofInt(int v) { Value x; x.kind = Kind::Int; x.i = v; return x; }
  static Value ofFloat(float v) { Value x; x.kind = Kind::Float; x.f = v; return x; }
  static Value ofBool(bool v) { Value x; x.kind = Kind::Bool; x.b = v; return x; }
  static Value ofString(std::string v) { Value x; x.kind = Kind::String; x.s = std::move(v); return x; }
  static Value ofObject(GameObject* o) { Value x; x.kind = Kind::Object; x.object = o; return x; }

  // The value as text, the way scenario checks compare it ("3", "0.5", "true", "Canvas/Panel").
  std::string toString() const;
};

const char* kindName(Value::Kind k);

}  // namespace rh
