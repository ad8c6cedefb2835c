// SPDX-License-Identifier: MIT
#include "game/session/typewriter.h"

namespace rh::typewriter {

std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut short, or with a byte that does not continue it, is taken a byte at a time.
    if (i + n > text.size()) n = 1;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace rh::typewriter

namespace rh::typewriter {

std::vector<std::string> pages(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= text.size()) {
    size_t cut = text.find("\n\n", from);
    std::string page = text.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
    while (!page.empty() && page.front() == '\n') page.erase(page.begin());
    if (!page.empty()) out.push_back(page);
    if (cut == std::string::npos) break;
    from = cut + 2;
  }
  return out;
}

}  // namespace rh::typewriter
