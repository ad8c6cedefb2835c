// SPDX-License-Identifier: MIT
// JSON content files (scenes, templates, the build list, animations, asset definitions), with the line
// of any value on request, so that a loader can say "file:line: key: what is wrong". Syntax, type and
// range faults never throw: they come back as one message. Private to engine/.
//
// A document is read into values of our own that live in the document: strings and keys point into
// its text where they hold no escapes, lists and objects are runs of values in one block of memory,
// and each value knows where in the text it starts. Reading a file costs one pass and a handful of
// allocations, letting it go costs as few, and a line is found from a value's place in the text only
// when a message asks for one. The query names (is_object, contains, get<T>) are those of the JSON
// library the tools write content with, so code reads alike on both sides.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/files.h"

namespace rh {

// Objects and lists may nest this deep in a content file; deeper is an error (nothing in the game
// needs more, and a bound keeps every recursive walk of a document short).
constexpr int kMaxJsonDepth = 256;

// One value of a document: null, true or false, a number, a string, a list or an object. A whole
// number that fits 64 bits is kept whole (unsigned unless negative), any other number as a double.
// An object's members are kept sorted by key (byte order), each key once. Values belong to their
// JsonFile and are read through const references; a default-made one is null.
class Json {
 public:
  enum class Type : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
  struct Member;
  class Iterator;

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_boolean() const { return type_ == Type::Boolean; }
  bool is_number() const { return type_ == Type::Integer || type_ == Type::Unsigned || type_ == Type::Float; }
  bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }  // either sign
  bool is_number_unsigned() const { return type_ == Type::Unsigned; }
  bool is_number_float() const { return type_ == Type::Float; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }

  // Members of an object, items of a list; 0 for null and 1 for anything else.
  size_t size() const;
  bool empty() const { return size() == 0; }

  // An object's member; a null value when there is none (or this is not an object).
  const Json& operator[](std::string_view key) const;
  bool contains(std::string_view key) const { return member(key) != nullptr; }
  Iterator find(std::string_view key) const;
  // A list's item; a null value past its end (or when this is not a list).
  template <class Index, std::enable_if_t<std::is_integral_v<Index>, int> = 0>
  const Json& operator[](Index i) const {
    return item(static_cast<size_t>(i));
  }

  // A list's items or an object's members in order (for an object, `*it` is the member's value and
  // it.key() its key); nothing for anything else.
  Iterator begin() const;
  Iterator end() const;

  // The value as T: bool, a number type (numbers convert between one another), std::string or
  // std::string_view. The caller checks the type first; anything else reads as false, zero or "".
  template <class T>
  T get() const;

  // Compact JSON text of the value, as the tools' JSON library writes it (for messages).
  std::string dump() const;

 private:
  friend class JsonFile;
  friend class JsonBuilder;

  const Member* lookup(std::string_view key) const;
  const Json* member(std::string_view key) const;
  const Json& item(size_t i) const;
  double asDouble() const;

  Type type_ = Type::Null;
  uint32_t count_ = 0;  // items, members, or bytes of a string
  uint32_t at_ = 0;     // where it starts: an offset in the text, or a line (see JsonFile)
  union {
    bool boolean_;
    int64_t integer_;
    uint64_t unsigned_ = 0;
    double float_;
    const char* string_;
    const Json* items_;
    const Member* members_;
  };
};

struct Json::Member {
  std::string_view key;
  Json value;
};

class Json::Iterator {
 public:
  const Json& operator*() const { return members_ ? members_->value : *items_; }
  const Json* operator->() const { return &**this; }
  Iterator& operator++() {
    if (members_) ++members_;
    else ++items_;
    return *this;
  }
  bool operator==(const Iterator& o) const { return items_ == o.items_ && members_ == o.members_; }
  bool operator!=(const Iterator& o) const { return !(*this == o); }
  // An object member's key, "" for a list item.
  std::string_view key() const { return members_ ? members_->key : std::string_view(); }
  const Json& value() const { return **this; }

 private:
  friend class Json;
  const Json* items_ = nullptr;
  const Member* members_ = nullptr;
};

template <> bool Json::get<bool>() const;
template <> double Json::get<double>() const;
template <> float Json::get<float>() const;
template <> int64_t Json::get<int64_t>() const;
template <> uint64_t Json::get<uint64_t>() const;
template <> int Json::get<int>() const;
template <> std::string_view Json::get<std::string_view>() const;
template <> std::string Json::get<std::string>() const;

class JsonFile {
 public:
  JsonFile();
  ~JsonFile();
  // Values point into the document's own memory: it stays where it was read.
  JsonFile(const JsonFile&) = delete;
  JsonFile& operator=(const JsonFile&) = delete;

  // Reads and parses `file`. False with `error` set to "file: cannot be read (...)" or
  // "file:line: key: what is wrong" (bad syntax, a number no double holds, a key given twice, nesting
  // deeper than kMaxJsonDepth). Comments (// and /* */) are allowed.
  bool read(const std::string& file, std::string& error);
  // The same for text in memory; `name` stands for the file in messages. The document keeps the
  // text (its strings point into it): hand it over with std::move where it is not needed after.
  bool parse(std::string text, std::string name, std::string& error);

  const std::string& name() const { return name_; }
  const Json& root() const { return root_; }
  // The line a value of this document starts on (1 for a value of another). Safe to call from several
  // threads.
  int line(const Json& value) const;
  // "file:line" of a value, the start of every message about it.
  std::string at(const Json& value) const;
  // Bytes of text kept for strings and lines.
  size_t textSize() const { return text_.size(); }

 private:
  friend class JsonBuilder;
  struct Arena;

  bool owns(const Json& value) const;

  std::string name_;
  std::string text_;
  Json root_;
  std::unique_ptr<Arena> arena_;
  // Documents read by the strict reader note where each value starts in the text, and lines are
  // counted when first asked for; a document that came the long way (see the .cpp) notes lines.
  bool atIsLine_ = false;
  mutable std::mutex linesMutex_;
  mutable std::vector<uint32_t> lineStarts_;  // offset of the start of each line but the first
  mutable bool linesCounted_ = false;
};

// Typed reads that never throw: false when the value has another type or does not fit the target.
bool jsonInt(const Json& v, int& out);
bool jsonFloat(const Json& v, float& out);
bool jsonString(const Json& v, std::string& out);
bool jsonBool(const Json& v, bool& out);
// "the string \"fast\"", "the number 1.5", "a list [...]": what a message says was found.
std::string describeJson(const Json& v);

}  // namespace rh
