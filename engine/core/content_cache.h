// SPDX-License-Identifier: MIT
// Parsed scene and template files kept for their next load: a restart, the next level of a mode and
// every template a level instantiates load the same files again, and reading them is most of a load.
//
// A kept file is used only while it is unchanged on disk: its size, modification time and file id
// are compared on every use, and a file modified so recently that its time cannot tell two writes
// apart is compared by its text as well. The cache holds files up to a budget of bytes of text
// (a parsed document takes five to seven times its text, the text kept for messages included) and
// lets the longest unused go first; a file over the whole budget is read but not kept. The default
// holds the largest scene (truck transport, 3.4 MB) with the menu, or any other mode's scene with
// the menu and all of its level templates. Worlds given the same cache (WorldOptions) share it,
// from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rh {

struct ParsedFile;

class ContentCache {
 public:
  static constexpr size_t kDefaultBudgetBytes = size_t{4} << 20;

  explicit ContentCache(size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

  // Parses a file's text, which it is handed to keep (null with `error` set on a fault).
  using Parser = std::function<std::shared_ptr<const ParsedFile>(std::string text, std::string& error)>;

  // The parsed form of `file`: the kept one while the file is unchanged, else read now with `parse`
  // and kept. nullptr with `error` set ("file: cannot be read (...)" or the parser's message).
  std::shared_ptr<const ParsedFile> get(const std::string& file, const Parser& parse, std::string& error);

  void clear();

  struct Stats {
    size_t hits = 0, misses = 0, evictions = 0;
    size_t files = 0, bytes = 0;  // kept now
  };
  Stats stats() const;
  size_t budgetBytes() const { return budget_; }

 private:
  struct Stamp {
    uint64_t size = 0, device = 0, inode = 0;
    int64_t mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    std::shared_ptr<const ParsedFile> parsed;
    Stamp stamp;
    bool racy = false;       // written too close to its reading for the time to tell
    uint64_t textHash = 0;   // checked when racy
    std::list<std::string>::iterator use;
  };

  void keep(const std::string& file, Entry e);

  mutable std::mutex mutex_;
  size_t budget_;
  size_t bytes_ = 0;
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> uses_;  // most recently used first
  Stats stats_;
};

}  // namespace rh
