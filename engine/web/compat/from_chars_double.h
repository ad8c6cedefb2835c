// SPDX-License-Identifier: MIT
// std::from_chars for double in the browser build: Emscripten 3.1.6's C++ library parses only
// integers with it. Read through strtod on a copy (the C locale is the only one there), with the
// same contract: the longest number at the start, ptr past it, errc::invalid_argument for none.
#pragma once

#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, errc::result_out_of_range};
  value = v;
  return {ptr, errc{}};
}
}  // namespace std
