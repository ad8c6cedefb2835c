// SPDX-License-Identifier: MIT
// roadhaul: the windowed game and the headless runner share this entry point.
#include <iostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "engine/core/large_pages.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = rh::parseOptions(args, error);
  if (!options) {
    std::cerr << "roadhaul: " << error << "\n";
    return 2;
  }
  // Headless, a start is mostly building objects on a fresh heap. (A window's driver churns through
  // large blocks of its own, which a heap kept whole would hold on to: there it stays as it is.)
  if (options->headless) rh::heapOnLargePages();
  const int code = rh::runGame(*options, std::cout, std::cerr);
  // What was printed (the help, --saves, --analytics, a report) must have reached its reader: a full
  // disk or a closed pipe is a failure, not a success.
  std::cout.flush();
  if (!std::cout && code == 0) {
    std::cerr << "roadhaul: could not write the output\n";
    return 1;
  }
  return code;
}
