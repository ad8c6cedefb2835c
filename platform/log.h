// The engine's debug log: diagnostic lines of the game and the engine, in the form
// "MODULE: what happened, on what". Lines go to stderr and stay readable for tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

  // Every line written so far, oldest first (kept for tests and the scenario runner).
  const std::vector<Line>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

  // Echo to stderr: info lines only when verbose; warnings and errors always unless quiet.
  void setVerbose(bool v) { verbose_ = v; }
  void setQuiet(bool q) { quiet_ = q; }

 private:
  std::vector<Line> lines_;
  bool verbose_ = false;
  bool quiet_ = false;
};

}  // namespace rh
