// SPDX-License-Identifier: MIT
// Device services in the browser (engine/device/device_os.h): the page says whether it is online
// and roughly how much memory the device has; links open in a new tab of the browser itself.
#include <emscripten.h>

#include "engine/device/device_os.h"

EM_JS(int, rh_page_online, (), { return navigator.onLine === false ? 0 : 1; });
// navigator.deviceMemory is in GB, rounded and capped by the browser; absent in some browsers,
// which then say nothing of a device that runs WebGL 2 and a 64 MB game: taken as 2 GB.
EM_JS(int, rh_page_memory_mb, (), {
  return typeof navigator.deviceMemory === "number" ? Math.round(navigator.deviceMemory * 1024) : 2048;
});
EM_JS(int, rh_page_open, (const char* url), {
  const w = window.open(UTF8ToString(url), "_blank", "noopener");
  return w === null ? 0 : 1;
});

namespace rh::os {

Reachability networkReachability() {
  return rh_page_online() ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
}

int64_t totalMemoryMB() { return rh_page_memory_mb(); }

namespace {
bool lastOpened = false;
}

// The browser opens the tab at once (or its pop-up blocker says no, also at once).
int startLinkOpener(const std::string&, const std::string& url) {
  lastOpened = rh_page_open(url.c_str()) != 0;
  return 1;
}

bool linkOpenerFinished(int, bool& ok) {
  ok = lastOpened;
  return true;
}

}  // namespace rh::os
