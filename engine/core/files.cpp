// SPDX-License-Identifier: MIT
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rh {

namespace {

// Reads the rest of `in` into `out` (a std::string or a byte vector): in one read when the stream
// can tell its size, else piece by piece (a pipe, a device).
template <class Buffer>
void readAll(std::ifstream& in, Buffer& out) {
  in.seekg(0, std::ios::end);
  // tellg() gives -1 when the stream cannot seek, which skips the sized read.
  const std::streamoff size = in.tellg();
  if (size >= 0) {
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    if (size > 0) in.read(reinterpret_cast<char*>(out.data()), size);
    // An empty file skips the read, so gcount() is still 0 and this returns. A short read, as when
    // the file shrank meanwhile, starts over below.
    if (in.gcount() == size) return;
  }
  // A failed seek or short read leaves error bits set, and seekg() would do nothing until they are
  // cleared. The iterators read the stream's buffer directly, so a pipe that refuses the seek
  // again is still read.
  in.clear();
  in.seekg(0, std::ios::beg);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string fileKindProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  // A missing file can set `ec` too, but it counts as no problem here: the caller's open fails and
  // reports it.
  if (ec && st.type() != fs::file_type::not_found) return "cannot be examined (" + ec.message() + ")";
  switch (st.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular: return "";
    case fs::file_type::directory: return "is a folder, not a file";
    case fs::file_type::fifo: return "is a named pipe (FIFO), not a file";
    case fs::file_type::socket: return "is a socket, not a file";
    case fs::file_type::block:
    case fs::file_type::character: return "is a device, not a file";
    default: return "is not a regular file";
  }
}

bool readTextFile(const std::string& file, std::string& text, std::string& error) {
  std::error_code ec;
  if (const std::string problem = fileKindProblem(file); !problem.empty()) {
    error = file + ": cannot be read (it " + problem + ")";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // The overload taking `ec` keeps exists() from throwing while the message is made.
    error = file + ": cannot be read (" + (std::filesystem::exists(file, ec) ? "permission denied" : "no such file") + ")";
    return false;
  }
  readAll(in, text);
  return true;
}

std::optional<std::vector<uint8_t>> readFileBytes(const std::string& file) {
  if (!fileKindProblem(file).empty()) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes;
  readAll(in, bytes);
  return bytes;
}

std::unique_ptr<MappedFile> MappedFile::open(const std::string& file) {
  if (!fileKindProblem(file).empty()) return nullptr;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // The constructor is private, out of reach of std::make_unique.
  std::unique_ptr<MappedFile> m(new MappedFile);
  struct stat st {};
  // Looks again at what was really opened, since the path may have changed after the check above.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // mmap() refuses a length of zero, so empty files and those that report size 0 go to the read
  // below.
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      m->mapping_ = p;
      m->data_ = static_cast<const uint8_t*>(p);
      m->size_ = static_cast<size_t>(st.st_size);
    }
  }
  ::close(fd);
  // The mapping outlives the closed descriptor.
  if (m->mapping_) return m;
  std::optional<std::vector<uint8_t>> bytes = readFileBytes(file);
  if (!bytes) return nullptr;
  m->read_ = std::move(*bytes);
  // Taken after the move, so it points into the buffer this object owns; `mapping_` stays null and
  // the destructor unmaps nothing.
  m->data_ = m->read_.data();
  m->size_ = m->read_.size();
  return m;
}

MappedFile::~MappedFile() {
  if (mapping_) munmap(mapping_, size_);
}

}  // namespace rh
