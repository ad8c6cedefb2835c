// SPDX-License-Identifier: MIT
#include "platform/scenes.h"

#include "engine/core/scene_loader.h"
#include "engine/core/system.h"
#include "engine/core/world_internals.h"
#include "platform/world.h"

namespace rh {

// Turns requests for a new scene into one replacement at the end of a frame. The load calls only
// fill a pending slot, and loadAsync queues an operation that the caller holds too. endOfFrame
// moves the queued operations on, picks at most one request and hands it to replaceWith, which
// parses the file, removes the old roots and builds the new scene.
SceneLoader& loaderOf(World& w);

// The first exact match wins; -1 means the name is not in the build list.
int Scenes::indexOf(std::string_view name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Scenes::load(std::string_view name) {
  int i = indexOf(name);
  if (i < 0) {
    world_.log().error("scenes: no scene \"" + std::string(name) + "\" in the build list");
    return false;
  }
  return load(i);
}

bool Scenes::load(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    world_.log().error("scenes: no scene at build position " + std::to_string(buildIndex));
    return false;
  }
  // There is a single pending slot, so a second load before the frame ends overwrites the first.
  pendingFile_ = build_[buildIndex].file;
  pendingName_ = build_[buildIndex].name;
  pendingIndex_ = buildIndex;
  return true;
}

bool Scenes::loadFile(const std::string& file, std::string name) {
  pendingFile_ = file;
  pendingName_ = name.empty() ? file : std::move(name);
  // The index is looked up by name, so a name outside the build list loads with index -1.
  pendingIndex_ = indexOf(pendingName_);
  return true;
}

std::shared_ptr<AsyncLoad> Scenes::loadAsync(std::string_view name) {
  int i = indexOf(name);
  if (i < 0) {
    world_.log().error("scenes: no scene \"" + std::string(name) + "\" in the build list");
    return nullptr;
  }
  return loadAsync(i);
}

std::shared_ptr<AsyncLoad> Scenes::loadAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    world_.log().error("scenes: no scene at build position " + std::to_string(buildIndex));
    return nullptr;
  }
  auto op = std::make_shared<AsyncLoad>();
  op->scene_ = build_[buildIndex].name;
  op->file_ = build_[buildIndex].file;
  async_.push_back(op);
  return op;
}

bool Scenes::replaceWith(const std::string& file, const std::string& name, int index) {
  SceneLoader& loader = loaderOf(world_);
  std::string error;
  // Parsed before anything is touched: a file that cannot be read returns here with the old scene
  // still in place.
  auto parsed = loader.parse(file, error);
  if (!parsed) {
    world_.log().error("scene: " + error);
    return false;
  }
  for (auto& s : world_.systems()) s->beforeSceneReplace();
  // Everything of the old scene goes, but what is kept across loads.
  std::vector<GameObject*> old;
  // Roots are gathered first, so none is destroyed while roots() is being walked.
  for (GameObject* r : world_.roots())
    if (!r->keptAcrossLoads_) old.push_back(r);
  for (GameObject* r : old) WorldInternals::destroyNow(world_, *r);
  // Set before the build, which wakes components: they already find the new name and index.
  activeName_ = name;
  activeIndex_ = index;
  ++loads_;
  if (!loader.build(*parsed, error)) {
    world_.log().error("scene: " + error);
    return false;
  }
  world_.log().info("scenes: loaded \"" + name + "\"");
  return true;
}

bool Scenes::endOfFrame() {
  // Asynchronous loads read their file over the frames after they start: half way on the first,
  // ready (0.9) on the second; a held activation waits there.
  for (auto& op : async_) {
    if (op->done_ || op->failed_) continue;
    if (!op->loaded_) {
      if (op->progress_ < 0.5f) {
        op->progress_ = 0.5f;
      } else {
        op->loaded_ = true;
        op->progress_ = 0.9f;
      }
    }
  }
  // A plain load wins over asynchronous ones; otherwise the first ready and allowed one.
  if (!pendingFile_.empty()) {
    // Emptied before the replacement, so a load requested by a waking component is kept for the
    // next endOfFrame.
    std::string file = std::exchange(pendingFile_, {});
    std::string name = std::exchange(pendingName_, {});
    int index = pendingIndex_;
    for (auto& op : async_) op->failed_ = true;  // superseded
    async_.clear();
    return replaceWith(file, name, index);
  }
  for (size_t i = 0; i < async_.size(); ++i) {
    auto op = async_[i];
    if (op->loaded_ && op->allow_ && !op->done_) {
      // Taken out of the queue first, so the loop below fails only the others; the copied pointer
      // keeps the operation alive.
      async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
      op->progress_ = 1;
      op->done_ = true;
      for (auto& other : async_) other->failed_ = true;
      async_.clear();
      return replaceWith(op->file_, op->scene_, indexOf(op->scene_));
    }
  }
  return true;
}

}  // namespace rh
