// SPDX-License-Identifier: MIT
#include "engine/render/program_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/render/gl_shared.h"

namespace rh::gfx::detail {

namespace fs = std::filesystem;

namespace {

// Far above any real program (a few hundred kilobytes): a larger file is not one of ours.
constexpr uintmax_t kMaxFileBytes = 32u << 20;

// The name becomes part of a path, so separators and dots are refused and the file stays directly
// inside the cache folder. The cast matters because isalnum is undefined for negative char values.
bool safeName(const char* name) {
  if (!name || !*name) return false;
  for (const char* c = name; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_' && *c != '-') return false;
  return true;
}

std::string glString(GLenum e) {
  const GLubyte* s = gl().glGetString(e);
  return s ? reinterpret_cast<const char*>(s) : "";
}

// GL may hold several error flags and hands them out one per call. The limit of 16 ends the loop
// even if the context reports an error on every call.
void drainGlErrors() {
  for (int i = 0; i < 16 && gl().glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

// FNV-1a, one byte at a time. Passing an earlier result as h continues that hash, which is how
// keyFor() chains its parts.
uint64_t ProgramCache::hash(const void* data, size_t n, uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

void ProgramCache::open(std::string folder, Log* log, std::string driver) {
  folder_ = std::move(folder);
  log_ = log;
  stats_ = {};
  // Stays 0 when the folder is empty, since the query below is then skipped; enabled() needs both
  // a folder and at least one format.
  formats_ = 0;
  driver_ = driver.empty()
                ? glString(GL_VENDOR) + '\n' + glString(GL_RENDERER) + '\n' + glString(GL_VERSION)
                : std::move(driver);
  if (folder_.empty()) return;
  gl().glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats_);
  if (formats_ <= 0 && log_)
    log_->info("RENDER: the driver keeps no program binaries, on " + glString(GL_RENDERER) +
               "; shaders are compiled every start");
}

std::string ProgramCache::fileFor(const char* name) const {
  return (fs::path(folder_) / (std::string(name) + ".bin")).string();
}

uint64_t ProgramCache::keyFor(const char* vs, const char* fs) const {
  // Each part with its length, so moving text from one part into the next changes the key.
  uint64_t h = kLayout;
  for (const std::string_view part : {std::string_view(driver_), std::string_view(vs), std::string_view(fs)}) {
    // For the sources "ab" and "c" the hash takes in 2, "ab", 1, "c"; for "a" and "bc" it takes in
    // 1, "a", 2, "bc". Without the lengths both would feed the same bytes.
    uint64_t n = part.size();
    h = hash(&n, sizeof n, h);
    h = hash(part.data(), part.size(), h);
  }
  return h;
}

GLuint ProgramCache::link(const char* vs, const char* fsSource, const char* name) {
  // The overdraw view's programs are twins under their own names, so neither evicts the other.
  std::string counting, countingName;
  // May be pointed into counting below, so that string is declared outside the if and lives until
  // the function returns. The key is then made from the rewritten source, not the one passed in.
  const char* fs = fsSource;
  if (countingFragments()) {
    counting = countingShader(fsSource);
    countingName = std::string(name) + "-overdraw";
    fs = counting.c_str();
    name = countingName.c_str();
  }
  if (!enabled() || !safeName(name)) {
    stats_.compiled++;
    return linkProgram(vs, fs, name, log_);
  }
  const std::string file = fileFor(name);
  const uint64_t key = keyFor(vs, fs);
  // A result of 0 covers both a missing file and a rejected one; either way the program is
  // compiled and store() replaces the file.
  if (GLuint p = load(file, key)) {
    stats_.loaded++;
    return p;
  }
  stats_.compiled++;
  GLuint p = linkProgram(vs, fs, name, log_, true);
  if (p) store(file, key, p);
  return p;
}

// Returns 0 unless every check passes. The order matters: the sizes are checked before anything is
// allocated from them, and the checksum before the driver sees the bytes. Only unusable entries
// count as rejected; a missing file returns quietly.
GLuint ProgramCache::load(const std::string& file, uint64_t key) {
  auto reject = [&](const std::string& why, bool warn = true) -> GLuint {
    stats_.rejected++;
    if (log_) {
      std::string line = "RENDER: shader cache " + why + ", on " + file + "; compiling the program";
      if (warn) log_->warn(line);
      else log_->info(line);
    }
    return 0;
  };
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    if (fs::exists(file, ec)) return reject("entry is not a file");
    return 0;  // the first start, or a cleared cache
  }
  uintmax_t bytes = fs::file_size(file, ec);
  if (ec) return reject("file cannot be read (" + ec.message() + ")");
  if (bytes < sizeof(Header)) return reject("file is truncated (" + std::to_string(bytes) + " bytes)");
  if (bytes > kMaxFileBytes) return reject("file is too large (" + std::to_string(bytes) + " bytes)");
  std::ifstream in(file, std::ios::binary);
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return reject("file cannot be read");
  if (h.magic != kMagic || h.layout != kLayout) return reject("file is not a program binary of this game");
  // Expected after a driver update or a shader edit, so it is logged as information rather than as
  // a warning.
  if (h.key != key) return reject("file was made for another driver or other shaders", false);
  // The header takes 32 bytes, so a file of 1032 bytes must declare a size of 1000. As the file
  // size is already capped, this also bounds the allocation that follows.
  if (h.size != bytes - sizeof h)
    return reject("file is truncated or overlong (" + std::to_string(bytes - sizeof h) + " bytes of " +
                  std::to_string(h.size) + ")");
  std::vector<char> binary(h.size);
  if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size()))) return reject("file cannot be read");
  if (hash(binary.data(), binary.size()) != h.checksum) return reject("file is damaged (checksum)");
  // formats_ is above 0 here because link() calls load() only when enabled(); the driver fills
  // exactly that many entries.
  std::vector<GLint> formats(static_cast<size_t>(formats_));
  gl().glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
  if (std::find(formats.begin(), formats.end(), static_cast<GLint>(h.format)) == formats.end())
    return reject("file holds a binary format the driver does not take", false);

