// SPDX-License-Identifier: MIT
// The mixer headless: what it counts, when voices end, how pause, pitch, volume and the listener shape the
// mixed sound. Stepped with fixed frame times through advance() or mixed directly with mixInto().
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/log.h"

namespace rh {
namespace {

// Runs the mixer with no sound device, so time moves by the calls a test makes: advance() by
// seconds, or mixInto() by output frames, which also yields the sound to measure. tone() and
// level() build mono clips in memory, and mix() returns interleaved stereo, left at even places. A
// test plays clips, moves time, then reads counts, positions by voice id, or samples. The fixture
// opens a fresh silent mixer for each of its tests; the plain tests build their own because they
// vary the listener volume or leave the mixer unopened.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kRate = AudioMixer::kSampleRate;

// Rounds the length to whole frames, so 0.25 s is 11025. At the default 441 Hz a cycle is 100
// frames, and a clip of a whole number of cycles loops without a jump.
AudioClipPtr tone(const std::string& name, double seconds, double freq = 441.0, float amp = 0.5f) {
  auto clip = std::make_shared<AudioClipData>();
  clip->name = name;
  clip->samples.resize(static_cast<size_t>(std::lround(seconds * kRate)));
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = AudioClipData::toSample(
        amp * static_cast<float>(std::sin(2.0 * std::numbers::pi * freq * static_cast<double>(i) / kRate)));
  return clip;
}

// A constant clip, so the gain the mixer applies can be read straight from an output sample.
AudioClipPtr level(const std::string& name, double seconds, float value) {
  auto clip = std::make_shared<AudioClipData>();
  clip->name = name;
  clip->samples.assign(static_cast<size_t>(std::lround(seconds * kRate)), AudioClipData::toSample(value));
  return clip;
}

std::vector<float> mix(AudioMixer& m, int frames) {
  // Filled with a value far outside full scale, so a sample that mixInto() leaves unwritten shows
  // up.
  std::vector<float> out(static_cast<size_t>(frames) * AudioMixer::kChannels, 123.0f);
  m.mixInto(out.data(), frames);
  return out;
}

double rms(const std::vector<float>& s, size_t from = 0) {
  double sum = 0;
  for (size_t i = from; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(s.size() - from));
}

void stepFrames(AudioMixer& m, int frames) {
  for (int i = 0; i < frames; ++i) m.advance(kFrame);
}

class AudioMixerSilent : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.setQuiet(true);
    mixer_.openSilent();
  }
  Log log_;
  // Declared after log_, so it is built later and destroyed first, and its log pointer stays valid
  // throughout.
  AudioMixer mixer_{&log_};
};

TEST_F(AudioMixerSilent, CountsPlaysPerClipOneShotsAndPlayingVoices) {
  const auto horn = tone("horn", 0.5), coin = tone("coin", 0.2), engine = tone("engine", 1.0);
  EXPECT_EQ(mixer_.mode(), AudioMixer::Mode::Silent);
  mixer_.play(horn);
  mixer_.play(horn, 0.5f, 1.2f);
  for (int i = 0; i < 3; ++i) mixer_.playOneShot(coin, 0.8f);
  const VoiceId hum = mixer_.play(engine, 1.0f, 1.0f, true);
  EXPECT_EQ(mixer_.playCount("horn"), 2);
  EXPECT_EQ(mixer_.playCount("coin"), 3);
  EXPECT_EQ(mixer_.playCount("engine"), 1);
  EXPECT_EQ(mixer_.playCount("siren"), 0);
  EXPECT_EQ(mixer_.totalPlayCount(), 6);
  EXPECT_EQ(mixer_.oneShotCount(), 3);
  EXPECT_EQ(mixer_.oneShotCount("coin"), 3);
  EXPECT_EQ(mixer_.oneShotCount("horn"), 0);
  EXPECT_EQ(mixer_.playingVoiceCount(), 6);

  stepFrames(mixer_, 60);  // one second: everything but the loop has ended
  EXPECT_EQ(mixer_.playingVoiceCount(), 1);
  EXPECT_TRUE(mixer_.isPlaying(hum));
  EXPECT_EQ(mixer_.playCount("horn"), 2) << "counts stay after voices end";

  mixer_.resetCounters();
  EXPECT_EQ(mixer_.totalPlayCount(), 0);
  EXPECT_EQ(mixer_.playCount("horn"), 0);
  EXPECT_EQ(mixer_.oneShotCount(), 0);
  EXPECT_EQ(mixer_.playingVoiceCount(), 1);
}

