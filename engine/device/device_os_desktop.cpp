// SPDX-License-Identifier: MIT
// Device services on desktop Linux (device_os.h).
#include "engine/device/device_os.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

// Answers the platform's device questions from Linux calls, each on its own, except that a link
// opener's id must be handed back to linkOpenerFinished() to learn the outcome.
extern char** environ;

namespace rh::os {

Reachability networkReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next)
    if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK)) up = true;
  freeifaddrs(list);
  return up ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
}

int64_t totalMemoryMB() {
  struct sysinfo info {};
  // totalram counts units of mem_unit bytes, so the product is widened to 64 bits before the
  // division.
  return sysinfo(&info) != 0 ? 0 : static_cast<int64_t>(info.totalram) * info.mem_unit / (1024 * 1024);
}

int startLinkOpener(const std::string& opener, const std::string& url) {
  pid_t pid = 0;
  const char* argv[] = {opener.c_str(), url.c_str(), nullptr};
  if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return -1;
  return pid;
}

bool linkOpenerFinished(int id, bool& ok) {
  int status = 0;
  // WNOHANG keeps this from blocking. The call that returns true also reaps the child, so asking
  // again about that id yields false.
  if (waitpid(id, &status, WNOHANG) != id) return false;
  ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return true;
}

}  // namespace rh::os
