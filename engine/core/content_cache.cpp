// SPDX-License-Identifier: MIT
#include "engine/core/content_cache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#include "engine/core/files.h"

namespace rh {

namespace {

// A file modified less than this before it was read may be written again with the same time.
constexpr int64_t kRacyNs = 2'000'000'000;

// Returns false for a missing file or anything but a regular one, and get() then parses without
// caching. The inode shows up a file replaced by another of equal size and time.
bool stampOf(const std::string& file, uint64_t& size, uint64_t& device, uint64_t& inode, int64_t& mtimeNs) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<uint64_t>(st.st_size);
  device = static_cast<uint64_t>(st.st_dev);
  inode = static_cast<uint64_t>(st.st_ino);
  mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

// Uses the wall clock, because file times are compared with it.
int64_t nowNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

uint64_t hashText(std::string_view text) { return std::hash<std::string_view>{}(text); }

}  // namespace

std::shared_ptr<const ParsedFile> ContentCache::get(const std::string& file, const Parser& parse, std::string& error) {
  Stamp now;
  // The stamp is taken before the text is read, so a change in between leaves an old stamp and the
  // next call misses.
  const bool known = stampOf(file, now.size, now.device, now.inode, now.mtimeNs);
  std::string text;
  bool textRead = false;
  if (known) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(file);
    if (it != entries_.end()) {
      Entry& e = it->second;
      bool same = e.stamp == now;
      if (same && e.racy) {
        // The file is read without the lock, so the entry may be replaced or evicted meanwhile and
        // is looked up again afterwards.
        lock.unlock();
        textRead = readTextFile(file, text, error);
        if (!textRead) return nullptr;
        lock.lock();
        it = entries_.find(file);
        same = it != entries_.end() && it->second.stamp == now && hashText(text) == it->second.textHash;
      }
      if (same) {
        uses_.splice(uses_.begin(), uses_, it->second.use);
        ++stats_.hits;
        return it->second.parsed;
      }
    }
  }
  if (!textRead && !readTextFile(file, text, error)) return nullptr;
  // Whether the file may still be written within its stamp's grain, judged before the text goes to
  // the parser, which keeps it.
  Entry e;
  e.stamp = now;
  // Modified 0.5 s ago counts as racy, 3 s ago does not; a time in the future also does.
  e.racy = known && nowNs() - now.mtimeNs < kRacyNs;
  if (e.racy) e.textHash = hashText(text);
  auto parsed = parse(std::move(text), error);
  std::lock_guard lock(mutex_);
  ++stats_.misses;
  // A failed parse is not kept, so the next call tries again.
  if (!parsed || !known) return parsed;
  e.parsed = parsed;
  keep(file, std::move(e));
  return parsed;
}

// The caller holds the mutex. The budget counts file sizes, not the memory of the parsed results.
void ContentCache::keep(const std::string& file, Entry e) {
  if (auto old = entries_.find(file); old != entries_.end()) {
    bytes_ -= old->second.stamp.size;
    uses_.erase(old->second.use);
    entries_.erase(old);
  }
  // Without this, an oversized file would evict all the others and still not fit.
  if (e.stamp.size > budget_) return;
  // Drops the least recently used first: with a budget of 100 and 90 held, a file of 30 evicts
  // until at most 70 remain.
  while (bytes_ + e.stamp.size > budget_ && !uses_.empty()) {
    auto last = entries_.find(uses_.back());
    bytes_ -= last->second.stamp.size;
    entries_.erase(last);
    uses_.pop_back();
    ++stats_.evictions;
  }
  uses_.push_front(file);
  e.use = uses_.begin();
  bytes_ += e.stamp.size;
  entries_.emplace(file, std::move(e));
}

void ContentCache::clear() {
  std::lock_guard lock(mutex_);
  // Results already handed out stay valid through their shared pointers.
  entries_.clear();
  uses_.clear();
  bytes_ = 0;
}

ContentCache::Stats ContentCache::stats() const {
  std::lock_guard lock(mutex_);
  Stats s = stats_;
  s.files = entries_.size();
  s.bytes = bytes_;
  return s;
}

}  // namespace rh
