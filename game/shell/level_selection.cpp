// SPDX-License-Identifier: MIT
#include "game/shell/level_selection.h"

#include <stdexcept>

#include "game/shell/progress_record.h"
#include "game/shell/scene_refs.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

namespace {
// A list shorter than the mode's level count is a fault of the scene: say which list and where.
GameObject& element(const std::vector<Handle<GameObject>>& list, int i, const char* name) {
  // With 15 entries, index 15 throws here, and the message carries the list's name, its size and
  // the index.
  if (i < 0 || static_cast<size_t>(i) >= list.size())
    throw std::out_of_range(std::string("level grid: ") + name + " has " + std::to_string(list.size()) +
                            " entries, level " + std::to_string(i) + " needs one");
  return need(list[i], std::string(name) + "[" + std::to_string(i) + "]");
}
}  // namespace

void LevelSelection::onEnable() {
  world().device().setScreenNeverSleeps(true);
  draw();
}

// Works in two passes: the first hides the locks of open levels and places the marker, the second
// fills in the best results for each level of the mode, open or not.
void LevelSelection::draw() {
  const progress::ModeInfo* m = progress::modeInfo(world().prefs().getInt(progress::kModeSelect));
  if (!m) return;  // no mode chosen yet
  Prefs& prefs = world().prefs();
  // Read before the clamp, so it keeps the raw counter: in a mode of 37 levels a stored 37 gives
  // 37 here, while `unlocked` becomes 36.
  selectedlevel = prefs.getInt(m->unlockedKey);
  progress::clampUnlocked(prefs, *m);
  const int unlocked = progress::unlockedLevel(prefs, *m);
  // The range includes `unlocked`, so a counter of 0 still opens level 0. Locks are only ever
  // hidden here; those past the counter stay as they were.
  for (int i = 0; i <= unlocked; ++i) {
    element(locks, i, "locks").setActive(false);
    if (i == unlocked) {
      RectTransform& marker = need(flare, "flare");
      marker.gameObject().setParent(&element(levels, i, "levels"), false);
      marker.anchoredPosition = {0, 0};
      marker.gameObject().setActive(true);
    }
  }
  for (int i = 0; i < m->levels; ++i) {
    const progress::Best best = progress::best(prefs, *m, i);
    const size_t at = static_cast<size_t>(i);
    // Unlike `locks` and `levels`, a missing label is skipped instead of ending the draw with an
    // exception.
    if (Text* t = at < stars.size() ? stars[at].get() : nullptr) {
      t->text = progress::starsLine(best.stars);
      t->gameObject().setActive(best.won());
    }
    if (Text* t = at < bestTimes.size() ? bestTimes[at].get() : nullptr) {
      t->text = best.won() ? progress::timeLabel(best.timeMs) : "";
      t->gameObject().setActive(best.won());
    }
  }
}

}  // namespace rh

using rh::LevelSelection;
RH_COMPONENT(LevelSelection) {
  t.field("levels", &LevelSelection::levels);
  t.field("locks", &LevelSelection::locks);
  t.field("selectedlevel", &LevelSelection::selectedlevel);
  t.field("stars", &LevelSelection::stars);
  t.field("bestTimes", &LevelSelection::bestTimes);
  t.field("flare", &LevelSelection::flare);
}
