// SPDX-License-Identifier: MIT
// Content files are read in one pass by a strict reader of our own, straight into the document's
// values. It knows only well-formed files, and gives up on anything else (a fault, a key given twice,
// a number it cannot read exactly as the tools' JSON library does). The text then goes through that
// library's parser with our own SAX handler, which notes the line each value starts on, refuses keys
// given twice and nesting past the limit, and turns every fault into one message instead of an
// exception; a document it accepts is copied into our values with those lines.
#include "engine/core/json_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace rh {

using NJson = nlohmann::json;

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
  Sax(NJson& root, const Cursor& cursor, std::string_view text, std::unordered_map<const NJson*, int>& lines)
      : root_(root), cursor_(cursor), text_(text), lines_(lines) {}

  bool null() { return place(NJson()); }
  bool boolean(bool v) { return place(NJson(v)); }
  bool number_integer(NJson::number_integer_t v) { return place(NJson(v)); }
  bool number_unsigned(NJson::number_unsigned_t v) { return place(NJson(v)); }
  bool number_float(NJson::number_float_t v, const NJson::string_t&) { return place(NJson(v)); }
  bool string(NJson::string_t& v) { return place(NJson(std::move(v))); }
  bool binary(NJson::binary_t&) { return fail(cursor_.lastLine, "binary values are not JSON"); }
  bool start_object(std::size_t) { return open(NJson::object()); }
  bool start_array(std::size_t) { return open(NJson::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(NJson::string_t& k) {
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
    NJson* value;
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

  NJson* slot(NJson&& v) {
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
    NJson& s = (*top.value)[top.key];
    s = std::move(v);
    lines_[&s] = line;
    return &s;
  }
  bool place(NJson&& v) {
    slot(std::move(v));
    return true;
  }
  bool open(NJson&& v) {
    if (stack_.size() >= static_cast<size_t>(kMaxJsonDepth))
      return fail(cursor_.lastLine, "lists and objects nest more than " + std::to_string(kMaxJsonDepth) + " deep");
    NJson* c = slot(std::move(v));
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

  NJson& root_;
  const Cursor& cursor_;
  std::string_view text_;
  std::unordered_map<const NJson*, int>& lines_;
  std::vector<Level> stack_;
  std::string error_;
  int errorLine_ = 1;
};

}  // namespace

// ---- the document's memory --------------------------------------------------------------------------

// Blocks handed out front to back, let go all at once with the document.
struct JsonFile::Arena {
  static constexpr size_t kBlock = 64 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> blocks;
  std::vector<std::pair<const std::byte*, size_t>> spans;  // each block and its size, to tell our values
  std::byte* next = nullptr;
  size_t left = 0;

  void* take(size_t bytes) {
    bytes = (bytes + 7) & ~size_t{7};
    if (bytes > left) {
      const size_t size = std::max(kBlock, bytes);
      blocks.emplace_back(new std::byte[size]);  // left as it is: every byte is written before it is read
      spans.emplace_back(blocks.back().get(), size);
      next = blocks.back().get();
      left = size;
    }
    void* p = next;
    next += bytes;
    left -= bytes;
    return p;
  }
  template <class T>
  const T* copy(const T* from, size_t n) {
    if (n == 0) return nullptr;
    auto* to = static_cast<T*>(take(sizeof(T) * n));
    std::uninitialized_copy(from, from + n, to);
    return to;
  }
};

// Makes the values of one document: strings, and lists and objects out of the items and members
// gathered for them on a stack (a list's items are gathered after those of the lists it sits in, and
// leave the stack when it closes).
class JsonBuilder {
 public:
  explicit JsonBuilder(JsonFile::Arena& arena) : arena_(arena) {}

  static Json null(uint32_t at) { return typed(Json::Type::Null, at); }
  static Json boolean(bool b, uint32_t at) { return scalar<&Json::boolean_>(Json::Type::Boolean, b, at); }
  static Json integer(int64_t i, uint32_t at) { return scalar<&Json::integer_>(Json::Type::Integer, i, at); }
  static Json whole(uint64_t u, uint32_t at) { return scalar<&Json::unsigned_>(Json::Type::Unsigned, u, at); }
  static Json real(double d, uint32_t at) { return scalar<&Json::float_>(Json::Type::Float, d, at); }
  // A string the value points at as it is (text of the document kept as long as it).
  static Json view(std::string_view s, uint32_t at) {
    Json v = typed(Json::Type::String, at);
    v.string_ = s.data();
    v.count_ = static_cast<uint32_t>(s.size());
    return v;
  }
  // A string copied into the document's memory.
  Json string(std::string_view s, uint32_t at) { return view(keep(s), at); }
  std::string_view keep(std::string_view s) {
    if (s.empty()) return {};
    return {arena_.copy(s.data(), s.size()), s.size()};
  }

  std::vector<Json>& items() { return items_; }
  std::string& scratch() { return scratch_; }
  std::vector<Json::Member>& members() { return members_; }

  // The list of the items gathered since `from`.
  Json list(size_t from, uint32_t at) {
    Json v = typed(Json::Type::Array, at);
    v.count_ = static_cast<uint32_t>(items_.size() - from);
    v.items_ = arena_.copy(items_.data() + from, v.count_);
    items_.resize(from);
    return v;
  }
  // The object of the members gathered since `from`, sorted by key; false when a key is given twice.
  bool object(size_t from, uint32_t at, Json& out) {
    auto first = members_.begin() + static_cast<std::ptrdiff_t>(from);
    std::sort(first, members_.end(), [](const Json::Member& a, const Json::Member& b) { return a.key < b.key; });
    if (std::adjacent_find(first, members_.end(), [](const Json::Member& a, const Json::Member& b) { return a.key == b.key; }) !=
        members_.end())
      return false;
    out = typed(Json::Type::Object, at);
    out.count_ = static_cast<uint32_t>(members_.size() - from);
    out.members_ = arena_.copy(members_.data() + from, out.count_);
    members_.resize(from);
    return true;
  }

  // A document the SAX path read, with the line of each value in place of its offset.
  Json copy(const NJson& v, const std::unordered_map<const NJson*, int>& lines) {
    const auto it = lines.find(&v);
    const uint32_t line = it == lines.end() ? 1 : static_cast<uint32_t>(it->second);
    switch (v.type()) {
      case NJson::value_t::boolean: return boolean(v.get<bool>(), line);
      case NJson::value_t::number_integer: return integer(v.get<int64_t>(), line);
      case NJson::value_t::number_unsigned: return whole(v.get<uint64_t>(), line);
      case NJson::value_t::number_float: return real(v.get<double>(), line);
      case NJson::value_t::string: return string(v.get_ref<const std::string&>(), line);
      case NJson::value_t::array: {
        const size_t from = items_.size();
        for (const NJson& e : v) {
          Json c = copy(e, lines);
          items_.push_back(c);
        }
        return list(from, line);
      }
      case NJson::value_t::object: {
        const size_t from = members_.size();
        for (auto e = v.begin(); e != v.end(); ++e) {
          Json c = copy(*e, lines);
          members_.push_back({keep(e.key()), c});
        }
        Json out;
        object(from, line, out);  // keys of a map are unique
        return out;
      }
      default: return null(line);
    }
  }

 private:
  static Json typed(Json::Type type, uint32_t at) {
    Json v;
    v.type_ = type;
    v.at_ = at;
    return v;
  }
  template <auto Field, class T>
  static Json scalar(Json::Type type, T value, uint32_t at) {
    Json v = typed(type, at);
    v.*Field = value;
    return v;
  }

  JsonFile::Arena& arena_;
  std::vector<Json> items_;
  std::vector<Json::Member> members_;
  std::string scratch_;
};

namespace {

// What the reader's inner loops need to know of a byte: white space between values, or a byte a
// string's text runs on over without a second look (printable ASCII but the quote and backslash).
enum ByteKind : uint8_t { kOther, kSpace, kPlain };
constexpr std::array<ByteKind, 256> kByte = [] {
  std::array<ByteKind, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[c] = c == '"' || c == '\\' ? kOther : kPlain;
  t[' '] = t['\n'] = t['\r'] = t['\t'] = kSpace;
  return t;
}();

// The strict reader. It accepts exactly what the SAX path accepts and builds the same values, or
// gives up (false) and leaves the text to the SAX path; it never has a message of its own.
class StrictReader {
 public:
  StrictReader(std::string_view t, JsonBuilder& b) : begin_(t.data()), p_(t.data()), end_(t.data() + t.size()), b_(b) {}

  bool document(Json& out) { return space() && value(out, 0) && space() && p_ == end_; }

 private:
  static bool digit(char c) { return c >= '0' && c <= '9'; }
  uint32_t here() const { return static_cast<uint32_t>(p_ - begin_); }

  // White space and comments (// to the end of the line, /* to */). The SAX path ends a comment, and
  // the whole text, at a zero byte: a comment holding one is left to it.
  bool space() {
    // Most often there is nothing to skip, or the one blank after a comma or colon.
    auto plain = [&](const char* at) { return at < end_ && kByte[static_cast<unsigned char>(*at)] != kSpace && *at != '/'; };
    if (plain(p_)) return true;
    if (p_ < end_ && *p_ == ' ' && plain(p_ + 1)) {
      ++p_;
      return true;
    }
    return skipSpace();
  }
  bool skipSpace() {
    for (;;) {
      while (p_ < end_ && kByte[static_cast<unsigned char>(*p_)] == kSpace) ++p_;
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
    const uint32_t at = here();
    switch (*p_) {
      case '{': return object(out, depth);
      case '[': return array(out, depth);
      case '"': {
        std::string_view s;
        if (!string(s)) return false;
        out = JsonBuilder::view(s, at);
        return true;
      }
      case 't': return literal("true", JsonBuilder::boolean(true, at), out);
      case 'f': return literal("false", JsonBuilder::boolean(false, at), out);
      case 'n': return literal("null", JsonBuilder::null(at), out);
      default: return number(out);
    }
  }

  bool literal(const char* word, Json v, Json& out) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    out = v;
    return true;
  }

  bool object(Json& out, int depth) {
    if (depth >= kMaxJsonDepth) return false;
    const uint32_t at = here();
    const size_t from = b_.members().size();
    ++p_;
    if (!space()) return false;
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return b_.object(from, at, out);
    }
    for (;;) {
      std::string_view key;
      if (p_ == end_ || *p_ != '"' || !string(key) || !space() || p_ == end_ || *p_ != ':') return false;
      ++p_;
      if (!space()) return false;
      Json v;
      if (!value(v, depth + 1) || !space() || p_ == end_) return false;
      b_.members().push_back({key, v});
      if (*p_ == '}') {
        ++p_;
        return b_.object(from, at, out);
      }
      if (*p_ != ',') return false;
      ++p_;
      if (!space()) return false;
    }
  }

  bool array(Json& out, int depth) {
    if (depth >= kMaxJsonDepth) return false;
    const uint32_t at = here();
    const size_t from = b_.items().size();
    ++p_;
    if (!space()) return false;
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      out = b_.list(from, at);
      return true;
    }
    for (;;) {
      Json v;
      if (!value(v, depth + 1) || !space() || p_ == end_) return false;
      b_.items().push_back(v);
      if (*p_ == ']') {
        ++p_;
        out = b_.list(from, at);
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

  // A string's text: a view of the document where it holds no escapes, else a copy in its memory.
  bool string(std::string_view& out) {
    ++p_;
    const char* run = p_;
    std::string& s = b_.scratch();
    s.clear();
    bool escaped = false;
    while (p_ < end_) {
      while (p_ < end_ && kByte[static_cast<unsigned char>(*p_)] == kPlain) ++p_;
      if (p_ == end_) break;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        if (escaped) {
          s.append(run, p_);
          out = b_.keep(s);
        } else {
          out = std::string_view(run, static_cast<size_t>(p_ - run));
        }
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
      escaped = true;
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
    const uint32_t at = here();
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !digit(*p_)) return false;
    if (*p_ == '0') ++p_;
    else while (p_ < end_ && digit(*p_)) ++p_;
    const char* intEnd = p_;
    bool fraction = false, exponent = false;
    const char* fracStart = p_;
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      fracStart = p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
      fraction = true;
    }
    const char* fracEnd = p_;
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
      fraction = exponent = true;
    }
    if (!fraction) {
      const char* d = start + (negative ? 1 : 0);
      if (intEnd - d > 18) return false;  // may not fit: the SAX path decides
      uint64_t v = 0;
      for (; d < intEnd; ++d) v = v * 10 + static_cast<uint64_t>(*d - '0');
      if (negative) out = JsonBuilder::integer(-static_cast<int64_t>(v), at);
      else out = JsonBuilder::whole(v, at);
      return true;
    }
    // A short decimal ("0.35", "-513.5"): its digits as a whole number under 2^53 and a power of
    // ten that a double holds exactly, so one division rounds it as the full conversion would.
    const char* d = start + (negative ? 1 : 0);
    const ptrdiff_t digits = (intEnd - d) + (fracEnd - fracStart);
    if (!exponent && digits <= 15) {
      static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
      uint64_t m = 0;
      for (; d < intEnd; ++d) m = m * 10 + static_cast<uint64_t>(*d - '0');
      for (const char* f = fracStart; f < fracEnd; ++f) m = m * 10 + static_cast<uint64_t>(*f - '0');
      const double v = static_cast<double>(m) / kTens[fracEnd - fracStart];
      out = JsonBuilder::real(negative ? -v : v, at);
      return true;
    }
    double v = 0;
    const auto r = std::from_chars(start, p_, v);
    if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(v)) return false;
    out = JsonBuilder::real(v, at);
    return true;
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  JsonBuilder& b_;
};

}  // namespace

namespace {

// The SAX path: the document with the line of each value, or the message of the first fault.
bool parseWithLines(std::string_view text, const std::string& name, NJson& root,
                    std::unordered_map<const NJson*, int>& lines, std::string& error) {
  Cursor cursor;
  Sax sax(root, cursor, text, lines);
  CountingIterator first{text.data(), &cursor}, last{text.data() + text.size(), &cursor};
  bool ok = false;
  try {
    ok = NJson::sax_parse(first, last, &sax, NJson::input_format_t::json, true, true);
  } catch (const std::exception& e) {  // the handler never throws; an allocation might
    error = name + ":1: cannot be parsed: " + e.what();
    root = NJson();
    lines.clear();
    return false;
  }
  if (!ok) {
    error = name + ":" + std::to_string(sax.errorLine()) + ": " + (sax.error().empty() ? "not valid JSON" : sax.error());
    root = NJson();
    lines.clear();
    return false;
  }
  return true;
}


}  // namespace

JsonFile::JsonFile() : arena_(std::make_unique<Arena>()) {}
JsonFile::~JsonFile() = default;

bool JsonFile::read(const std::string& file, std::string& error) {
  std::string text;
  return readTextFile(file, text, error) && parse(std::move(text), file, error);
}

bool JsonFile::parse(std::string text, std::string name, std::string& error) {
  std::lock_guard lock(linesMutex_);
  name_ = std::move(name);
  root_ = Json();
  arena_ = std::make_unique<Arena>();
  lineStarts_.clear();
  linesCounted_ = false;
  atIsLine_ = false;
  if (text.size() >= std::numeric_limits<uint32_t>::max()) {
    text_.clear();
    error = name_ + ":1: the file is too large (4 GB or more)";
    return false;
  }
  text_ = std::move(text);
  JsonBuilder builder(*arena_);
  try {
    if (StrictReader(text_, builder).document(root_)) return true;
  } catch (const std::exception&) {  // an allocation: the SAX path has the message
  }
  root_ = Json();
  arena_ = std::make_unique<Arena>();
  NJson read;
  std::unordered_map<const NJson*, int> lines;
  if (!parseWithLines(text_, name_, read, lines, error)) {
    std::string().swap(text_);
    return false;
  }
  JsonBuilder copier(*arena_);
  root_ = copier.copy(read, lines);
  atIsLine_ = true;
  std::string().swap(text_);  // every string was copied and the lines are known: the text is not needed
  return true;
}

bool JsonFile::owns(const Json& value) const {
  if (&value == &root_) return true;
  const auto* p = reinterpret_cast<const std::byte*>(&value);
  for (const auto& [block, size] : arena_->spans)
    if (p >= block && p < block + size) return true;
  return false;
}

int JsonFile::line(const Json& value) const {
  if (!owns(value)) return 1;
  if (atIsLine_) return static_cast<int>(value.at_);
  std::lock_guard lock(linesMutex_);
  if (!linesCounted_) {
    for (size_t i = 0; i < text_.size(); ++i)
      if (text_[i] == '\n') lineStarts_.push_back(static_cast<uint32_t>(i + 1));
    linesCounted_ = true;
  }
  return 1 + static_cast<int>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), value.at_) - lineStarts_.begin());
}

