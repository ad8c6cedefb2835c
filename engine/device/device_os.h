// SPDX-License-Identifier: MIT
// What Device (platform/device.h) asks of the system it runs on, one file per backend: the desktop
// asks Linux (device_os_desktop.cpp), the browser build asks the page (engine/web/device_os_web.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "platform/device.h"

namespace rh::os {

// Whether a network is up (not the loopback).
Reachability networkReachability();
// The machine's memory in MB; 0 when it cannot be told.
int64_t totalMemoryMB();
// Starts `opener` on `url` (one argument; no shell sees it). Returns an id to ask linkOpened()
// about, or -1 when the opener could not be started.
int startLinkOpener(const std::string& opener, const std::string& url);
// Whether the opener `id` has finished: then `ok` says whether it opened the address.
bool linkOpenerFinished(int id, bool& ok);

}  // namespace rh::os
