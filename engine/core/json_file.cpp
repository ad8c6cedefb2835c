// Content files parsed through our own SAX handler: it builds the document, notes the line each value
// starts on (nlohmann's values carry no positions), refuses keys given twice and nesting past the limit,
// and turns every fault of the parser into one message instead of an exception.
//
// A value's line is keyed by its address in the finished document. Values in objects never move (the
// object is a tree of nodes); values in a list move while the list grows, so their lines are noted
// when the list is closed, after which its storage stays put.
#include "engine/core/json_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <vector>

namespace rh {

namespace {

// Where the parser has read up to. The lexer reads one character past a number, so a value's line is
// the line of the last character read that was not white space.
struct Cursor {
  int line = 1;
  int lastLine = 1;
};

struct CountingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* p = nullptr;
  Cursor* cursor = nullptr;

  reference operator*() const { return *p; }
  CountingIterator& operator++() {
    const char c = *p++;
    if (c == '\n') ++cursor->line;
    else if (c != ' ' && c != '\t' && c != '\r') cursor->lastLine = cursor->line;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& o) const { return p == o.p; }
  bool operator!=(const CountingIterator& o) const { return p != o.p; }
};

class Sax {
 public:
  Sax(Json& root, const Cursor& cursor, std::string_view text, std::unordered_map<const Json*, int>& lines)
      : root_(root), cursor_(cursor), text_(text), lines_(lines) {}

  bool null() { return place(Json()); }
  bool boolean(bool v) { return place(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return place(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return place(Json(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return place(Json(v)); }
  bool string(Json::string_t& v) { return place(Json(std::move(v))); }
  bool binary(Json::binary_t&) { return fail(cursor_.lastLine, "binary values are not JSON"); }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(Json::string_t& k) {
    Level& top = stack_.back();
    if (top.value->contains(k)) {
      top.key = k;
      return fail(cursor_.lastLine, "the key \"" + k + "\" is given twice");
    }
    top.key = std::move(k);
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    // The position is just past the offending character.
    const size_t at = std::min(position > 0 ? position - 1 : 0, text_.size());
    const int line = 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    if (e.id == 406) return fail(line, "the number " + token + " is out of range");
    std::string what = e.what();
    if (size_t b = what.find("] "); b != std::string::npos) what = what.substr(b + 2);
    if (what.rfind("parse error", 0) == 0)
      if (size_t c = what.find(": "); c != std::string::npos) what = what.substr(c + 2);
    const std::string key = path();
    if (error_.empty()) {
      error_ = "not valid JSON: " + what + (key.empty() ? "" : " (in " + key + ")");
      errorLine_ = line;
    }
    return false;
  }

  const std::string& error() const { return error_; }
  int errorLine() const { return errorLine_; }

 private:
  struct Level {
    Json* value;
    std::string key;           // objects: the key of the value being read
    std::vector<int> lines{};  // lists: the line of each element, noted when the list closes
  };

  // The key path of the value being read, as a message names it: objects[0].children[2].position.
  std::string path() const {
    std::string p;
    for (size_t i = 0; i < stack_.size(); ++i) {
      const Level& l = stack_[i];
      const bool inner = i + 1 < stack_.size();
      if (l.value->is_array()) {
        size_t n = l.value->size();
        p += "[" + std::to_string(inner && n > 0 ? n - 1 : n) + "]";
      } else if (!l.key.empty() || inner) {
        p += (p.empty() ? "" : ".") + l.key;
      }
    }
    return p;
  }

  bool fail(int line, const std::string& what) {
    if (error_.empty()) {
      std::string p = path();
      error_ = (p.empty() ? "" : p + ": ") + what;
      errorLine_ = line;
    }
    return false;
  }

  Json* slot(Json&& v) {
    const int line = cursor_.lastLine;
    if (stack_.empty()) {
      root_ = std::move(v);
      lines_[&root_] = line;
      return &root_;
    }
    Level& top = stack_.back();
    if (top.value->is_array()) {
      top.value->push_back(std::move(v));
      top.lines.push_back(line);
      return &top.value->back();
    }
    Json& s = (*top.value)[top.key];
    s = std::move(v);
    lines_[&s] = line;
    return &s;
  }
  bool place(Json&& v) {
    slot(std::move(v));
    return true;
  }
  bool open(Json&& v) {
    if (stack_.size() >= static_cast<size_t>(kMaxJsonDepth))
      return fail(cursor_.lastLine, "lists and objects nest more than " + std::to_string(kMaxJsonDepth) + " deep");
    Json* c = slot(std::move(v));
    stack_.push_back({c, {}});
    return true;
  }
  bool close() {
    Level& top = stack_.back();
    if (top.value->is_array())
      for (size_t i = 0; i < top.lines.size() && i < top.value->size(); ++i) lines_[&(*top.value)[i]] = top.lines[i];
    stack_.pop_back();
    return true;
  }

  Json& root_;
  const Cursor& cursor_;
  std::string_view text_;
  std::unordered_map<const Json*, int>& lines_;
  std::vector<Level> stack_;
  std::string error_;
  int errorLine_ = 1;
};

}  // namespace

bool JsonFile::read(const std::string& file, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file + ": cannot be read (it is a folder)";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read (" + (std::filesystem::exists(file, ec) ? "permission denied" : "no such file") + ")";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), file, error);
}

bool JsonFile::parse(std::string_view text, std::string name, std::string& error) {
  name_ = std::move(name);
  root_ = Json();
  lines_.clear();
  Cursor cursor;
  Sax sax(root_, cursor, text, lines_);
  CountingIterator first{text.data(), &cursor}, last{text.data() + text.size(), &cursor};
  bool ok = false;
  try {
    ok = Json::sax_parse(first, last, &sax, Json::input_format_t::json, true, true);
  } catch (const std::exception& e) {  // the handler never throws; an allocation might
    error = name_ + ":1: cannot be parsed: " + e.what();
    root_ = Json();
    return false;
  }
  if (!ok) {
    error = name_ + ":" + std::to_string(sax.errorLine()) + ": " + (sax.error().empty() ? "not valid JSON" : sax.error());
    root_ = Json();
    lines_.clear();
    return false;
  }
  return true;
}

int JsonFile::line(const Json& value) const {
  auto it = lines_.find(&value);
  return it == lines_.end() ? 1 : it->second;
}

std::string JsonFile::at(const Json& value) const { return name_ + ":" + std::to_string(line(value)); }

bool jsonInt(const Json& v, int& out) {
  if (v.is_number_unsigned()) {
    const auto n = v.get<Json::number_unsigned_t>();
    if (n > static_cast<Json::number_unsigned_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(n);
    return true;
  }
  if (v.is_number_integer()) {
    const auto n = v.get<Json::number_integer_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(n);
    return true;
  }
  return false;
}

bool jsonFloat(const Json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool jsonString(const Json& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

bool jsonBool(const Json& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

std::string describeJson(const Json& v) {
  std::string d = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (d.size() > 40) {
    size_t end = 37;
    while (end > 0 && (static_cast<unsigned char>(d[end]) & 0xC0) == 0x80) --end;  // whole UTF-8 characters
    d = d.substr(0, end) + "...";
  }
  switch (v.type()) {
    case Json::value_t::string: return "the string " + d;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + d;
    case Json::value_t::boolean: return d;
    case Json::value_t::null: return "null";
    case Json::value_t::array: return "a list " + d;
    case Json::value_t::object: return "an object " + d;
    default: return d;
  }
}

}  // namespace rh
