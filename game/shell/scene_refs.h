// SPDX-License-Identifier: MIT
// Scene references the content has to provide. A missing one is a fault of the scene file, not of
// play: it is thrown as MissingReference, which the engine reports in the log at the boundary of the
// callback that reached for it, and the frame goes on.
#pragma once

#include <string>
#include <string_view>

#include "platform/object.h"

namespace rh {

template <class T>
T& need(T* p, std::string_view what) {
  if (!p) throw MissingReference("missing " + std::string(what));
  return *p;
}

template <class T>
T& need(const Handle<T>& h, std::string_view what) {
  return need(h.get(), what);
}

// The component C on a referenced object.
template <class C>
C& needComponent(const Handle<GameObject>& object, std::string_view what) {
  GameObject& o = need(object, what);
  C* c = o.getComponent<C>();
  if (!c) throw MissingReference("\"" + o.path() + "\" (" + std::string(what) + ") has no " + typeOf<C>().name);
  return *c;
}

}  // namespace rh
