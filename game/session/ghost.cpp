// SPDX-License-Identifier: MIT
#include "game/session/ghost.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rh::ghost {

namespace {

constexpr unsigned char kMagic[8] = {'R', 'H', 'G', 'H', 'O', 'S', 'T', 0x1a};
// The magic's 8 bytes plus seven 4-byte fields: version at 8, mode at 12, level at 16, rate at 20,
// sample count at 24, time at 28, id length at 32. serialize and parse must agree on these
// offsets.
constexpr size_t kHeader = 36;      // bytes before the build id
constexpr size_t kSampleBytes = 28;  // seven floats
constexpr float kFarthest = 1e5f;    // metres from the origin no level reaches

uint32_t fnv1a(const unsigned char* data, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// Lowest byte first whatever the machine's own order: 1 is stored as 01 00 00 00.
void putU32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void putF32(std::vector<unsigned char>& out, float f) {
  uint32_t v;
  // Copying the bits keeps the float exact and avoids the undefined behaviour of reading it
  // through a uint32_t pointer.
  std::memcpy(&v, &f, 4);
  putU32(out, v);
}
uint32_t getU32(const unsigned char* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
float getF32(const unsigned char* p) {
  const uint32_t v = getU32(p);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

}  // namespace

// Blends the two samples around the moment asked for. At a rate of 10, 0.25 s gives k = 2.5,
// halfway between samples 2 and 3. Times below zero give the first sample, times past the end the
// last, and an empty track a default pose.
Pose Track::at(double seconds) const {
  if (samples.empty()) return {};
  const double k = std::max(0.0, seconds) * kGhostRate;
  const size_t i = static_cast<size_t>(k);
  if (i + 1 >= samples.size()) return samples.back();
  const float t = static_cast<float>(k - static_cast<double>(i));
  const Pose& a = samples[i];
  const Pose& b = samples[i + 1];
  return {lerp(a.position, b.position, t), slerp(a.rotation, b.rotation, t)};
}

const std::string& buildId() {
  static const std::string id = std::string("roadhaul ") + RH_VERSION;
  return id;
}

std::string fileFor(const std::string& dataDir, int mode, int level) {
  return dataDir + "/ghost-" + std::to_string(mode) + "-" + std::to_string(level) + ".rhghost";
}

std::vector<unsigned char> serialize(const Track& track) {
  std::vector<unsigned char> out(kMagic, kMagic + sizeof kMagic);
  // parse refuses a longer id, so it is cut here to keep the file readable.
  const std::string id = track.buildId.substr(0, kMaxBuildId);
  putU32(out, kGhostVersion);
  putU32(out, static_cast<uint32_t>(track.mode));
  putU32(out, static_cast<uint32_t>(track.level));
  putU32(out, kGhostRate);
  putU32(out, static_cast<uint32_t>(track.samples.size()));
  // A negative time would wrap to a huge unsigned value, which parse rejects as over an hour.
  putU32(out, static_cast<uint32_t>(std::max(0, track.timeMs)));
  putU32(out, static_cast<uint32_t>(id.size()));
  out.insert(out.end(), id.begin(), id.end());
  for (const Pose& p : track.samples) {
    for (float f : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w})
      putF32(out, f);
  }
  // The checksum covers every byte before it, so it has to be appended last.
  putU32(out, fnv1a(out.data(), out.size()));
  return out;
}

// The checks run from cheap to costly, and each relies on those before it. `out` is assigned only
// after the last sample passes, so a refused file leaves the caller's track as it was.
bool parse(const std::vector<unsigned char>& bytes, int mode, int level, Track& out, std::string& why) {
  const size_t n = bytes.size();
  if (n < kHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "is not a ghost file";
    return false;
  }
  const unsigned char* b = bytes.data();
  const uint32_t version = getU32(b + 8);
  if (version != kGhostVersion) {
    why = "has format version " + std::to_string(version) + ", this game reads version " + std::to_string(kGhostVersion);
    return false;
  }
  const uint32_t fileMode = getU32(b + 12), fileLevel = getU32(b + 16), rate = getU32(b + 20);
  const uint32_t count = getU32(b + 24), timeMs = getU32(b + 28), idLength = getU32(b + 32);
  if (rate != kGhostRate) {
    why = "has " + std::to_string(rate) + " samples a second, not " + std::to_string(kGhostRate);
    return false;
  }
  // Limits the counts before they enter the size sum below. Two samples are the least accepted,
  // and the time may be at most one hour.
  if (idLength == 0 || idLength > kMaxBuildId || count < 2 || count > static_cast<uint32_t>(kGhostMaxSamples) ||
      timeMs > 3600u * 1000u) {
    why = "has a broken header";
    return false;
  }
  // An id of 14 bytes and 2 samples make 36 + 14 + 56 + 4 = 110 bytes. The exact match keeps the
  // reads below inside the buffer.
  const size_t expected = kHeader + idLength + static_cast<size_t>(count) * kSampleBytes + 4;
  if (n != expected) {
    why = "is " + std::to_string(n) + " bytes long, its header says " + std::to_string(expected);
    return false;
  }
  if (getU32(b + n - 4) != fnv1a(b, n - 4)) {
    why = "is damaged (its checksum does not match)";
    return false;
  }
  const std::string id(reinterpret_cast<const char*>(b + kHeader), idLength);
  if (id != buildId()) {
    why = "was made by another build (\"" + id + "\", this is \"" + buildId() + "\")";
    return false;
  }
  // Mode 0 skips this check and accepts a ghost of any mode and level.
  if (mode != 0 && (fileMode != static_cast<uint32_t>(mode) || fileLevel != static_cast<uint32_t>(level))) {
    why = "is the ghost of mode " + std::to_string(fileMode) + " level " + std::to_string(fileLevel) + ", not of mode " +
          std::to_string(mode) + " level " + std::to_string(level);
    return false;
  }
  Track t;
  t.mode = static_cast<int>(fileMode);
  t.level = static_cast<int>(fileLevel);
  t.timeMs = static_cast<int>(timeMs);
  t.buildId = id;
  t.samples.reserve(count);
  const unsigned char* p = b + kHeader + idLength;
  for (uint32_t i = 0; i < count; ++i, p += kSampleBytes) {
    float f[7];
    for (int k = 0; k < 7; ++k) f[k] = getF32(p + 4 * k);
    Pose pose{{f[0], f[1], f[2]}, Quat{f[3], f[4], f[5], f[6]}};
    bool finite = true;
    // Needed besides the range tests, because comparisons with NaN are false and would let it
    // through.
    for (float v : f) finite = finite && std::isfinite(v);
    const float norm = std::sqrt(f[3] * f[3] + f[4] * f[4] + f[5] * f[5] + f[6] * f[6]);
    if (!finite || std::fabs(f[0]) > kFarthest || std::fabs(f[1]) > kFarthest || std::fabs(f[2]) > kFarthest ||
        std::fabs(norm - 1) > 0.01f) {
      why = "has an impossible pose in sample " + std::to_string(i);
      return false;
    }
    // A length of 1.005 passes the tolerance and is brought back to 1 here; a zero quaternion was
    // refused above, so there is no division by zero.
    pose.rotation = pose.rotation.normalized();
    t.samples.push_back(pose);
  }
  out = std::move(t);
  return true;
}

bool load(const std::string& path, int mode, int level, Track& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read";
    return false;
  }
  // Anything larger than the longest ghost is refused before it is read whole.
  constexpr std::streamoff kLargest =
      static_cast<std::streamoff>(kHeader + kMaxBuildId + static_cast<size_t>(kGhostMaxSamples) * kSampleBytes + 4);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 when the seek failed, hence the test for a negative size.
  if (size < 0 || size > kLargest) {
    why = size < 0 ? "cannot be read" : "is too large for a ghost file";
    return false;
  }
  in.seekg(0);
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  // An empty file skips the read and is refused by parse as too short.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    why = "cannot be read";
    return false;
  }
  return parse(bytes, mode, level, out, why);
}

// Writes a temporary file beside the target, syncs it and renames it over the old one, so a
// failure midway leaves the previous ghost in place. The process id in the name keeps two running
// games off each other's temporary file.
bool save(const std::string& path, const Track& track, std::string& why) {
  const std::vector<unsigned char> bytes = serialize(track);
  const std::string temp = path + ".tmp-" + std::to_string(getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::string("cannot be created (") + std::strerror(errno) + ")";
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is tried again; a short one advances `done` and the loop sends the
    // rest.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  const bool written = done == bytes.size() && ::fsync(fd) == 0;
  // close may change errno, so the write's or sync's error is kept for the message; a failed
  // rename reports its own.
  const int writeErrno = errno;
  ::close(fd);
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    why = std::string("cannot be written (") + std::strerror(written ? errno : writeErrno) + ")";
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  const std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
  // Failing to open or sync the folder does not change the result, since the new file is already
  // under its final name.
  const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace rh::ghost
