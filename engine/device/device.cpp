// SPDX-License-Identifier: MIT
// Device services; what they ask of the system is in device_os.h.
#include "platform/device.h"
#include "platform/prefs.h"

#include <chrono>
#include <filesystem>
#include <sstream>

#include "engine/core/files.h"
#include "engine/device/device_os.h"
#include "platform/world.h"

namespace rh {

namespace {
// Answers questions about the device, opens links and reads shipped files. Reachability and memory
// come from a set value if there is one, otherwise from a kept system answer. openUrl records the
// opener process it starts, and collectLinkOpeners, called from the world's step, drops finished
// ones and posts a notice on failure. Fullscreen lives in the prefs; its key is picked by
// position, so the order of kWindowStateKeys matters.
constexpr const char* kFullscreenKey = kWindowStateKeys[4];
}  // namespace

bool isWindowStateKey(std::string_view key) {
  for (const char* k : kWindowStateKeys)
    if (key == k) return true;
  return false;
}

namespace fs = std::filesystem;

Reachability Device::reachability() const {
  if (reachability_) return *reachability_;
  constexpr int64_t kRefreshNs = 1'000'000'000;
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch()).count();
  // Asks the system at most once a second, however often it is polled: after a query at 0 s, a
  // call at 0.4 s gets the kept answer and one at 1 s asks again.
  if (!lastReachability_ || now - lastReachabilityNs_ >= kRefreshNs) {
    lastReachability_ = os::networkReachability();
    lastReachabilityNs_ = now;
  }
  return *lastReachability_;
}

int64_t Device::systemMemoryMB() const {
  if (memoryMB_) return *memoryMB_;
  if (!systemMemoryMB_) {
    systemMemoryMB_ = os::totalMemoryMB();
  }
  return *systemMemoryMB_;
}

bool Device::openUrl(std::string_view url) {
  std::string u(url);
  bool web = u.rfind("https://", 0) == 0 || u.rfind("http://", 0) == 0;
  // The longest address accepted is 2047 characters.
  bool clean = u.find_first_of(" \t\r\n\"'`\\") == std::string::npos && u.size() < 2048;
  if (!web || !clean) {
    world_.log().warn("device: refused to open \"" + u + "\" (only plain http and https addresses are opened)");
    return false;
  }
  opened_.push_back(u);
  world_.log().info("device: open link " + u);
  // A headless run only records the link and reports success, unless setLinkOpener has named a
  // program.
  if (world_.options().headless && !openerSet_) return true;
  // The address is one argument of the opener: no shell ever sees it.
  const int pid = os::startLinkOpener(opener_, u);
  if (pid < 0) {
    world_.log().warn("device: no link opener (" + opener_ + ") for " + u);
    notify("No web browser could be started for " + u);
    return false;
  }
  openers_.push_back({pid, u});
  return true;
}

void Device::setFullscreen(bool on) { world_.prefs().setInt(kFullscreenKey, on ? 1 : 0); }

bool Device::fullscreen() const { return world_.prefs().getInt(kFullscreenKey) != 0; }

void Device::setLinkOpener(std::string program) {
  opener_ = std::move(program);
  openerSet_ = true;
}

void Device::collectLinkOpeners() {
  if (openers_.empty()) return;
  std::erase_if(openers_, [&](const Running& r) {
    bool ok = false;
    if (!os::linkOpenerFinished(r.pid, ok)) return false;
    if (!ok) {
      world_.log().warn("device: the link opener (" + opener_ + ") could not open " + r.url);
      notify("No web browser could open " + r.url);
    }
    return true;
  });
}

void Device::notify(std::string text) {
  notice_.text = std::move(text);
  // Rises with each notice, so the same text posted twice can still be told apart.
  ++notice_.serial;
}

void Device::quit() {
  world_.log().info("device: quit");
  world_.requestQuit(0);
}

std::string Device::shippedFilesPath() const { return world_.contentDir() + "/shipped"; }

std::optional<std::vector<uint8_t>> Device::readShippedFile(std::string_view location) const {
  std::string loc(location);
  if (loc.rfind("file://", 0) == 0) loc = loc.substr(7);
  fs::path base = fs::weakly_canonical(shippedFilesPath());
  // An absolute path is taken as it is and anything else is placed under the base; the check below
  // applies to both.
  fs::path p = loc.rfind(base.string(), 0) == 0 || (!loc.empty() && loc[0] == '/') ? fs::path(loc) : base / loc;
  std::error_code ec;
  fs::path full = fs::weakly_canonical(p, ec);
  if (ec) return std::nullopt;
  // Only files inside the shipped folder.
  auto rel = full.lexically_relative(base);
  if (rel.empty() || rel.native().rfind("..", 0) == 0) {
    world_.log().warn("device: \"" + std::string(location) + "\" is outside the shipped files");
    return std::nullopt;
  }
  return readFileBytes(full.string());
}

}  // namespace rh
