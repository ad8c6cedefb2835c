// SPDX-License-Identifier: MIT
#include "engine/core/runtime_library.h"

#include <dlfcn.h>

namespace rh {

// Opens a shared library at construction and looks symbols up by name; the first failure of either
// step fixes the text that error() gives.
RuntimeLibrary::RuntimeLibrary(const char* file, const char* what) : file_(file), what_(what) {
  handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    // dlerror() clears its message on reading, so it is called once.
    const char* why = dlerror();
    error_ = std::string("cannot load ") + file + " (" + (why ? why : "unknown reason") + ")";
  }
}

void* RuntimeLibrary::find(const char* name) {
  if (!handle_) return nullptr;
  void* found = dlsym(handle_, name);
  if (!found && complete_) {
    complete_ = false;
    error_ = std::string(file_) + " lacks " + name + " (an older " + what_ + " than the game was built for)";
  }
  return found;
}

}  // namespace rh