  drainGlErrors();
  GLuint p = gl().glCreateProgram();
  gl().glProgramBinary(p, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
  GLint ok = 0;
  gl().glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // Success is read from the link status, not from glGetError, so errors raised by a refused
  // binary are cleared here instead of surfacing in some later check.
  drainGlErrors();
  if (!ok) {
    gl().glDeleteProgram(p);
    return reject("binary was refused by the driver");
  }
  return p;
}

// Failure here costs only the file: link() still returns the program it compiled, and the next
// start compiles it again.
void ProgramCache::store(const std::string& file, uint64_t key, GLuint program) {
  GLint length = 0;
  gl().glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  // Leaves room for the header, so the finished file never exceeds the limit load() enforces.
  if (length <= 0 || static_cast<uintmax_t>(length) > kMaxFileBytes - sizeof(Header)) return;
  std::vector<char> binary(static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  gl().glGetProgramBinary(program, length, &written, &format, binary.data());
  drainGlErrors();
  if (written <= 0) return;
  // The driver may write fewer bytes than it announced; trimming first makes the size and checksum
  // describe exactly what goes into the file.
  binary.resize(static_cast<size_t>(written));
  Header h{kMagic, kLayout, key, format, static_cast<uint32_t>(binary.size()), hash(binary.data(), binary.size())};

  auto fail = [&](const std::string& why) {
    if (log_) log_->warn("RENDER: shader cache file cannot be written (" + why + "), on " + file);
  };
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return fail(ec.message());
  // Written beside and renamed over, so a reader (or a crash) never meets half a file.
  const std::string temp = file + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
    // Closing flushes the buffered bytes, so a full disk may show up only now. The stream is
    // therefore tested after the close, and before the rename puts the file in place.
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      return fail("no room or no permission");
    }
  }
  // The temporary file sits in the same folder as its target, so the rename stays within one file
  // system and replaces any older entry in one step.
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    return fail(ec.message());
  }
  stats_.stored++;
}

}  // namespace rh::gfx::detail
