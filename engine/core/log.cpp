// SPDX-License-Identifier: MIT
#include "platform/log.h"

#include <cstdio>

namespace rh {

// The line is counted and stored before the check on quiet_, so contains() also finds messages
// that were not printed.
void Log::write(LogLevel level, std::string_view text) {
  ++written_;
  lines_.push_back({level, std::string(text)});
  while (lines_.size() > capacity_) lines_.pop_front();
  // Warnings and errors pass unless quiet_ is set; Info needs verbose_ as well.
  if (quiet_ || (level == LogLevel::Info && !verbose_)) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void Log::setCapacity(size_t lines) {
  // Zero becomes 1, so the newest line is kept.
  capacity_ = lines > 0 ? lines : 1;
  while (lines_.size() > capacity_) lines_.pop_front();
}

bool Log::contains(std::string_view fragment) const {
  for (const Line& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace rh
