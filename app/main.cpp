// roadhaul: the windowed game and the headless runner share this entry point.
#include <iostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = rh::parseOptions(args, error);
  if (!options) {
    std::cerr << "roadhaul: " << error << "\n";
    return 2;
  }
  return rh::runGame(*options, std::cout, std::cerr);
}