std::string JsonFile::at(const Json& value) const { return name_ + ":" + std::to_string(line(value)); }

// ---- reading values -----------------------------------------------------------------------------------

namespace {
const Json kNull{};
}  // namespace

size_t Json::size() const {
  switch (type_) {
    case Type::Null: return 0;
    case Type::Array:
    case Type::Object: return count_;
    default: return 1;
  }
}

const Json::Member* Json::lookup(std::string_view key) const {
  if (type_ != Type::Object) return nullptr;
  const Member* last = members_ + count_;
  // A few members are quicker looked through (most keys differ in length) than halved.
  if (count_ <= 8) {
    for (const Member* m = members_; m != last; ++m)
      if (m->key == key) return m;
    return nullptr;
  }
  const Member* m = std::lower_bound(members_, last, key, [](const Member& a, std::string_view k) { return a.key < k; });
  return m != last && m->key == key ? m : nullptr;
}

const Json* Json::member(std::string_view key) const {
  const Member* m = lookup(key);
  return m ? &m->value : nullptr;
}

const Json& Json::operator[](std::string_view key) const {
  const Json* v = member(key);
  return v ? *v : kNull;
}

const Json& Json::item(size_t i) const { return type_ == Type::Array && i < count_ ? items_[i] : kNull; }

Json::Iterator Json::begin() const {
  Iterator it;
  if (type_ == Type::Array) it.items_ = items_;
  if (type_ == Type::Object) it.members_ = members_;
  return it;
}

