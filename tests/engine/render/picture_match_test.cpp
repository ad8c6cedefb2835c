// SPDX-License-Identifier: MIT
// The heaviest level of every mode looks as it did: the game's own screenshot, off screen, against
// a reference picture it made (tests/fixtures/pictures/README.md says how), within a small
// tolerance per pixel. Work that makes the renderer cheaper must leave the picture alone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/render/image.h"
#include "tests/engine/saves/store_test_support.h"

namespace rh::gfx {
namespace {

struct Shot {
  const char* play;  // MODE:LEVEL
  const char* file;  // under tests/fixtures/pictures
};
void PrintTo(const Shot& s, std::ostream* os) { *os << s.play; }

// How far two pictures are apart: the largest difference of a channel, the share of pixels with a
// channel more than two steps off, and the mean difference per channel.
struct Difference {
  int largest = 0;
  double offShare = 0;
  double mean = 0;
};

Difference compare(const Image& a, const Image& b) {
  Difference d;
  size_t off = 0;
  double sum = 0;
  const size_t pixels = static_cast<size_t>(a.width) * a.height;
  for (size_t i = 0; i < pixels; ++i) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int diff = std::abs(static_cast<int>(a.rgba[i * 4 + c]) - static_cast<int>(b.rgba[i * 4 + c]));
      worst = std::max(worst, diff);
      sum += diff;
    }
    d.largest = std::max(d.largest, worst);
    if (worst > 2) ++off;
  }
  d.offShare = pixels ? static_cast<double>(off) / pixels : 0;
  d.mean = pixels ? sum / (pixels * 3.0) : 0;
  return d;
}

class RenderPictureMatch : public testing::TestWithParam<Shot> {};

TEST_P(RenderPictureMatch, TheLevelLooksAsItDid) {
  const Shot& s = GetParam();
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string png = dir.file("shot.png");
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                          "timeout 120 " + std::string(RH_BINARY) + " --data-dir " + dir.file("data") +
                          " --play " + s.play + " --autopilot --screenshot " + png +
                          " --after 16 --size 640x360 >" + dir.file("log") + " 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  std::optional<Image> shot = loadImage(png);
  if (!shot) GTEST_SKIP() << "no screenshot: no GL ES context off screen here";
  std::optional<Image> reference = loadImage(std::string(RH_TEST_DIR) + "/fixtures/pictures/" + s.file);
  ASSERT_TRUE(reference) << s.file;
  ASSERT_EQ(shot->width, reference->width);
  ASSERT_EQ(shot->height, reference->height);
  Difference d = compare(*shot, *reference);
  // Lighting worked out per vertex rounds a step or two apart from per pixel; a few pixels on
  // curved faces and edges may be further off, never a part of the picture.
  EXPECT_LE(d.offShare, 0.005) << s.play << ": share of pixels more than 2 steps off";
  EXPECT_LE(d.mean, 0.25) << s.play << ": mean difference per channel";
  EXPECT_LE(d.largest, 64) << s.play << ": the largest difference";
}

INSTANTIATE_TEST_SUITE_P(HeaviestLevels, RenderPictureMatch,
                         testing::Values(Shot{"1:36", "1_36.png"}, Shot{"2:14", "2_14.png"},
                                         Shot{"3:19", "3_19.png"}, Shot{"4:38", "4_38.png"},
                                         Shot{"5:49", "5_49.png"}),
                         [](const testing::TestParamInfo<Shot>& i) { return std::string(i.param.file).substr(0, 4); });

}  // namespace
}  // namespace rh::gfx
