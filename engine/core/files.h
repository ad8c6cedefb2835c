// SPDX-License-Identifier: MIT
// Whole files: read in one go (sized first, then read into one buffer), or mapped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rh {

// What is wrong with reading or opening `path` as a file, empty when nothing is: through any links it
// must be a regular file (or not exist yet). A named pipe, a device or a socket would block a reader
// for good, or never end ("is a named pipe (FIFO), not a file", "cannot be examined (...)").
std::string fileKindProblem(const std::string& path);

// The whole of `file` into `text`. False with `error` set to "file: cannot be read (...)" or
// "file: ..." as fileKindProblem() says (a folder, a pipe, a device, a link loop, no such file,
// permission denied).
bool readTextFile(const std::string& file, std::string& text, std::string& error);

// The bytes of `file`; nothing when it cannot be opened or is not a regular file.
std::optional<std::vector<uint8_t>> readFileBytes(const std::string& file);

// A file's bytes mapped read-only: pages come from the disk cache when first read, so a big file of
// which a little is read costs little. Only for installed files that are replaced, never rewritten
// in place, while the game runs (the system's fonts): a mapped file cut short under it would fault.
class MappedFile {
 public:
  // Nothing when the file cannot be opened or is not a regular file. One that cannot be mapped (an
  // empty file, one that tells no size) is read into memory instead.
  static std::unique_ptr<MappedFile> open(const std::string& file);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  MappedFile() = default;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;  // what to unmap; null when the bytes were read
  std::vector<uint8_t> read_;
};

}  // namespace rh