TEST_F(AudioMixerSilent, NonLoopingVoiceEndsAfterItsLengthAtItsPitch) {
  const auto clip = tone("alert", 0.5);
  for (float pitch : {1.0f, 2.0f, 0.5f}) {
    SCOPED_TRACE(pitch);
    const VoiceId id = mixer_.play(clip, 1.0f, pitch);
    const double lasts = 0.5 / pitch;
    int frames = 0;
    // Stops one frame short of the end: at pitch 1 the 0.5 s clip lasts 30 frames and the loop
    // leaves at 29. The 1e-9 keeps rounding from letting the thirtieth through.
    while ((frames + 1) * kFrame < lasts - 1e-9) {
      mixer_.advance(kFrame);
      ++frames;
    }
    EXPECT_TRUE(mixer_.isPlaying(id)) << "still playing one frame before its end";
    ASSERT_TRUE(mixer_.playbackTime(id).has_value());
    // Position is in clip time, not elapsed time: at pitch 2, 14 frames (0.233 s) put it at 0.467
    // s.
    EXPECT_NEAR(*mixer_.playbackTime(id), frames * kFrame * pitch, 1e-6);
    stepFrames(mixer_, 2);
    EXPECT_FALSE(mixer_.isPlaying(id));
    EXPECT_FALSE(mixer_.playbackTime(id).has_value());
    EXPECT_EQ(mixer_.playingVoiceCount(), 0);
  }
}

TEST_F(AudioMixerSilent, OneShotEndsAfterItsLengthOverAPlayingLoop) {
  const auto hum = mixer_.play(tone("engine", 1.0), 1.0f, 1.0f, true);
  mixer_.playOneShot(tone("horn", 0.3), 1.0f);
  EXPECT_EQ(mixer_.playingVoiceCount(), 2);
  stepFrames(mixer_, 17);  // 0.283 s
  EXPECT_EQ(mixer_.playingVoiceCount(), 2);
  stepFrames(mixer_, 2);  // 0.317 s
  EXPECT_EQ(mixer_.playingVoiceCount(), 1);
  EXPECT_TRUE(mixer_.isPlaying(hum));
}

TEST_F(AudioMixerSilent, LoopPlaysOnUntilStopped) {
  const VoiceId id = mixer_.play(tone("pump", 0.3), 1.0f, 1.0f, true);
  stepFrames(mixer_, 600);  // ten seconds, over thirty times round
  EXPECT_TRUE(mixer_.isPlaying(id));
  const auto at = mixer_.playbackTime(id);
  ASSERT_TRUE(at.has_value());
  EXPECT_GE(*at, 0.0);
  EXPECT_LT(*at, 0.3);
  // Ten seconds hold 33 rounds of 0.3 s, 9.9 s in all, so the position is 0.1 s. What is left over
  // at each wrap must carry into the next round, or the position would drift.
  EXPECT_NEAR(*at, std::fmod(600 * kFrame, 0.3), 1e-6);

  mixer_.stop(id);
  // The voice is gone from the counts at once, although its sound still fades out in the mixes
  // that follow.
  EXPECT_FALSE(mixer_.isPlaying(id));
  EXPECT_EQ(mixer_.playingVoiceCount(), 0);
  mixer_.stop(id);  // stale ids are ignored
  mixer_.setVolume(id, 0.2f);
  mixer_.setPitch(id, 3.0f);
  EXPECT_FALSE(mixer_.isPlaying(id));
  EXPECT_FALSE(mixer_.isPlaying(kNoVoice));
  const VoiceId next = mixer_.play(tone("pump", 0.3), 1.0f, 1.0f, true);
  EXPECT_NE(next, id) << "ids are never reused";
  mixer_.stopAll();
  EXPECT_EQ(mixer_.playingVoiceCount(), 0);
}

