// SPDX-License-Identifier: MIT
// A shared library opened while the game runs rather than linked (SDL for a window, epoxy for GL),
// so a process that never needs it never loads it. It stays open for the life of the process, as a
// linked library would; RTLD_NOW makes a missing function show when it is opened, not in the
// middle of a frame.
#pragma once

#include <string>

namespace rh {

class RuntimeLibrary {
 public:
  // `what` names the library in messages ("libepoxy"): "an older libepoxy than the game was built for".
  RuntimeLibrary(const char* file, const char* what);
  RuntimeLibrary(const RuntimeLibrary&) = delete;
  RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

  // The address of a symbol, or null; the first one missing is named in error().
  void* find(const char* name);
  // Opened, and every symbol asked for so far found.
  bool ok() const { return handle_ && complete_; }
  const std::string& error() const { return error_; }

 private:
  const char* file_;
  const char* what_;
  void* handle_ = nullptr;
  bool complete_ = true;
  std::string error_;
};

}  // namespace rh
