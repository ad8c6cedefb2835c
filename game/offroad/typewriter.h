// The typewriter of the objective panels: a sentence is typed one character at a time, so it is
// split into characters first (whole UTF-8 sequences, never half of one).
#pragma once

#include <string>
#include <vector>

namespace rh::typewriter {

// The characters of a UTF-8 text, each as its own string (a broken byte counts as one character).
std::vector<std::string> characters(const std::string& text);

}  // namespace rh::typewriter