TEST_F(AudioMixerSilent, PauseHoldsEveryVoiceInPlace) {
  const VoiceId voice = mixer_.play(tone("siren", 2.0), 1.0f, 1.0f);
  mixer_.playOneShot(tone("coin", 0.4));
  stepFrames(mixer_, 6);
  const double before = *mixer_.playbackTime(voice);

  mixer_.setPaused(true);
  EXPECT_TRUE(mixer_.paused());
  stepFrames(mixer_, 600);
  const std::vector<float> out = mix(mixer_, 4096);
  for (float v : out) ASSERT_EQ(v, 0.0f) << "paused sound is silent";
  EXPECT_EQ(mixer_.playingVoiceCount(), 2) << "paused voices still count as playing";
  // Held still, the position keeps its very value; ten seconds of running time would have ended
  // both voices.
  EXPECT_DOUBLE_EQ(*mixer_.playbackTime(voice), before);

  mixer_.setPaused(false);
  // The one-shot had run 0.1 s before the pause, so these 0.5 s take it past its 0.4 s, while the
  // 2 s voice stands at 0.6.
  stepFrames(mixer_, 30);
  EXPECT_TRUE(mixer_.isPlaying(voice));
  EXPECT_EQ(mixer_.playingVoiceCount(), 1) << "the 0.4 s one-shot ends once time runs again";
  EXPECT_NEAR(*mixer_.playbackTime(voice), before + 30 * kFrame, 1e-6);
}

// A silent clip (no samples, only a length) mixes as silence and still ends on time.
TEST_F(AudioMixerSilent, AClipWithoutSamplesMixesAsSilenceAndEndsOnTime) {
  auto clip = std::make_shared<AudioClipData>();
  clip->name = "quiet";
  // Half a second of length with no samples behind it; with neither, the clip would be empty and
  // refused.
  clip->silentFrames = AudioClipData::kSampleRate / 2;
  const VoiceId id = mixer_.play(clip, 1.0f, 1.0f);
  std::vector<float> out(2 * 1024, 1.0f);
  mixer_.mixInto(out.data(), 1024);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  EXPECT_TRUE(mixer_.isPlaying(id));
  for (int i = 0; i < 30; ++i) mixer_.mixInto(out.data(), 1024);  // 0.7 s more
  EXPECT_FALSE(mixer_.isPlaying(id));
}

TEST(AudioMixer, ListenerVolumeScalesTheWholeMixAndZeroIsSilence) {
  double loud = 0;
  // Full volume has to come first, as it sets loud for the half-volume case.
  for (float listener : {1.0f, 0.5f, 0.0f}) {
    SCOPED_TRACE(listener);
    AudioMixer m;
    m.openSilent();
    m.setListenerVolume(listener);
    EXPECT_FLOAT_EQ(m.listenerVolume(), listener);
    m.play(tone("music_menu", 1.0), 1.0f, 1.0f, true);
    m.playOneShot(tone("coin", 0.5, 880.0, 0.3f));
    const std::vector<float> out = mix(m, 8192);
    if (listener == 1.0f) {
      loud = rms(out);
      EXPECT_GT(loud, 0.3);
    } else if (listener == 0.5f) {
      // The two tones peak at no more than 0.8 together, inside full scale, so half the volume
      // should give half the level with nothing held back by limiting.
      EXPECT_NEAR(rms(out), loud / 2, loud * 0.01);
    } else {
      for (float v : out) ASSERT_EQ(v, 0.0f);
      EXPECT_EQ(m.playingVoiceCount(), 2) << "a muted listener still plays";
    }
  }
}

