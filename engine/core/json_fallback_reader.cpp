// SPDX-License-Identifier: MIT
// The fallback reader: text the strict reader gave up on goes through the tools' JSON library's
// parser with our own SAX handler, which notes the line each value starts on, refuses keys given
// twice and nesting past the limit, and turns every fault into one message instead of an exception;
// a document it accepts is copied into our values with those lines. The library also writes values
// out for messages (Json::dump).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>

#include "engine/core/json_builder.h"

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

// A document the SAX path read, with the line of each value in place of its offset.
Json copy(JsonBuilder& b, const NJson& v, const std::unordered_map<const NJson*, int>& lines) {
  const auto it = lines.find(&v);
  const uint32_t line = it == lines.end() ? 1 : static_cast<uint32_t>(it->second);
  switch (v.type()) {
    case NJson::value_t::boolean: return b.boolean(v.get<bool>(), line);
    case NJson::value_t::number_integer: return b.integer(v.get<int64_t>(), line);
    case NJson::value_t::number_unsigned: return b.whole(v.get<uint64_t>(), line);
    case NJson::value_t::number_float: return b.real(v.get<double>(), line);
    case NJson::value_t::string: return b.string(v.get_ref<const std::string&>(), line);
    case NJson::value_t::array: {
      const size_t from = b.items().size();
      for (const NJson& e : v) {
        Json c = copy(b, e, lines);
        b.items().push_back(c);
      }
      return b.list(from, line);
    }
    case NJson::value_t::object: {
      const size_t from = b.members().size();
      for (auto e = v.begin(); e != v.end(); ++e) {
        Json c = copy(b, *e, lines);
        b.members().push_back({b.keep(e.key()), c});
      }
      Json out;
      b.object(from, line, out);  // keys of a map are unique
      return out;
    }
    default: return b.null(line);
  }
}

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

bool readWithLines(std::string_view text, const std::string& name, JsonBuilder& builder, Json& root,
                   std::string& error) {
  NJson read;
  std::unordered_map<const NJson*, int> lines;
  if (!parseWithLines(text, name, read, lines, error)) return false;
  root = copy(builder, read, lines);
  return true;
}

std::string Json::dump() const { return toNlohmann(*this).dump(-1, ' ', false, NJson::error_handler_t::replace); }

}  // namespace rh
