// SPDX-License-Identifier: MIT
#include "game/shell/modeselction.h"

#include "game/shell/progress_record.h"
#include "game/shell/scene_refs.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

// Stores the chosen mode, and whenever the panel is enabled or started works out from the stored
// progress what its cards show. highlight compares four unlock counters with fixed thresholds to
// move the marker along, and showStars fills in the star totals. Neither writes to the store.
void modeselction::mode_select(int mode) { world().prefs().setInt(progress::kModeSelect, mode); }

// Relies on the scene showing flare1 to begin with: while the truck transport counter is below 35,
// no marker is touched.
void modeselction::highlight() {
  const Prefs& p = world().prefs();
  using progress::modeInfo;
  // The counters are read raw, not through unlockedLevel, so they can be one past a mode's last
  // index.
  const int t = p.getInt(modeInfo(progress::TruckTransport)->unlockedKey);
  const int o = p.getInt(modeInfo(progress::Offroad)->unlockedKey);
  const int b = p.getInt(modeInfo(progress::BikeTransport)->unlockedKey);
  const int k = p.getInt(modeInfo(progress::TruckParking)->unlockedKey);
  auto set = [](const Handle<GameObject>& marker, bool on, const char* name) { need(marker, name).setActive(on); };
  // Each rule switches only the markers it names; later rules win. Offroad is highlighted two
  // levels before the end of truck transport.
  if (t >= 35) {
    set(flare1, false, "flare1");
    set(falre2, true, "falre2");
  }
  // The rules build on each other. With t = 36, o = 15 and b = 4, the first turns falre2 on, this
  // one turns it off and flare3 on, and the next fails, leaving flare3 lit.
  if (t >= 35 && o >= 15) {
    set(flare1, false, "flare1");
    set(falre2, false, "falre2");
    set(flare3, true, "flare3");
  }
  if (t >= 35 && o >= 15 && b >= 20) {
    set(flare1, false, "flare1");
    set(falre2, false, "falre2");
    set(flare3, false, "flare3");
    set(flare4, true, "flare4");
  }
  if (t >= 35 && o >= 15 && b >= 20 && k >= 50) {
    set(flare1, false, "flare1");
    set(falre2, false, "falre2");
    set(flare3, false, "flare3");
    set(flare4, false, "flare4");
    set(flare5, true, "flare5");
  }
}

void modeselction::showStars() {
  for (size_t k = 0; k < starTotals.size(); ++k) {
    Text* label = starTotals[k].get();
    // Element 0 belongs to mode 1. An empty handle, or an element past the fifth, is skipped.
    const progress::ModeInfo* m = progress::modeInfo(static_cast<int>(k) + 1);
    if (!label || !m) continue;
    // Three stars per level: truck transport with its 37 levels shows a total of 111.
    label->text = "\u2605 " + std::to_string(progress::totalStars(world().prefs(), *m)) + " / " +
                  std::to_string(3 * m->levels);
  }
}

}  // namespace rh

using rh::modeselction;
RH_COMPONENT(modeselction) {
  t.field("flare1", &modeselction::flare1);
  t.field("falre2", &modeselction::falre2);
  t.field("flare3", &modeselction::flare3);
  t.field("flare4", &modeselction::flare4);
  t.field("flare5", &modeselction::flare5);
  t.field("starTotals", &modeselction::starTotals);
  t.method("mode_select", &modeselction::mode_select);
}
