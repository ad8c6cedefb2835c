// Content files are read twice over at most. First a strict reader of our own builds the document
// straight from the text: it knows only well-formed files, and gives up on anything else (a fault, a
// key given twice, a number it cannot read exactly as nlohmann does). The text then goes through
// nlohmann's parser with our own SAX handler, which builds the same document, notes the line each
// value starts on (nlohmann's values carry no positions), refuses keys given twice and nesting past
// the limit, and turns every fault into one message instead of an exception. A document the strict
// reader built meets the SAX handler only when a line is asked for.
//
// A value's line is keyed by its address in the finished document. Values in objects never move (the
// object is a tree of nodes); values in a list move while the list grows, so their lines are noted
// when the list is closed, after which its storage stays put.
#include "engine/core/json_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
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

// The strict reader. It accepts exactly what the SAX path accepts and builds the same values, or
// gives up (false) and leaves the text to the SAX path; it never has a message of its own.
class StrictReader {
 public:
  explicit StrictReader(std::string_view t) : p_(t.data()), end_(t.data() + t.size()) {}

  bool document(Json& out) { return space() && value(out, 0) && space() && p_ == end_; }

 private:
  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // White space and comments (// to the end of the line, /* to */). nlohmann ends a comment, and
  // the whole text, at a zero byte: a comment holding one is left to it.
  bool space() {
    for (;;) {
      while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
      if (p_ == end_ || *p_ != '/') return true;
      if (end_ - p_ < 2) return false;
      if (p_[1] == '/') {
        p_ += 2;
        for (; p_ < end_ && *p_ != '\n' && *p_ != '\r'; ++p_)
          if (*p_ == '\0') return false;
      } else if (p_[1] == '*') {
        const std::string_view rest(p_ + 2, static_cast<size_t>(end_ - p_ - 2));
        const size_t close = rest.find("*/");
        if (close == std::string_view::npos || rest.substr(0, close).find('\0') != std::string_view::npos) return false;
        p_ += 2 + close + 2;
      } else {
        return false;
      }
    }
  }

  bool value(Json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return object(out, depth);
      case '[': return array(out, depth);
      case '"': {
        std::string v;
        if (!string(v)) return false;
        out = Json(std::move(v));
        return true;
      }
      case 't': return literal("true", Json(true), out);
      case 'f': return literal("false", Json(false), out);
      case 'n': return literal("null", Json(), out);
      default: return number(out);
    }
  }

  bool literal(const char* word, Json&& v, Json& out) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    out = std::move(v);
    return true;
  }

  bool object(Json& out, int depth) {
    if (depth >= kMaxJsonDepth) return false;
    ++p_;
    out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    if (!space()) return false;
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      std::string key;
      if (p_ == end_ || *p_ != '"' || !string(key) || !space() || p_ == end_ || *p_ != ':') return false;
      ++p_;
      if (!space()) return false;
      auto [it, fresh] = members.try_emplace(std::move(key));
      if (!fresh || !value(it->second, depth + 1) || !space() || p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      if (!space()) return false;
    }
  }

  bool array(Json& out, int depth) {
    if (depth >= kMaxJsonDepth) return false;
    ++p_;
    out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    if (!space()) return false;
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      items.emplace_back();
      if (!value(items.back(), depth + 1) || !space() || p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      if (!space()) return false;
    }
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  bool hex4(unsigned& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const int h = hex(p_[k]);
      if (h < 0) return false;
      out = out * 16 + static_cast<unsigned>(h);
    }
    p_ += 4;
    return true;
  }
  static void utf8(unsigned cp, std::string& s) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // One well-formed UTF-8 sequence of two to four bytes (the ranges nlohmann's lexer accepts).
  bool sequence() {
    const auto b = [&](std::ptrdiff_t k) { return static_cast<unsigned char>(p_[k]); };
    const auto in = [&](std::ptrdiff_t k, unsigned lo, unsigned hi) { return p_ + k < end_ && b(k) >= lo && b(k) <= hi; };
    const unsigned c = b(0);
    int n = 0;
    if (c >= 0xC2 && c <= 0xDF) n = in(1, 0x80, 0xBF) ? 2 : 0;
    else if (c == 0xE0) n = in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) n = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    else if (c == 0xED) n = in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    else if (c == 0xF0) n = in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    else if (c >= 0xF1 && c <= 0xF3) n = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    else if (c == 0xF4) n = in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    p_ += n;
    return n > 0;
  }

  bool string(std::string& s) {
    ++p_;
    const char* run = p_;
    while (p_ < end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        s.append(run, p_);
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        if (!sequence()) return false;
        continue;
      }
      if (c != '\\') {
        ++p_;
        continue;
      }
      s.append(run, p_);
      if (end_ - p_ < 2) return false;
      const char e = p_[1];
      p_ += 2;
      switch (e) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          unsigned cp = 0;
          if (!hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          utf8(cp, s);
          break;
        }
        default: return false;
      }
      run = p_;
    }
    return false;
  }

  bool number(Json& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !digit(*p_)) return false;
    if (*p_ == '0') ++p_;
    else while (p_ < end_ && digit(*p_)) ++p_;
    const char* intEnd = p_;
    bool fraction = false;
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
      fraction = true;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
      fraction = true;
    }
    if (!fraction) {
      const char* d = start + (negative ? 1 : 0);
      if (intEnd - d > 18) return false;  // may not fit: the SAX path decides
      uint64_t v = 0;
      for (; d < intEnd; ++d) v = v * 10 + static_cast<uint64_t>(*d - '0');
      if (negative) out = Json(static_cast<Json::number_integer_t>(-static_cast<int64_t>(v)));
      else out = Json(static_cast<Json::number_unsigned_t>(v));
      return true;
    }
    double v = 0;
    const auto r = std::from_chars(start, p_, v);
    if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(v)) return false;
    out = Json(v);
    return true;
  }

  const char* p_;
  const char* end_;
};

}  // namespace

