// SPDX-License-Identifier: MIT
// Device services: network reachability, memory size, screen sleep, vibration, links, quitting and
// the files shipped with the game. Reachability and memory can be overridden (tests, the runner's
// --network and --memory-mb options).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

class World;

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalNetwork };

// Save entries that belong to the window rather than to play: where it was left, and full screen.
// A headless run never writes them, so a recording leaves them out of what its replay must reach.
inline constexpr const char* kWindowStateKeys[] = {"WindowWidth", "WindowHeight", "WindowX", "WindowY", "Fullscreen"};
bool isWindowStateKey(std::string_view key);

class Device {
 public:
  explicit Device(World& world) : world_(world) {}

  // Without an override: local network when any interface other than loopback is up. The answer is
  // asked of the system at most once a second of real time: components ask every frame, and asking
  // costs a round trip to the kernel.
  Reachability reachability() const;
  void overrideReachability(std::optional<Reachability> r) { reachability_ = r; }

  // Total memory in megabytes, as the system reports it (asked once; it does not change).
  int64_t systemMemoryMB() const;
  void overrideSystemMemoryMB(std::optional<int64_t> mb) { memoryMB_ = mb; }

  // Keep the screen from dimming or sleeping (the window inhibits the screen saver).
  void setScreenNeverSleeps(bool v) { neverSleep_ = v; }
  bool screenNeverSleeps() const { return neverSleep_; }

  // Full screen, the player's choice: saved (int "Fullscreen") and applied by the window, which
  // also sets it from F11 and Alt+Enter. Headless it is only kept.
  void setFullscreen(bool on);
  bool fullscreen() const;
  // Whether the game's window has the keyboard's focus (true headless).
  void setFocused(bool focused) { focused_ = focused; }
  bool focused() const { return focused_; }

  void vibrate() { ++vibrations_; }
  int vibrations() const { return vibrations_; }

  // Opens an http or https address with the system's opener, passed as one argument, never
  // through a shell; anything else is refused and logged. Headless, links are only recorded
  // (unless an opener was set with setLinkOpener). False when it was refused or no opener could
  // be started; the player is then told with a notice.
  bool openUrl(std::string_view url);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  // The program links are handed to (default xdg-open); setting one also opens links headless.
  void setLinkOpener(std::string program);
  // Reaps openers that have finished; one that failed (no browser behind xdg-open) becomes a
  // notice. Called at the start of every frame by the world.
  void collectLinkOpeners();

  // What the player should be told on screen (a link that could not be opened). The interface
  // shows the newest; `serial` counts the notices so far (0: none yet).
  struct Notice {
    std::string text;
    uint64_t serial = 0;
  };
  const Notice& notice() const { return notice_; }
  void notify(std::string text);

  // Ends the application at the end of the frame.
  void quit();

  // The folder of shipped files and its location form ("file:///" + folder).
  std::string shippedFilesPath() const;
  // Reads a shipped file given by location ("file:///.../ConsentS1.jpg") or by a path inside the
  // shipped folder. Locations outside the shipped folder are refused.
  std::optional<std::vector<uint8_t>> readShippedFile(std::string_view location) const;

 private:
  World& world_;
  std::optional<Reachability> reachability_;
  std::optional<int64_t> memoryMB_;
  mutable std::optional<Reachability> lastReachability_;
  mutable int64_t lastReachabilityNs_ = 0;
  mutable std::optional<int64_t> systemMemoryMB_;
  bool neverSleep_ = false;
  bool focused_ = true;
  int vibrations_ = 0;
  std::vector<std::string> opened_;
  std::string opener_ = "xdg-open";
  bool openerSet_ = false;
  struct Running {
    int pid;
    std::string url;
  };
  std::vector<Running> openers_;
  Notice notice_;
};

}  // namespace rh
