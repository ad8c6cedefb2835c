// SPDX-License-Identifier: MIT
// Linked shader programs kept on disk between runs (the ES 3.0 program-binary calls), so a warm start
// skips the driver's compiler. One file per program under `<folder>/<name>.bin`, holding the key it
// was made for: the driver's vendor, renderer and version strings and the shader sources. A file that
// is missing, truncated, damaged, made for another key or refused by the driver is compiled again
// (with a log line naming the file) and written anew, atomically. Internal to engine/render.
#pragma once

#include "engine/render/gl_library.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/log.h"

namespace rh::gfx::detail {

class ProgramCache {
 public:
  struct Stats {
    int loaded = 0;    // programs taken from their file
    int compiled = 0;  // programs compiled from source
    int stored = 0;    // files written
    int rejected = 0;  // files present but not usable (damaged, another key, refused)
  };

  // Files go to `folder` (made when first written); an empty folder compiles every time and keeps
  // nothing. `driver` identifies the driver in the key; empty: read from the current context.
  void open(std::string folder, Log* log, std::string driver = {});
  bool enabled() const { return !folder_.empty() && formats_ > 0; }

  // Compiles and links a program, or loads it from its file; 0 (with "RENDER: ..." log lines) when
  // the sources do not compile. `name` names the file: letters, digits, '_' and '-' only.
  GLuint link(const char* vs, const char* fs, const char* name);

  const Stats& stats() const { return stats_; }
  std::string fileFor(const char* name) const;

  // The file layout, also what the tests forge: magic, layout version, key hash, binary format,
  // binary size, checksum of the binary, then the binary.
  static constexpr uint32_t kMagic = 0x42504852;  // "RHPB" little-endian
  static constexpr uint32_t kLayout = 1;
  struct Header {
    uint32_t magic, layout;
    uint64_t key;
    uint32_t format, size;
    uint64_t checksum;
  };
  static uint64_t hash(const void* data, size_t n, uint64_t seed = 1469598103934665603ull);
  uint64_t keyFor(const char* vs, const char* fs) const;

 private:
  GLuint load(const std::string& file, uint64_t key);
  void store(const std::string& file, uint64_t key, GLuint program);

  std::string folder_, driver_;
  Log* log_ = nullptr;
  GLint formats_ = 0;
  Stats stats_;
};

}  // namespace rh::gfx::detail
