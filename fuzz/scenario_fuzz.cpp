// SPDX-License-Identifier: MIT
// Fuzzes the scenario runner: any bytes are run as a script against a world over the test fixtures,
// with at most a few hundred frames per input so that long waits end. Nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/scenario.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rh::WorldOptions o;
  o.contentDir = std::string(RH_SOURCE_DIR) + "/tests/fixtures/content";
  o.quietLog = true;
  o.headless = true;
  rh::World w(o);
  const std::string scenes = w.contentDir() + "/scenes/";
  w.scenes().setBuildList({{"lifecycle", scenes + "lifecycle.json"},
                           {"fields", scenes + "fields.json"},
                           {"menu", scenes + "ui_menu.json"}});
  int budget = 300;
  rh::Scenario s(w, [&] { if (budget-- > 0) w.step(1 / 60.0f); }, 1 / 60.0f);
  std::ostringstream err;
  s.runText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scenario", err);
  return 0;
}
