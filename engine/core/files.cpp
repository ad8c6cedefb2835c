#include "engine/core/files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rh {

namespace {

// Reads the rest of `in` into `out` (a std::string or a byte vector): in one read when the stream
// can tell its size, else piece by piece (a pipe, a device).
template <class Buffer>
bool readAll(std::ifstream& in, Buffer& out) {
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size >= 0) {
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    if (size > 0) in.read(reinterpret_cast<char*>(out.data()), size);
    if (in.gcount() == size) return true;
  }
  in.clear();
  in.seekg(0, std::ios::beg);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

bool readTextFile(const std::string& file, std::string& text, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file + ": cannot be read (it is a folder)";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read (" + (std::filesystem::exists(file, ec) ? "permission denied" : "no such file") + ")";
    return false;
  }
  return readAll(in, text);
}

std::optional<std::vector<uint8_t>> readFileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes;
  readAll(in, bytes);
  return bytes;
}

}  // namespace rh
