// Scenario scripts: plain-text walks through the game for tests, bots and demos. See
// docs/scenarios.md for the language.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace rh {

class World;

class Scenario {
 public:
  // `step` runs one frame of the game (the runner's frame time).
  Scenario(World& world, std::function<void()> step, float frameTime);

  // Runs every line of `file`. On the first failed check prints "FILE:LINE: ..." to `err` and
  // returns false.
  bool runFile(const std::string& file, std::ostream& err);
  bool runText(const std::string& text, const std::string& name, std::ostream& err);

 private:
  bool line(const std::vector<std::string>& words, std::string& failure);
  bool check(const std::vector<std::string>& words, size_t from, std::string& failure);
  void frames(long long n);

  World& world_;
  std::function<void()> step_;
  float frameTime_;
};

// Splits a script line into words: spaces separate, "double quotes" keep spaces (with \" and \\),
// and # starts a comment outside quotes.
std::vector<std::string> splitWords(const std::string& line, std::string& error);

}  // namespace rh
