// SPDX-License-Identifier: MIT
// The mixer on real SDL audio drivers: the dummy driver opens, a machine with no sound card falls back to
// it, and the disk driver's recording of a horn holds the horn. These wait on SDL's audio thread, briefly
// and with a deadline; nothing here steps game time.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "platform/log.h"

namespace rh {
namespace {

// Sets (or, with nullopt, unsets) an environment variable for one test and puts it back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Polls until done() or the deadline; the audio thread runs on its own clock.
bool waitFor(const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    SDL_Delay(1);
  }
  return true;
}

class AudioDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_WasInit(SDL_INIT_AUDIO))
      GTEST_SKIP() << "SDL audio is already running in this process, so the driver cannot be chosen here";
    log_.setQuiet(true);
  }
  Log log_;
};

TEST_F(AudioDevice, OpensUnderTheDummyDriverAndTheCallbackMovesVoices) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioMixer mixer(&log_);
  ASSERT_TRUE(mixer.open());
  EXPECT_EQ(mixer.mode(), AudioMixer::Mode::Device);
  EXPECT_EQ(mixer.driverName(), "dummy");
  EXPECT_FALSE(log_.contains("no audio device"));
  EXPECT_TRUE(mixer.open()) << "opening again is harmless";

  const auto clip = synthClip("engine");
  ASSERT_TRUE(clip);
  const VoiceId id = mixer.play(std::make_shared<AudioClipData>(*clip), 0.5f, 1.0f, true);
  EXPECT_TRUE(waitFor([&] { return mixer.playbackTime(id).value_or(0.0) > 0.0; }, 2.0))
      << "the device callback never mixed";
  mixer.advance(100.0);  // the device drives voices; the engine's frame step must not move them too
  EXPECT_TRUE(mixer.isPlaying(id));

  mixer.close();
  EXPECT_EQ(mixer.mode(), AudioMixer::Mode::Closed);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closing ends the audio subsystem it started";
  EXPECT_TRUE(mixer.isPlaying(id)) << "voices survive a close";
}

TEST_F(AudioDevice, FallsBackToTheDummyDriverWhenThereIsNoSoundCard) {
  struct Case {
    const char* what;
    const char* driver;
    const char* device;
  };
  // ALSA starts but its device cannot open (the usual no-card machine); a driver that does not exist at all.
  const Case cases[] = {{"device that cannot open", "alsa", "roadhaul-no-such-device"},
                        {"driver that does not exist", "roadhaul-no-such-driver", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    ScopedEnv device("AUDIODEV", c.device ? std::optional<std::string>(c.device) : std::nullopt);
    log_.clear();
    AudioMixer mixer(&log_);
    ASSERT_TRUE(mixer.open());
    EXPECT_EQ(mixer.mode(), AudioMixer::Mode::Device);
    EXPECT_EQ(mixer.driverName(), "dummy");
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log_.lines()[0].text.rfind("audio: no audio device (", 0), 0u) << log_.lines()[0].text;
    EXPECT_NE(log_.lines()[0].text.find("); playing silently"), std::string::npos);
    mixer.close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }
}

TEST_F(AudioDevice, DiskRecordingOfAHornIsNotSilent) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("rh_audio_disk_" + std::to_string(::getpid()) + ".raw"))
          .string();
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", path);
  ScopedEnv delay("SDL_DISKAUDIODELAY", "1");  // write ahead of real time so the test stays short
  AudioMixer mixer(&log_);
  mixer.open();
  if (mixer.driverName() != "disk") {
    mixer.close();
    GTEST_SKIP() << "SDL's disk audio driver is not available here (got '" << mixer.driverName() << "')";
  }
  const auto horn = synthClip("horn");
  ASSERT_TRUE(horn);
  const VoiceId id = mixer.play(std::make_shared<AudioClipData>(*horn), 1.0f);
  ASSERT_TRUE(waitFor([&] { return !mixer.isPlaying(id); }, 10.0))
      << "the disk driver never played the horn out";
  mixer.close();

  // The disk driver writes the device's own format: float stereo at 44100 Hz, as the mixer asked.
  std::vector<char> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(path);
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));

  ASSERT_GE(samples.size(), static_cast<size_t>(horn->frames()) * 2)
      << "the recording is shorter than the horn";
  double sum = 0, peak = 0;
  for (float v : samples) {
    ASSERT_TRUE(std::isfinite(v));
    sum += static_cast<double>(v) * v;
    peak = std::max(peak, static_cast<double>(std::fabs(v)));
  }
  const double level = std::sqrt(sum / static_cast<double>(horn->frames() * 2));  // over the horn's length
  EXPECT_GT(level, 0.2);
  EXPECT_GT(peak, 0.5);
  EXPECT_LE(peak, 1.0);
}

}  // namespace
}  // namespace rh
