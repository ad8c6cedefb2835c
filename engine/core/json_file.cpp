// SPDX-License-Identifier: MIT
// A content file's document: read by the strict reader (json_strict_reader.cpp) in one pass straight
// into its values, or, when that gives up, by the fallback reader (json_fallback_reader.cpp), which
// has the message for a faulty file; and the values read back.
#include "engine/core/json_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/json_builder.h"

namespace rh {

// Turns a file's text into a tree of Json values held in the document's arena, and answers lookups
// and line numbers on it. parse() tries readStrict() first, whose values note their offset in the
// kept text, then readWithLines(), whose values note their line; `atIsLine_` tells line() which it
// has. References to values last until the next parse() or the end of the JsonFile. The readers of
// values answer a wrong type or missing key with null, zero or empty, while the json...() helpers
// return false.
JsonFile::JsonFile() : arena_(std::make_unique<Arena>()) {}
JsonFile::~JsonFile() = default;

bool JsonFile::read(const std::string& file, std::string& error) {
  std::string text;
  return readTextFile(file, text, error) && parse(std::move(text), file, error);
}

bool JsonFile::parse(std::string text, std::string name, std::string& error) {
  // Held for the whole parse, because the line table reset here is the one line() fills under the
  // same mutex.
  std::lock_guard lock(linesMutex_);
  name_ = std::move(name);
  root_ = Json();
  // Frees the values of an earlier parse, along with all references into them.
  arena_ = std::make_unique<Arena>();
  lineStarts_.clear();
  linesCounted_ = false;
  atIsLine_ = false;
  // Offsets and counts are kept in 32 bits, so a longer text could not be addressed.
  if (text.size() >= std::numeric_limits<uint32_t>::max()) {
    text_.clear();
    error = name_ + ":1: the file is too large (4 GB or more)";
    return false;
  }
  // Moved into place before reading, as strings may point straight into `text_`; moving it
  // afterwards could leave them dangling.
  text_ = std::move(text);
  JsonBuilder builder(*arena_);
  try {
    if (readStrict(text_, builder, root_)) return true;
  } catch (const std::exception&) {  // an allocation: the SAX path has the message
  }
  // The strict reader may have stopped halfway, so its values go with their arena. The first
  // builder still refers to that arena, hence a new one.
  root_ = Json();
  arena_ = std::make_unique<Arena>();
  JsonBuilder copier(*arena_);
  if (!readWithLines(text_, name_, copier, root_, error)) {
    root_ = Json();
    // Swapping with an empty string gives the memory back, which clear() need not do.
    std::string().swap(text_);
    return false;
  }
  atIsLine_ = true;
  std::string().swap(text_);  // every string was copied and the lines are known: the text is not needed
  return true;
}

bool JsonFile::owns(const Json& value) const {
  // The root is a member of the JsonFile, not in a block, so it is known by its own address.
  if (&value == &root_) return true;
  const auto* p = reinterpret_cast<const std::byte*>(&value);
  // Other values belong here when their address lies inside a block. A Json copied to a local
  // variable, or the shared null, does not, and line() answers 1 for it.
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
// One null for every failed lookup, so chained lookups such as v["a"]["b"] work when "a" is
// missing.
const Json kNull{};
}  // namespace

size_t Json::size() const {
  switch (type_) {
    case Type::Null: return 0;
    case Type::Array:
    case Type::Object: return count_;
    // A scalar counts as one value; for a string this is not its length.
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
  // Relies on the members being sorted by key, as JsonBuilder::object() leaves them. lower_bound
  // stops at the first key not less than the one sought, so equality is still checked.
  const Member* m = std::lower_bound(members_, last, key, [](const Member& a, std::string_view k) { return a.key < k; });
  return m != last && m->key == key ? m : nullptr;
}

// Tells a missing key (nullptr) from one whose value is null; operator[] gives a null value for
// both.
const Json* Json::member(std::string_view key) const {
  const Member* m = lookup(key);
  return m ? &m->value : nullptr;
}

const Json& Json::operator[](std::string_view key) const {
  const Json* v = member(key);
  return v ? *v : kNull;
}

// The type is checked first because `count_` also holds the length of strings and the member count
// of objects.
const Json& Json::item(size_t i) const { return type_ == Type::Array && i < count_ ? items_[i] : kNull; }

// Scalars and null get the same default iterator here and from end(), so a loop over them does
// nothing.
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

// No conversion from other types: the number 1 gives false.
template <> bool Json::get<bool>() const { return type_ == Type::Boolean && boolean_; }
template <> double Json::get<double>() const { return asDouble(); }
template <> float Json::get<float>() const { return static_cast<float>(asDouble()); }
template <> int64_t Json::get<int64_t>() const {
  switch (type_) {
    case Type::Integer: return integer_;
    case Type::Unsigned: return static_cast<int64_t>(unsigned_);
    // Drops the fraction: 2.9 gives 2 and -2.9 gives -2.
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
// The view points into the document's memory and must not outlive it; the std::string form below
// copies.
template <> std::string_view Json::get<std::string_view>() const {
  return type_ == Type::String ? std::string_view(string_, count_) : std::string_view();
}
template <> std::string Json::get<std::string>() const { return std::string(get<std::string_view>()); }

bool jsonInt(const Json& v, int& out) {
  if (v.is_number_unsigned()) {
    const auto n = v.get<uint64_t>();
    // Compared before narrowing: 3000000000 is over 2147483647, so it is refused and `out` keeps
    // its value.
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
  // 1e39 is a finite double but beyond float's largest, about 3.4e38, so it is refused before the
  // cast.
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
    // 37 bytes and the three dots make 40. d[end] is the first byte cut off: if a two-byte
    // character sits at 36 and 37, `end` steps back to 36 and the whole character goes.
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
