// SPDX-License-Identifier: MIT
// Command-line options of the roadhaul program.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rh {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool manPage = false;
  bool printSaves = false;
  bool printAnalytics = false;
  bool checkContent = false;
  bool uiAudit = false;     // check every reachable screen at the supported sizes
  bool fullscreen = false;
  bool fps = false;   // the frame-time overlay
  bool overdraw = false;  // the overdraw view
  int msaa = -1;      // samples per pixel; -1: chosen by the renderer
  bool verbose = false;
  bool autopilot = false;     // --autopilot, or --pilot auto
  bool humanPilot = false;    // --pilot human
  bool newcomerPilot = false;  // --pilot newcomer
  std::string dataDir;        // empty: the player's data folder
  bool savesInMemory = false; // not a flag: a world that keeps nothing (the UI audit's)
  std::string contentDir;     // empty: the shipped content/
  std::string scene;          // a scene of the build list
  std::string sceneFile;      // any scene file
  std::string scenario;       // a scenario script to run
  std::string screenshot;     // write a PNG and exit
  std::string record;         // write what the player did as a scenario script
  std::string vehicleTest;    // truck, tanker, car or bike
  std::string play;           // MODE:LEVEL as given
  std::string lang;           // the interface language for this run (a catalogue's code); empty: saved or LANG
  std::string ghost;          // --ghost FILE: the ghost to race
  int playMode = 0, playLevel = 0;
  std::optional<double> seconds;   // game seconds to run, then exit
  double after = 3.0;              // seconds of game time before the screenshot
  double frameTime = 1.0 / 60.0;   // headless frame duration
  int width = 1280, height = 720;
  bool sizeGiven = false;          // --size was on the command line
  std::optional<std::string> network;  // none, carrier, local
  std::optional<long long> memoryMB;
};

// Parses argv. On a bad value returns nullopt and sets `error` to a message naming the option.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();
// The manual page, roadhaul(6), from the same table as usage().
std::string manPage();
// The player's folders, as the XDG base directories say: $XDG_DATA_HOME/roadhaul (else
// ~/.local/share/roadhaul) for saves, $XDG_CACHE_HOME/roadhaul (else ~/.cache/roadhaul) for what
// can be made again. A relative XDG variable is ignored; the home folder is $HOME when that is an
// absolute path, else the user's entry in the password database. Empty when there is no home at
// all: the game then keeps everything in memory rather than write into the working folder.
std::string defaultDataDir();
std::string defaultCacheDir();
// The cache of a run: beside the saves when --data-dir names their folder (so a run with its own
// data folder touches nothing else), else the player's cache folder.
std::string cacheDirFor(const std::string& dataDirOption);

}  // namespace rh