// Clips are kept as 16-bit samples: what the mixer makes of one, resampled, is within one 16-bit step
// of the same mix made from exact float samples.
TEST_F(AudioMixerSilent, SixteenBitClipsMixWithinOneStepOfExactSamples) {
  const double freq = 441.0, amp = 0.5;
  auto exact = [&](long i) {
    return i < kRate ? static_cast<float>(amp * std::sin(2.0 * std::numbers::pi * freq * static_cast<double>(i) / kRate))
                     : 0.0f;
  };
  const VoiceId id = mixer_.play(tone("engine", 1.0, freq, static_cast<float>(amp)), 1.0f, 1.0f);
  mixer_.setPitch(id, 1.3f);
  const std::vector<float> out = mix(mixer_, 4096);
  double position = 0, worst = 0;
  // Steps by the float 1.3f the mixer was given, not the double 1.3; the tiny difference would add
  // up over 4096 frames.
  for (size_t f = 0; f < 4096; ++f, position += 1.3f) {
    const long i0 = static_cast<long>(position);
    // Linear interpolation between neighbours: position 2.6 blends frames 2 and 3, 0.6 of the way
    // to frame 3.
    const float frac = static_cast<float>(position - static_cast<double>(i0));
    const float a = exact(i0), b = exact(i0 + 1);
    worst = std::max(worst, static_cast<double>(std::fabs(out[2 * f] - (a + (b - a) * frac))));
  }
  EXPECT_LE(worst, 1.0 / 32768.0);
  EXPECT_GT(rms(out), 0.3) << "the tone plays";
}

TEST_F(AudioMixerSilent, MonoClipsPlayOnBothSidesAndStereoKeepsItsSides) {
  auto stereo = std::make_shared<AudioClipData>();
  stereo->name = "stereo";
  stereo->channels = 2;
  for (int i = 0; i < 1000; ++i) stereo->samples.insert(stereo->samples.end(), {AudioClipData::toSample(0.25f), AudioClipData::toSample(-0.5f)});
  mixer_.play(level("mono", 1.0, 0.1f));
  mixer_.play(stereo);
  const std::vector<float> out = mix(mixer_, 500);
  // Frame 200, left then right: 0.1 + 0.25 and 0.1 - 0.5. The margin covers 16-bit rounding, as
  // 0.1 is kept as 3277/32768, about 0.000006 high.
  EXPECT_NEAR(out[400], 0.35f, 1e-5f);
  EXPECT_NEAR(out[401], -0.4f, 1e-5f);
}

TEST_F(AudioMixerSilent, MixingMovesVoicesOnLikeAdvance) {
  const VoiceId id = mixer_.play(tone("click", 0.25), 1.0f, 1.0f);  // 11025 frames
  for (int i = 0; i < 21; ++i) mix(mixer_, 512);                    // 10752
  EXPECT_NEAR(*mixer_.playbackTime(id), 10752.0 / kRate, 1e-9);
  mix(mixer_, 272);  // 11024
  EXPECT_TRUE(mixer_.isPlaying(id));
  const std::vector<float> out = mix(mixer_, 512);
  EXPECT_FALSE(mixer_.isPlaying(id));
  // Index 4 is the left side of frame 2, beyond the one frame the clip had left.
  EXPECT_EQ(out[4], 0.0f) << "nothing plays after the clip's end";
}

TEST_F(AudioMixerSilent, PitchResamplesTheClip) {
  // 441 Hz at pitch 1.5 sounds at 661.5 Hz; count zero crossings of half a second of output.
  const VoiceId id = mixer_.play(tone("engine", 1.0), 1.0f, 1.0f, true);
  mixer_.setPitch(id, 1.5f);
  const std::vector<float> out = mix(mixer_, kRate / 2);
  int crossings = 0;
  // Left samples are enough, since a mono clip plays alike on both sides. Over half a second one
  // crossing is worth 1 Hz.
  for (size_t i = 2; i < out.size(); i += 2)
    if ((out[i] < 0) != (out[i - 2] < 0)) ++crossings;
  EXPECT_NEAR(crossings / 2.0 / 0.5, 661.5, 4.0);
  EXPECT_NEAR(*mixer_.playbackTime(id), std::fmod(0.5 * 1.5, 1.0), 1e-6);
}

