// SPDX-License-Identifier: MIT
// The engine's debug log: diagnostic lines of the game and the engine, in the form
// "MODULE: what happened, on what". Lines go to stderr; the newest of them stay readable in memory for
// tests and the scenario runner, a bounded number so that a long session does not grow.
#pragma once

#include <functional>
#include <string>
#include <cstddef>
#include <deque>
#include <string_view>

namespace rh {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warn(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  // The newest lines written, oldest first: at most capacity() of them (stderr gets every line).
  const std::deque<Line>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }
  // How many lines were written since the log began, kept or not: compare two counts to see whether
  // something was written in between.
  size_t written() const { return written_; }
  // How many lines are kept in memory (default 10,000); the oldest go first.
  size_t capacity() const { return capacity_; }
  void setCapacity(size_t lines);

  // Echo to stderr: info lines only when verbose; warnings and errors always unless quiet.
  void setVerbose(bool v) { verbose_ = v; }
  void setQuiet(bool q) { quiet_ = q; }

 private:
  std::deque<Line> lines_;
  size_t written_ = 0;
  size_t capacity_ = 10000;
  bool verbose_ = false;
  bool quiet_ = false;
};

}  // namespace rh
