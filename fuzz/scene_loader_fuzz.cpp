// SPDX-License-Identifier: MIT
// Fuzzes the scene and template loader: any bytes are parsed as a content file, built into a world
// over the test fixtures (whose templates and component types a file may name) and stepped
// for a few frames. Nothing may crash, hang or leak; a broken file must end in a message. A file
// our reader accepts must also be what nlohmann's parser makes of it, value for value and type
// for type (the strict reader of our own may never read a text differently).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/json_file.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "tests/engine/core/json_same.h"
#include "platform/world.h"

namespace {

// One world for the whole run (making one costs more than most inputs); each input's objects are
// removed again before the next.
rh::World& fuzzWorld() {
  static rh::World* w = [] {
    rh::WorldOptions o;
    o.contentDir = std::string(RH_SOURCE_DIR) + "/tests/fixtures/content";
    o.quietLog = true;
    o.headless = true;
    return new rh::World(o);
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    rh::JsonFile f;
    std::string err;
    if (f.parse(std::string(text), "fuzz.json", err)) {
      const nlohmann::json expected = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, true);
      std::string where;
      if (expected.is_discarded() || !rh::sameAsNlohmann(f.root(), expected, where)) __builtin_trap();
    }
  }
  rh::World& w = fuzzWorld();
  rh::SceneLoader& loader = rh::WorldInternals::loader(w);
  std::string error;
  auto parsed = loader.parseText(std::string(text), "fuzz.json", error);
  if (parsed) {
    const bool built = rh::SceneLoader::isTemplate(*parsed) ? loader.instantiate(*parsed, nullptr, error) != nullptr : loader.build(*parsed, error);
    if (!built && error.empty()) __builtin_trap();  // a fault must say what is wrong
    for (int i = 0; i < 3; ++i) w.step(1 / 60.0f);
  }
  while (!w.roots().empty()) rh::WorldInternals::destroyNow(w, *w.roots().back());
  w.time().setTimeScale(1);
  w.log().clear();
  return 0;
}