bool readTextFile(const std::string& file, std::string& text, std::string& error) {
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
  text = std::move(ss).str();
  return true;
}

bool JsonFile::read(const std::string& file, std::string& error) {
  std::string text;
  return readTextFile(file, text, error) && parse(text, file, error);
}

namespace {

// The SAX path: the document with the line of each value, or the message of the first fault.
bool parseWithLines(std::string_view text, const std::string& name, Json& root,
                    std::unordered_map<const Json*, int>& lines, std::string& error) {
  Cursor cursor;
  Sax sax(root, cursor, text, lines);
  CountingIterator first{text.data(), &cursor}, last{text.data() + text.size(), &cursor};
  bool ok = false;
  try {
    ok = Json::sax_parse(first, last, &sax, Json::input_format_t::json, true, true);
  } catch (const std::exception& e) {  // the handler never throws; an allocation might
    error = name + ":1: cannot be parsed: " + e.what();
    root = Json();
    lines.clear();
    return false;
  }
  if (!ok) {
    error = name + ":" + std::to_string(sax.errorLine()) + ": " + (sax.error().empty() ? "not valid JSON" : sax.error());
    root = Json();
    lines.clear();
    return false;
  }
  return true;
}

// Lines of `read` (the SAX path's copy of a document) moved over to the same values of `doc`.
void mapLines(const Json& doc, const Json& read, const std::unordered_map<const Json*, int>& readLines,
              std::unordered_map<const Json*, int>& out) {
  if (auto it = readLines.find(&read); it != readLines.end()) out[&doc] = it->second;
  if (doc.is_object() && read.is_object()) {
    for (auto d = doc.begin(), r = read.begin(); d != doc.end() && r != read.end(); ++d, ++r) mapLines(*d, *r, readLines, out);
  } else if (doc.is_array() && read.is_array()) {
    for (size_t k = 0; k < doc.size() && k < read.size(); ++k) mapLines(doc[k], read[k], readLines, out);
  }
}

}  // namespace

bool JsonFile::parse(std::string_view text, std::string name, std::string& error) {
  std::lock_guard lock(linesMutex_);
  name_ = std::move(name);
  root_ = Json();
  lines_.clear();
  linesFound_ = false;
  text_.assign(text.data(), text.size());
  try {
    if (StrictReader(text_).document(root_)) return true;
  } catch (const std::exception&) {  // an allocation: the SAX path has the message
  }
  root_ = Json();
  linesFound_ = true;
  const bool ok = parseWithLines(text_, name_, root_, lines_, error);
  std::string().swap(text_);  // the lines are known: the text is not needed again
  return ok;
}

void JsonFile::findLines() const {
  Json read;
  std::unordered_map<const Json*, int> readLines;
  std::string error;
  if (parseWithLines(text_, name_, read, readLines, error)) mapLines(root_, read, readLines, lines_);
  linesFound_ = true;
}

int JsonFile::line(const Json& value) const {
  std::lock_guard lock(linesMutex_);
  if (!linesFound_) findLines();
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
