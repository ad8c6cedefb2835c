// SPDX-License-Identifier: MIT
// Audio clips: the synthesised sounds are audible, in range and loop cleanly where they loop; WAV files of
// the usual formats load at the mixer's rate with their pitch and length intact, and bad files say which.
#include "engine/audio/clip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace rh {
namespace {

// Judges sounds by measuring them: level, wrap step, zero crossings and spectrum are worked out
// from the float samples a clip hands back. The synthesis tests take clips by name from
// synthClip(). The WAV tests go the long way round: writeWav() makes a file with a known tone,
// loadWavClip() reads it, and the measurements are compared with what was written. Samples are
// interleaved by channel, so measuring a stereo clip needs the channel count as well.
constexpr double kTau = 2.0 * std::numbers::pi;

double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// How far the step from the last sample back to the first stands out from the clip's own steps: a seam
// (a cut mid-cycle, a filter restarting, a note cut off) shows as a jump bigger than nearly every step
// inside. Returns the wrap step divided by the 99.9th percentile of the inner steps (<= 1 means seamless).
double seamRatio(const std::vector<float>& s) {
  std::vector<float> steps;
  steps.reserve(s.size());
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
  // Needs at least two samples, or there is no step to pick. For 44100 samples there are 44099
  // steps and at is 44054, which leaves 44 steps above it.
  const size_t at = steps.size() * 999 / 1000;
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(at), steps.end());
  // The small addend keeps a constant clip from dividing by zero and lets a wrap step under 0.001
  // pass in very smooth clips.
  const double typical = steps[at] + 1e-3;
  return std::fabs(s.front() - s.back()) / typical;
}

// Frequency estimate from zero crossings, in Hz.
double crossingRate(const std::vector<float>& s, int channels, int channel) {
  int crossings = 0;
  const size_t frames = s.size() / static_cast<size_t>(channels);
  for (size_t i = 1; i < frames; ++i) {
    const float a = s[(i - 1) * channels + channel], b = s[i * channels + channel];
    // Zero counts as positive here, so a wave that lands exactly on zero is not counted twice.
    if ((a < 0) != (b < 0)) ++crossings;
  }
  // A cycle crosses zero twice: 220 crossings in 0.25 s are 110 cycles, so 440 Hz.
  return crossings / 2.0 / (static_cast<double>(frames) / AudioClipData::kSampleRate);
}

