// SPDX-License-Identifier: MIT
// Word handling shared by the scenario runner's commands and checks (app/scenario*.cpp only).
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace rh::scenario {

// splitWords marks a quoted word with a leading \x01, so "12" stays a string.
inline bool quoted(const std::string& w) { return !w.empty() && w[0] == '\x01'; }
inline std::string plain(const std::string& w) { return quoted(w) ? w.substr(1) : w; }

inline bool toNumber(const std::string& w, double& d) {
  if (quoted(w) || w.empty()) return false;
  char* end = nullptr;
  d = std::strtod(w.c_str(), &end);
  return *end == '\0' && std::isfinite(d);
}

inline bool toInt(const std::string& w, long long& n) {
  if (quoted(w) || w.empty()) return false;
  char* end = nullptr;
  errno = 0;
  n = std::strtoll(w.c_str(), &end, 10);
  return *end == '\0' && errno == 0;
}

// Comparison operators of numeric checks; none given means equal.
enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

inline bool toOp(const std::string& w, Op& op) {
  if (quoted(w)) return false;
  static const std::pair<const char*, Op> ops[] = {{"=", Op::Eq}, {"==", Op::Eq}, {"!=", Op::Ne}, {"<", Op::Lt},
                                                   {"<=", Op::Le}, {">", Op::Gt}, {">=", Op::Ge}};
  for (auto& [name, o] : ops)
    if (w == name) { op = o; return true; }
  return false;
}

inline const char* opWords(Op op) {
  switch (op) {
    case Op::Eq: return "";
    case Op::Ne: return "not ";
    case Op::Lt: return "below ";
    case Op::Le: return "at most ";
    case Op::Gt: return "above ";
    case Op::Ge: return "at least ";
  }
  return "";
}

// Equality and inequality hold within `tolerance`; the orderings compare exactly.
inline bool compare(double got, Op op, double want, double tolerance) {
  switch (op) {
    case Op::Eq: return std::fabs(got - want) <= tolerance;
    case Op::Ne: return std::fabs(got - want) > tolerance;
    case Op::Lt: return got < want;
    case Op::Le: return got <= want;
    case Op::Gt: return got > want;
    case Op::Ge: return got >= want;
  }
  return false;
}

// A number as a script would write it: the shortest text that reads back the same float.
std::string numberWord(double v);

}  // namespace rh::scenario