TEST_F(AudioMixerSilent, VolumeChangesAndStopsGlideInsteadOfClicking) {
  const VoiceId id = mixer_.play(level("rain", 2.0, 0.5f), 1.0f, 1.0f, true);
  std::vector<float> out = mix(mixer_, 256);
  EXPECT_FLOAT_EQ(out[0], 0.5f) << "a voice starts at its volume";
  mixer_.setVolume(id, 0.25f);
  out = mix(mixer_, 4096);
  EXPECT_GT(out[0], 0.49f) << "no jump on a volume change";
  // The last left sample of 4096 frames, about 93 ms on; clip value 0.5 times volume 0.25 is
  // 0.125.
  EXPECT_NEAR(out[out.size() - 2], 0.125f, 1e-3f) << "it reaches the new volume within a few milliseconds";

  mixer_.stop(id);
  out = mix(mixer_, 4096);
  EXPECT_GT(out[0], 0.12f) << "no cut on stop";
  EXPECT_EQ(out[out.size() - 2], 0.0f) << "the stopped voice fades right out";
  EXPECT_EQ(mixer_.playingVoiceCount(), 0);
}

TEST_F(AudioMixerSilent, ManyLoudVoicesStayWithinFullScale) {
  // Added up plainly, twenty voices at 0.9 would reach 18.
  for (int i = 0; i < 20; ++i) mixer_.play(level("crash", 0.5, 0.9f), 1.0f);
  for (float v : mix(mixer_, 1024)) {
    ASSERT_LE(v, 1.0f);
    ASSERT_GE(v, -1.0f);
  }
}

TEST_F(AudioMixerSilent, FullMixerDropsOneShotsBeforeLoops) {
  const auto coin = tone("coin", 1.0);
  for (int i = 0; i < 100; ++i) mixer_.playOneShot(coin);
  EXPECT_EQ(mixer_.playingVoiceCount(), AudioMixer::kMaxVoices);
  // The count covers the hundred plays asked for, not the voices still alive.
  EXPECT_EQ(mixer_.playCount("coin"), 100);
  const VoiceId engine = mixer_.play(tone("engine", 1.0), 1.0f, 1.0f, true);
  EXPECT_TRUE(mixer_.isPlaying(engine));
  // The loop took a one-shot's place, so the number of voices has not grown.
  EXPECT_EQ(mixer_.playingVoiceCount(), AudioMixer::kMaxVoices);
}

TEST_F(AudioMixerSilent, EmptyOrMissingClipsPlayNothingAndSaySo) {
  EXPECT_EQ(mixer_.play(nullptr), kNoVoice);
  auto empty = std::make_shared<AudioClipData>();
  empty->name = "blank";
  EXPECT_EQ(mixer_.play(empty), kNoVoice);
  mixer_.playOneShot(empty);
  // Refused plays are left out of the totals, unlike those whose voice was dropped from a full
  // mixer.
  EXPECT_EQ(mixer_.totalPlayCount(), 0);
  EXPECT_EQ(mixer_.playingVoiceCount(), 0);
  EXPECT_TRUE(log_.contains("audio: cannot play an empty clip, on 'blank'"));
}

TEST(AudioMixer, WorksBeforeAnythingIsOpened) {
  // No log and no open(): playing and advancing have to work without either.
  AudioMixer m;
  EXPECT_EQ(m.mode(), AudioMixer::Mode::Closed);
  EXPECT_EQ(m.driverName(), "");
  const VoiceId id = m.play(tone("horn", 0.1));
  EXPECT_TRUE(m.isPlaying(id));
  m.advance(0.2);
  EXPECT_FALSE(m.isPlaying(id));
}

}  // namespace
}  // namespace rh