TEST(AudioSynth, EveryNamedClipIsAudibleInRangeAndLoopsWithoutASeam) {
  const std::set<std::string> expectedLoops = {"engine",    "engine_bike", "siren",      "rain",
                                               "indicator", "pump",        "music_menu", "music_level",
                                               "music_night", "music_highway"};
  const std::set<std::string> required = {
      "engine", "engine_bike", "horn",   "click",      "coin",        "checkpoint", "success",
      "fail",   "crash",       "typing", "siren",      "thunder",     "rain",       "indicator",
      "alert",  "air_brake",   "pump",   "music_menu", "music_level", "seatbelt",
      "music_night", "music_highway", "alert_chime", "alert_buzz", "emoji_pop", "emoji_whistle", "emoji_boing"};
  // Compared as sets, so a clip missing from either list fails, and a new clip has to be added to
  // required (and to expectedLoops if it loops). A name listed twice would not show.
  const std::set<std::string> names(synthNames().begin(), synthNames().end());
  EXPECT_EQ(names, required);
  for (const std::string& name : synthNames()) {
    SCOPED_TRACE(name);
    const std::optional<AudioClipData> clip = synthClip(name);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GT(clip->lengthSeconds(), 0.03);
    EXPECT_LT(clip->lengthSeconds(), 10.0);
    float peak = 0;
    for (float v : clip->floatSamples()) {
      // Checked before the peak, because std::max(peak, NaN) keeps the old peak and would hide the
      // bad sample.
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    // A single spike would satisfy the peak check; the RMS asks for sound across the clip.
    EXPECT_GT(rms(clip->floatSamples()), 0.01);
    EXPECT_EQ(clip->loopable, expectedLoops.count(name) == 1);
    if (clip->loopable)
      EXPECT_LE(seamRatio(clip->floatSamples()), 1.0);
    else
      EXPECT_LT(std::fabs(clip->floatSamples().back()), 1e-3f) << "a one-shot should end at rest, not on a click";
  }
}

TEST(AudioSynth, SeamCheckCatchesALoopCutMidCycle) {
  // 440.5 Hz over one second ends half a cycle early; 440 Hz joins exactly.
  for (double freq : {440.0, 440.5}) {
    std::vector<float> s(AudioClipData::kSampleRate);
    // The 1 radian phase matters. Started at phase 0, the 440.5 Hz wave would both begin and end
    // near zero, and the cut would look like an ordinary step; shifted, it jumps from about -0.67
    // to 0.67.
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = static_cast<float>(
          0.8 * std::sin(kTau * freq * static_cast<double>(i) / AudioClipData::kSampleRate + 1.0));
    if (freq == 440.0)
      EXPECT_LE(seamRatio(s), 1.0);
    else
      EXPECT_GT(seamRatio(s), 3.0);
  }
}

// Kept as 16-bit samples, a clip reads back within half a step of 16-bit output; out of range and
// non-finite values are held at full scale and silence.
TEST(AudioClipSamples, KeepEveryValueWithinHalfASixteenBitStep) {
  constexpr float kStep = 1.0f / 32768.0f;
  struct Case {
    float in, back;
  };
  // Full scale is uneven: -1 has an exact 16-bit value, while 1 stops at 32767/32768. Infinity is
  // expected back as silence, not as full scale like the finite 3.0.
  for (const Case& c : std::vector<Case>{{0.0f, 0.0f},
                                         {0.5f, 0.5f},
                                         {-1.0f, -1.0f},
                                         {1.0f, 1.0f - kStep},
                                         {0.123456f, 0.123456f},
                                         {-0.777f, -0.777f},
                                         {3.0f, 1.0f - kStep},
                                         {-3.0f, -1.0f},
                                         {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                         {std::numeric_limits<float>::infinity(), 0.0f}}) {
    SCOPED_TRACE(c.in);
    EXPECT_NEAR(AudioClipData::toFloat(AudioClipData::toSample(c.in)), c.back, 0.5f * kStep + 1e-9f);
  }
}

TEST(AudioSynth, SameClipEveryRunAndNothingForUnknownNames) {
  const auto a = synthClip("crash"), b = synthClip("crash");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->samples, b->samples);
  EXPECT_FALSE(synthClip("").has_value());
  EXPECT_FALSE(synthClip("Horn").has_value());
  EXPECT_FALSE(synthClip("no_such_sound").has_value());
}

// Made for a mixer that plays nothing (headless), a clip keeps its shape but holds no samples.
TEST(AudioSynth, SilentClipsHaveTheShapeAndNoSamples) {
  for (const char* name : {"music_menu", "horn", "engine"}) {
    SCOPED_TRACE(name);
    const auto sounding = synthClip(name), silent = synthClip(name, true);
    ASSERT_TRUE(sounding && silent);
    // The length has to be held apart from the samples: frames() agrees with the sounding clip,
    // and empty() stays false although there is nothing in samples.
    EXPECT_TRUE(silent->samples.empty());
    EXPECT_EQ(silent->frames(), sounding->frames());
    EXPECT_EQ(silent->channels, sounding->channels);
    EXPECT_EQ(silent->loopable, sounding->loopable);
    EXPECT_FALSE(silent->empty());
  }
}

// Power-weighted mean frequency over the clip's first windows (radix-2 FFT of Hann-windowed blocks).
double spectralCentroid(const std::vector<float>& s) {
  constexpr int kWindow = 2048;
  double power = 0, weighted = 0;
  // Up to eight blocks side by side, 16384 samples; a leftover shorter than a block is dropped.
  // The clip must have at least 2048 samples, or there is no power to divide by.
  for (size_t start = 0; start + kWindow <= s.size() && start < 8 * kWindow; start += kWindow) {
    std::vector<std::complex<double>> a(kWindow);
    // The Hann weight is 0 at the block's start and 1 in its middle, so the cut ends of a block do
    // not smear its tones across the spectrum.
    for (int i = 0; i < kWindow; ++i)
      a[static_cast<size_t>(i)] =
          (0.5 - 0.5 * std::cos(kTau * i / kWindow)) * s[start + static_cast<size_t>(i)];
    // j counts upwards with its bits mirrored, carrying from the top bit down: for eight entries
    // it runs 4, 2, 6, 1, 5, 3, 7 as i runs from 1 to 7.
    for (size_t i = 1, j = 0; i < a.size(); ++i) {  // bit reversal, then butterflies
      size_t bit = a.size() >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      // The i < j test swaps each pair once; without it the second visit would undo the first.
      if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= a.size(); len <<= 1) {
      const std::complex<double> step = std::polar(1.0, -kTau / static_cast<double>(len));
      for (size_t i = 0; i < a.size(); i += len) {
        std::complex<double> w = 1.0;
        for (size_t k = 0; k < len / 2; ++k, w *= step) {
          // Both inputs are read before either is overwritten, as the results go back into the
          // same two places.
          const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
          a[i + k] = u + v;
          a[i + k + len / 2] = u - v;
        }
      }
    }
    // Bin 0 is a constant offset, with no pitch, and the bins above the half mirror those below
    // for real input.
    for (int bin = 1; bin < kWindow / 2; ++bin) {
      const double p = std::norm(a[static_cast<size_t>(bin)]);
      power += p;
      weighted += p * bin * AudioClipData::kSampleRate / kWindow;
    }
  }
  return weighted / power;
}

TEST(AudioSynth, BikeEngineSitsHigherThanTheTruckEngine) {
  const auto truck = synthClip("engine"), bike = synthClip("engine_bike");
  ASSERT_TRUE(truck && bike);
  EXPECT_GT(spectralCentroid(bike->floatSamples()), 2.0 * spectralCentroid(truck->floatSamples()));
}

// ---------------------------------------------------------------------------------------------------------
// WAV loading

struct WavFormat {
  int rate;
  int channels;
  int bits;  // 8 and 16 are integer PCM, 32 is float
};

// Writes a 440 Hz sine at half scale; a stereo file carries the inverted wave on the right.
void writeWav(const std::string& path, const WavFormat& f, double seconds) {
  const int frames = static_cast<int>(seconds * f.rate);
  const int bytesPerSample = f.bits / 8;
  std::vector<char> data;
  // Copies the host's bytes as they lie, which matches WAV's little-endian layout on a
  // little-endian machine.
  auto put = [&](const void* p, size_t n) {
    data.insert(data.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
  };
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < f.channels; ++c) {
      const double v = (c == 0 ? 0.5 : -0.5) * std::sin(kTau * 440.0 * i / f.rate);
      if (f.bits == 8) {
        // Eight-bit WAV is unsigned with silence at 128, so 0.5 becomes 192 and -0.5 becomes 65.
        const auto u = static_cast<std::uint8_t>(std::lround(128 + 127 * v));
        put(&u, 1);
      } else if (f.bits == 16) {
        const auto s = static_cast<std::int16_t>(std::lround(32767 * v));
        put(&s, 2);
      } else {
        const auto x = static_cast<float>(v);
        put(&x, 4);
      }
    }
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of format chunk, 8 of data header,
  // then the samples.
  u32(static_cast<std::uint32_t>(36 + data.size()));
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(f.bits == 32 ? 3 : 1);
  u16(static_cast<std::uint16_t>(f.channels));
  u32(static_cast<std::uint32_t>(f.rate));
  u32(static_cast<std::uint32_t>(f.rate * f.channels * bytesPerSample));
  u16(static_cast<std::uint16_t>(f.channels * bytesPerSample));
  u16(static_cast<std::uint16_t>(f.bits));
  out.write("data", 4);
  u32(static_cast<std::uint32_t>(data.size()));
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Gives each test a directory named after the test and the process, so runs side by side do not
// share files, and removes it even when an assertion has failed.
class AudioClipWav : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("rh_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

TEST_F(AudioClipWav, LoadsCommonFormatsAtTheMixerRateKeepingPitchAndLength) {
  const WavFormat formats[] = {{22050, 1, 16}, {44100, 2, 16}, {48000, 1, 8}, {32000, 2, 32}, {44100, 1, 16}};
  for (const WavFormat& f : formats) {
    SCOPED_TRACE(std::to_string(f.rate) + " Hz, " + std::to_string(f.channels) + " ch, " +
                 std::to_string(f.bits) + " bit");
    // The two 44100 Hz 16-bit entries share this path; writeWav() truncates, so the mono file
    // replaces the stereo one before it is loaded.
    const std::string path = file("tone_" + std::to_string(f.rate) + "_" + std::to_string(f.bits) + ".wav");
    writeWav(path, f, 0.25);
    std::string error;
    const std::optional<AudioClipData> clip = loadWavClip(path, &error);
    ASSERT_TRUE(clip.has_value()) << error;
    EXPECT_EQ(clip->name, "tone_" + std::to_string(f.rate) + "_" + std::to_string(f.bits));
    EXPECT_EQ(clip->channels, f.channels);
    EXPECT_NEAR(clip->lengthSeconds(), 0.25, 0.003);
    // Over 0.25 s one crossing is worth 2 Hz, so the margin is four crossings.
    EXPECT_NEAR(crossingRate(clip->floatSamples(), clip->channels, 0), 440.0, 8.0);
    float peak = 0;
    for (float v : clip->floatSamples()) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
    if (clip->channels == 2) {
      // Channels stay in order: the right is the inverted left.
      const size_t mid = static_cast<size_t>(clip->frames() / 2) * 2;
      const std::vector<float> s = clip->floatSamples();
      EXPECT_NEAR(s[mid], -s[mid + 1], 0.02f);
      // The middle of the clip is about 55 whole cycles in, where both channels are close to zero
      // and would match as inverses anyway. Five frames later the left is near 0.14, which shows
      // there is a wave there.
      EXPECT_GT(std::fabs(s[mid + 10]), 0.05f);
    }
  }
}

TEST_F(AudioClipWav, FailureNamesTheFile) {
  const std::string missing = file("no_such_horn.wav");
  const std::string garbage = file("not_a_wav.wav");
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // load.
  std::ofstream(garbage) << "this is not a RIFF file at all";
  for (const std::string& path : {missing, garbage}) {
    std::string error;
    EXPECT_FALSE(loadWavClip(path, &error).has_value());
    EXPECT_NE(error.find("audio: cannot load WAV"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  EXPECT_FALSE(loadWavClip(missing).has_value());  // no error string asked for
}

}  // namespace
}  // namespace rh
