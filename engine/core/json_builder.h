// SPDX-License-Identifier: MIT
// The inside of a JSON document, shared by its two readers: the memory its values live in, and the
// builder that makes them. Private to engine/core/json_*.cpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json_file.h"

namespace rh {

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

// The strict reader (json_strict_reader.cpp): the document's values straight from its text, each
// noting where in the text it starts; false, with no message, when the text is anything but a
// well-formed file it reads exactly as the fallback would. May throw when memory runs out.
bool readStrict(std::string_view text, JsonBuilder& builder, Json& root);

// The fallback (json_fallback_reader.cpp): the tools' JSON library's parser with a handler of ours,
// for any text the strict reader gave up on. The document's values with the line each starts on, or
// false with error set to "name:line: what is wrong".
bool readWithLines(std::string_view text, const std::string& name, JsonBuilder& builder, Json& root,
                   std::string& error);

}  // namespace rh
