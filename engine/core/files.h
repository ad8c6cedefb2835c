// Whole files read in one go: sized first, then read into one buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rh {

// The whole of `file` into `text`. False with `error` set to "file: cannot be read (...)" (a folder,
// no such file, permission denied).
bool readTextFile(const std::string& file, std::string& text, std::string& error);

// The bytes of `file`; nothing when it cannot be opened.
std::optional<std::vector<uint8_t>> readFileBytes(const std::string& file);

}  // namespace rh
