// SPDX-License-Identifier: MIT
// A ghost: the player vehicle's pose through one drive of a level, sampled at a fixed rate of game
// time, and the file it is kept in. The file is read with every size and value checked, since it
// comes from the player's folder (or the command line) and may be damaged or made up: a bad file
// is refused with a message naming it and what is wrong, never half used.
//
// File layout, little-endian:
//   0   8 bytes  magic "RHGHOST" and byte 0x1a
//   8   u32      format version (kGhostVersion)
//   12  u32      mode number (1 to 5)
//   16  u32      level index
//   20  u32      samples per second (kGhostRate)
//   24  u32      sample count n (2 to kGhostMaxSamples)
//   28  u32      the drive's time to the win, milliseconds
//   32  u32      length b of the build id (1 to 64)
//   36  b bytes  build id (the game's version); a ghost of another build is refused
//   ..  n * 28   samples: position x, y, z and rotation x, y, z, w as 32-bit floats
//   ..  u32      FNV-1a checksum of every byte before it
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace rh::ghost {

inline constexpr uint32_t kGhostVersion = 1;
inline constexpr int kGhostRate = 20;                       // samples per second of game time
inline constexpr int kGhostMaxSamples = kGhostRate * 3600;  // an hour: longer than any level allows
inline constexpr size_t kMaxBuildId = 64;

struct Pose {
  Vec3 position;
  Quat rotation;
};

struct Track {
  int mode = 0;
  int level = 0;
  int timeMs = 0;  // the drive's time to the win
  std::string buildId;
  std::vector<Pose> samples;  // sample k at k / kGhostRate seconds after the level started

  // The pose at `seconds` after the start: between samples interpolated, after the last one the last.
  Pose at(double seconds) const;
  double duration() const { return samples.empty() ? 0 : static_cast<double>(samples.size() - 1) / kGhostRate; }
};

// The build id written into ghosts and expected of them.
const std::string& buildId();

// The ghost file of a level in the player's data folder: DIR/ghost-MODE-LEVEL.rhghost.
std::string fileFor(const std::string& dataDir, int mode, int level);

// The bytes of a ghost file, and back. parse() fills `why` and returns false for anything that is
// not a whole, intact ghost of this build for `mode` and `level` (`mode` 0: any level).
std::vector<unsigned char> serialize(const Track& track);
bool parse(const std::vector<unsigned char>& bytes, int mode, int level, Track& out, std::string& why);

// Reads and parses `path`; `why` says what is wrong ("cannot be read", "was made by build ...").
bool load(const std::string& path, int mode, int level, Track& out, std::string& why);
// Written to a temporary file beside `path`, flushed to the disk, then renamed over it, so a kill
// leaves the old ghost or the new one, never a part of either. `why` on failure.
bool save(const std::string& path, const Track& track, std::string& why);

}  // namespace rh::ghost
