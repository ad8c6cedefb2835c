// SPDX-License-Identifier: MIT
// Interface events (button clicks, list changes): bindings to methods by name, set in scene files,
// plus listeners added in code. A binding without arguments of its own is given the event's own
// arguments (a drop-down passes its new entry index).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/source_spot.h"
#include "platform/value.h"

namespace rh {

class GameObject;

struct EventBinding {
  Handle<GameObject> target;
  std::string component;  // type name of the component on `target` that has the method
  std::string method;
  std::vector<Value> args;
  SourceSpot where;       // where the binding was written, for error messages
};

class Event {
 public:
  std::vector<EventBinding> bindings;

  void addListener(std::function<void(const std::vector<Value>&)> fn) { listeners_.push_back(std::move(fn)); }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Calls every binding in order, then every listener. A binding whose target is gone, or whose
  // component or method cannot be found, is reported in its world's log and skipped.
  void invoke(const std::vector<Value>& eventArgs = {}) const;

 private:
  std::vector<std::function<void(const std::vector<Value>&)>> listeners_;
};

}  // namespace rh