Json::Iterator Json::end() const {
  Iterator it;
  if (type_ == Type::Array) it.items_ = items_ + count_;
  if (type_ == Type::Object) it.members_ = members_ + count_;
  return it;
}

Json::Iterator Json::find(std::string_view key) const {
  const Member* m = lookup(key);
  if (!m) return end();
  Iterator it;
  it.members_ = m;
  return it;
}

double Json::asDouble() const {
  switch (type_) {
    case Type::Integer: return static_cast<double>(integer_);
    case Type::Unsigned: return static_cast<double>(unsigned_);
    case Type::Float: return float_;
    default: return 0;
  }
}

template <> bool Json::get<bool>() const { return type_ == Type::Boolean && boolean_; }
template <> double Json::get<double>() const { return asDouble(); }
template <> float Json::get<float>() const { return static_cast<float>(asDouble()); }
template <> int64_t Json::get<int64_t>() const {
  switch (type_) {
    case Type::Integer: return integer_;
    case Type::Unsigned: return static_cast<int64_t>(unsigned_);
    case Type::Float: return static_cast<int64_t>(float_);
    default: return 0;
  }
}
template <> uint64_t Json::get<uint64_t>() const {
  switch (type_) {
    case Type::Integer: return static_cast<uint64_t>(integer_);
    case Type::Unsigned: return unsigned_;
    case Type::Float: return static_cast<uint64_t>(float_);
    default: return 0;
  }
}
template <> int Json::get<int>() const { return static_cast<int>(get<int64_t>()); }
template <> std::string_view Json::get<std::string_view>() const {
  return type_ == Type::String ? std::string_view(string_, count_) : std::string_view();
}
template <> std::string Json::get<std::string>() const { return std::string(get<std::string_view>()); }

