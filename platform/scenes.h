// SPDX-License-Identifier: MIT
// Scenes: the build list, loading by name or position, plain and asynchronous loads.
//
// A plain load replaces the current scene at the end of the frame. An asynchronous load reads the
// scene in the background of the frames that follow; while its activation is held back its
// progress stops at 0.9, and once allowed the scene replaces the current one at the end of a frame.
// Objects kept across loads survive every replacement.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

class World;

class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allow_; }
  void setAllowSceneActivation(bool allow) { allow_ = allow; }
  const std::string& sceneName() const { return scene_; }

 private:
  friend class Scenes;
  std::string scene_;
  std::string file_;
  float progress_ = 0;
  bool done_ = false;
  bool allow_ = true;
  bool loaded_ = false;
  bool failed_ = false;
};

class Scenes {
 public:
  explicit Scenes(World& world) : world_(world) {}

  // The build list: scene names in build order, each with its file under content/.
  struct Entry {
    std::string name;
    std::string file;
  };
  void setBuildList(std::vector<Entry> list) { build_ = std::move(list); }
  const std::vector<Entry>& buildList() const { return build_; }
  int indexOf(std::string_view name) const;

  // The scene on show: its name and build position (-1 for a scene loaded from a file outside
  // the build list, and before the first load).
  const std::string& activeName() const { return activeName_; }
  int activeIndex() const { return activeIndex_; }

  // Queue a plain load for the end of this frame. Unknown names and positions are logged and
  // ignored (the current scene stays).
  bool load(std::string_view name);
  bool load(int buildIndex);
  // Any scene file, by path (the headless runner's --scene-file).
  bool loadFile(const std::string& file, std::string name = {});
  // Start an asynchronous load. Returns nullptr (and logs) for an unknown scene.
  std::shared_ptr<AsyncLoad> loadAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadAsync(int buildIndex);

  // Engine side: advance asynchronous loads and carry out a due replacement. Returns false when a
  // scene file was broken (the message is in the log).
  bool endOfFrame();
  bool pendingLoad() const { return !pendingFile_.empty() || !async_.empty(); }
  unsigned loadCount() const { return loads_; }

 private:
  bool replaceWith(const std::string& file, const std::string& name, int index);
  World& world_;
  std::vector<Entry> build_;
  std::string activeName_;
  int activeIndex_ = -1;
  std::string pendingFile_, pendingName_;
  int pendingIndex_ = -1;
  std::vector<std::shared_ptr<AsyncLoad>> async_;
  unsigned loads_ = 0;
};

}  // namespace rh
