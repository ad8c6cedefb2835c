// SPDX-License-Identifier: MIT
#include "test_components.h"

namespace rh::test {
// Holds the one journal shared by the tests and registers Recorder's fields and methods under the
// names scene files use.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}
}  // namespace rh::test

using rh::test::Recorder;
// Error messages list fields in this order, and a scene test expects "label, counter," first. The
// updates counter is not registered.
RH_COMPONENT(Recorder) {
  t.field("label", &Recorder::label);
  t.field("counter", &Recorder::counter);
  t.field("speed", &Recorder::speed);
  t.field("flag", &Recorder::flag);
  t.field("offset", &Recorder::offset);
  t.field("tint", &Recorder::tint);
  t.field("other", &Recorder::other);
  t.field("peer", &Recorder::peer);
  t.field("list", &Recorder::list);
  t.field("numbers", &Recorder::numbers);
  t.field("onPoke", &Recorder::onPoke);
  t.method("Poke", &Recorder::Poke);
  t.method("Add", &Recorder::Add);
  t.method("Show", &Recorder::Show);
}