namespace {

// The value in the tools' JSON library's own form, for writing it out.
NJson toNlohmann(const Json& v) {
  switch (v.type()) {
    case Json::Type::Boolean: return v.get<bool>();
    case Json::Type::Integer: return v.get<int64_t>();
    case Json::Type::Unsigned: return v.get<uint64_t>();
    case Json::Type::Float: return v.get<double>();
    case Json::Type::String: return v.get<std::string>();
    case Json::Type::Array: {
      NJson a = NJson::array();
      for (const Json& e : v) a.push_back(toNlohmann(e));
      return a;
    }
    case Json::Type::Object: {
      NJson o = NJson::object();
      for (auto it = v.begin(); it != v.end(); ++it) o[std::string(it.key())] = toNlohmann(*it);
      return o;
    }
    default: return nullptr;
  }
}

}  // namespace

std::string Json::dump() const { return toNlohmann(*this).dump(-1, ' ', false, NJson::error_handler_t::replace); }

bool jsonInt(const Json& v, int& out) {
  if (v.is_number_unsigned()) {
    const auto n = v.get<uint64_t>();
    if (n > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(n);
    return true;
  }
  if (v.is_number_integer()) {
    const auto n = v.get<int64_t>();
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
  std::string d = v.dump();
  if (d.size() > 40) {
    size_t end = 37;
    while (end > 0 && (static_cast<unsigned char>(d[end]) & 0xC0) == 0x80) --end;  // whole UTF-8 characters
    d = d.substr(0, end) + "...";
  }
  switch (v.type()) {
    case Json::Type::String: return "the string " + d;
    case Json::Type::Integer:
    case Json::Type::Unsigned:
    case Json::Type::Float: return "the number " + d;
    case Json::Type::Boolean: return d;
    case Json::Type::Null: return "null";
    case Json::Type::Array: return "a list " + d;
    case Json::Type::Object: return "an object " + d;
  }
  return d;
}

}  // namespace rh
