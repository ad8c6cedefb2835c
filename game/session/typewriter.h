// SPDX-License-Identifier: MIT
// The typewriter of the objective panels: a sentence is typed one character at a time, so it is
// split into characters first (whole UTF-8 sequences, never half of one). A level's text may run
// over several pages, separated by an empty line.
#pragma once

#include <string>
#include <vector>

namespace rh::typewriter {

// The characters of a UTF-8 text, each as its own string (a broken byte counts as one character).
std::vector<std::string> characters(const std::string& text);

// The pages of a text: the parts between empty lines ("\n\n"), never an empty page; an empty text
// has none.
std::vector<std::string> pages(const std::string& text);

}  // namespace rh::typewriter
