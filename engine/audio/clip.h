// SPDX-License-Identifier: MIT
// Audio clips: the sample data a voice of the mixer plays, either loaded from a WAV file (converted to the
// mixer's rate through SDL and kept as 16-bit samples) or synthesised in code by name. Needs SDL2 for WAV loading
// only; synthesis is plain C++ and deterministic (the same clip every run).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct AudioClipData {
  static constexpr int kSampleRate = 44100;
  // Samples are kept as 16-bit integers, full scale 32768 (half the memory of floats, below what a
  // 16-bit output can tell apart); the mixer reads them back as floats.
  static constexpr float kFullScale = 32768.0f;
  static int16_t toSample(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int16_t>(std::clamp(std::lround(v * kFullScale), -32768L, 32767L));
  }
  static float toFloat(int16_t s) { return static_cast<float>(s) * (1.0f / kFullScale); }

  std::string name;
  int channels = 1;            // 1 (mono, played on both sides) or 2 (stereo)
  std::vector<int16_t> samples;  // interleaved when stereo, at kSampleRate (see toSample())
  bool loopable = false;       // made to join its end to its start without a seam
  int silentFrames = 0;        // the length of a silent clip, which keeps no samples

  int frames() const {
    if (samples.empty()) return silentFrames;
    return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
  }
  double lengthSeconds() const { return static_cast<double>(frames()) / kSampleRate; }
  bool empty() const { return frames() == 0; }
  std::vector<float> floatSamples() const {
    std::vector<float> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), toFloat);
    return out;
  }
};

// Loads a WAV file (any format SDL reads) as samples at 44100 Hz; mono stays mono, anything wider
// becomes stereo. The clip is named after the file's stem. On failure returns nothing and, when error is
// given, sets it to "audio: cannot load WAV <path>: <reason>".
std::optional<AudioClipData> loadWavClip(const std::string& path, std::string* error = nullptr);

// The clip synthesised in code under this name (see synthNames()), or nothing for an unknown name.
// Each call renders anew (a few milliseconds to ~100 ms for music): keep the result and share it.
// `silent`: only the clip's shape (length, channels, loop) with no samples, made in a fraction of the
// time, for a mixer that plays nothing.
std::optional<AudioClipData> synthClip(std::string_view name, bool silent = false);

// Every name synthClip() knows, in a stable order.
const std::vector<std::string>& synthNames();

}  // namespace rh
