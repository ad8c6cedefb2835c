// SPDX-License-Identifier: MIT
// The strict reader: content files in one pass, straight into the document's values. It knows only
// well-formed files, and gives up on anything else (a fault, a key given twice, a number it cannot
// read exactly as the tools' JSON library does), leaving the text to the fallback reader.
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/json_builder.h"

namespace rh {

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

bool readStrict(std::string_view text, JsonBuilder& builder, Json& root) {
  return StrictReader(text, builder).document(root);
}

}  // namespace rh
