// SPDX-License-Identifier: MIT
#include "app/soak.h"

#include <malloc.h>

#include <chrono>
#include <string>

#include "engine/core/scheduler.h"
#include "engine/scene_physics/physics_system.h"
#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/tweens.h"
#include "platform/world.h"

namespace rh {

Scheduler& schedulerOf(World& w);

namespace {

size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return 0;  // the sanitizer's allocator keeps its own books
#else
  // Small blocks from the arenas and large blocks mapped on their own are counted separately, so
  // the sum covers both.
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

}  // namespace

SoakRound Soak::round() {
  SoakRound r;
  // The totals are members, so they must restart here or the mean would mix in earlier rounds.
  frameSeconds_ = 0;
  frameCount_ = 0;
  auto loadScene = [&](const std::string& name) {
    // A refused load adds neither to the load count nor to the timed frames.
    if (!world_.scenes().load(name)) return;
    world_.step(1 / 60.0f);  // the load happens at the end of this frame
    ++r.loads;
    // Timing starts after the loading frame, which keeps load cost out of the mean.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames_; ++i) world_.step(1 / 60.0f);
    frameSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frameCount_ += frames_;
  };
  for (const auto& e : world_.scenes().buildList()) loadScene(e.name);
  for (int mode = progress::TruckTransport; mode <= progress::BikeParking; ++mode) {
    const progress::ModeInfo* m = progress::modeInfo(mode);
    if (!m || world_.scenes().indexOf(m->scene) < 0) continue;
    for (int level = 0; level < m->levels; ++level) {
      // Mode and level are stored before the load, so they are in place when the scene starts.
      world_.prefs().setInt(progress::kModeSelect, mode);
      world_.prefs().setInt(m->selectedKey, level);
      loadScene(m->scene);
    }
  }
  loadScene(progress::kMenuScene);
  // A time scale left by a level must not carry into the next round.
  world_.time().setTimeScale(1);

  r.heapBytes = heapInUse();
  r.objects = world_.objectCount();
  if (auto* physics = world_.system<PhysicsSystem>()) r.stepListeners = physics->physics().stepListenerCount();
  r.scheduled = schedulerOf(world_).scheduledCount() + schedulerOf(world_).routineCount();
  r.tweens = world_.tweens().count();
  r.logLines = world_.log().lines().size();
  // With 5 loads of 10 frames taking 0.1 s, this gives 1e6 * 0.1 / 50 = 2000; no frames gives 0.
  r.frameMicros = frameCount_ ? 1e6 * frameSeconds_ / static_cast<double>(frameCount_) : 0;
  return r;
}

}  // namespace rh
