// JSON content files (scenes, templates, the build list, animations, asset definitions), with the line
// of any value on request, so that a loader can say "file:line: key: what is wrong". Syntax, type and
// range faults never throw: they come back as one message. Private to engine/; needs nlohmann JSON.
//
// Lines are found only when a message asks for one: the text is kept and read a second time then.
// Noting the line of every value while reading cost more than the reading itself.
#pragma once

#include <nlohmann/json.hpp>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rh {

using Json = nlohmann::json;

// Objects and lists may nest this deep in a content file; deeper is an error (nothing in the game
// needs more, and a bound keeps every recursive walk of a document short).
constexpr int kMaxJsonDepth = 256;

// The whole of `file` into `text`. False with `error` set to "file: cannot be read (...)" (a folder,
// no such file, permission denied).
bool readTextFile(const std::string& file, std::string& text, std::string& error);

class JsonFile {
 public:
  JsonFile() = default;
  // Lines are kept by the address of each value: a document stays where it was read.
  JsonFile(const JsonFile&) = delete;
  JsonFile& operator=(const JsonFile&) = delete;

  // Reads and parses `file`. False with `error` set to "file: cannot be read (...)" or
  // "file:line: key: what is wrong" (bad syntax, a number no double holds, a key given twice, nesting
  // deeper than kMaxJsonDepth). Comments (// and /* */) are allowed.
  bool read(const std::string& file, std::string& error);
  // The same for text in memory; `name` stands for the file in messages.
  bool parse(std::string_view text, std::string name, std::string& error);

  const std::string& name() const { return name_; }
  const Json& root() const { return root_; }
  // The line a value of this document starts on (1 for anything else). The first call reads the text
  // again; safe to call from several threads.
  int line(const Json& value) const;
  // "file:line" of a value, the start of every message about it.
  std::string at(const Json& value) const;
  // Bytes of text kept for finding lines.
  size_t textSize() const { return text_.size(); }

 private:
  void findLines() const;

  std::string name_;
  std::string text_;
  Json root_;
  mutable std::mutex linesMutex_;
  mutable bool linesFound_ = false;
  mutable std::unordered_map<const Json*, int> lines_;
};

// Typed reads that never throw: false when the value has another type or does not fit the target.
bool jsonInt(const Json& v, int& out);
bool jsonFloat(const Json& v, float& out);
bool jsonString(const Json& v, std::string& out);
bool jsonBool(const Json& v, bool& out);
// "the string \"fast\"", "the number 1.5", "a list [...]": what a message says was found.
std::string describeJson(const Json& v);

}  // namespace rh
