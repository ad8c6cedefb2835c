// SPDX-License-Identifier: MIT
// Whether a document of ours holds what nlohmann makes of the same text: the same structure, keys in
// the same order, the same value types (unsigned, signed and float numbers apart) and values. For the
// JSON tests and the scene loader's fuzzer; `where` says where they differ.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "engine/core/json_file.h"

namespace rh {

inline bool sameAsNlohmann(const Json& a, const nlohmann::json& b, std::string& where) {
  using T = nlohmann::json::value_t;
  const T want = a.is_null() ? T::null : a.is_boolean() ? T::boolean : a.is_number_unsigned() ? T::number_unsigned
               : a.is_number_integer() ? T::number_integer : a.is_number_float() ? T::number_float
               : a.is_string() ? T::string : a.is_array() ? T::array : T::object;
  if (want != b.type()) {
    where = "type of " + a.dump() + " vs " + b.dump();
    return false;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return where = "size", false;
    auto j = b.begin();
    for (auto i = a.begin(); i != a.end(); ++i, ++j)
      if (i.key() != j.key() || !sameAsNlohmann(*i, *j, where)) return where = std::string(i.key()) + ": " + where, false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return where = "size", false;
    for (size_t k = 0; k < a.size(); ++k)
      if (!sameAsNlohmann(a[k], b[k], where)) return where = std::to_string(k) + ": " + where, false;
    return true;
  }
  const bool equal = a.is_null() || (a.is_boolean() && a.get<bool>() == b.get<bool>()) ||
                     (a.is_number_unsigned() && a.get<uint64_t>() == b.get<uint64_t>()) ||
                     (a.is_number_integer() && !a.is_number_unsigned() && a.get<int64_t>() == b.get<int64_t>()) ||
                     (a.is_number_float() && std::signbit(a.get<double>()) == std::signbit(b.get<double>()) &&
                      a.get<double>() == b.get<double>()) ||
                     (a.is_string() && a.get<std::string>() == b.get<std::string>());
  if (!equal) return where = a.dump() + " vs " + b.dump(), false;
  return true;
}

}  // namespace rh
