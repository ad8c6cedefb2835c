// SPDX-License-Identifier: MIT
// Pictures on the CPU: PNG writing and decoding, and the textures generated in code.
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/render/texture_gen.h"
#include "platform/asset_library.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/world.h"

namespace rh::gfx {
namespace {

Image pattern(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.at(x, y);
      p[0] = static_cast<uint8_t>(x * 40);
      p[1] = static_cast<uint8_t>(y * 50);
      p[2] = static_cast<uint8_t>((x + y) * 20);
      p[3] = static_cast<uint8_t>(255 - x * 10);
    }
  return img;
}

TEST(RenderImage, PngRoundTripsThroughFileAndMemory) {
  Image img = pattern(6, 4);
  std::vector<uint8_t> png = encodePng(img);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  std::optional<Image> back = decodeImage(png.data(), png.size());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 6);
  EXPECT_EQ(back->height, 4);
  EXPECT_EQ(back->rgba, img.rgba);

  std::string path = (std::filesystem::temp_directory_path() / "rh_render_image_test.png").string();
  ASSERT_TRUE(savePng(path, img));
  std::optional<Image> fromFile = loadImage(path);
  ASSERT_TRUE(fromFile.has_value());
  EXPECT_EQ(fromFile->rgba, img.rgba);
  std::filesystem::remove(path);
}

TEST(RenderImage, FailuresAreReportedNotFatal) {
  Log log;
  log.setQuiet(true);
  EXPECT_FALSE(loadImage("/no/such/picture.png", &log).has_value());
  EXPECT_TRUE(log.contains("IMAGE: could not decode picture, on /no/such/picture.png"));
  const uint8_t junk[16] = {1, 2, 3};
  EXPECT_FALSE(decodeImage(junk, sizeof junk, &log).has_value());
  EXPECT_FALSE(decodeImage(nullptr, 0, &log).has_value());
  EXPECT_FALSE(savePng("/tmp/rh_never_written.png", Image{}, &log));
  EXPECT_TRUE(log.contains("IMAGE: nothing to write, on /tmp/rh_never_written.png"));
  EXPECT_FALSE(savePng("/no/such/folder/out.png", pattern(2, 2), &log));
  EXPECT_TRUE(encodePng(Image{}).empty());
}

// Mean colour step between neighbouring columns, and across the seam from the last column to the first.
std::pair<double, double> seamSteps(const Image& img) {
  double inner = 0, seam = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x + 1 < img.width; ++x) inner += std::abs(img.at(x, y)[0] - img.at(x + 1, y)[0]);
    seam += std::abs(img.at(img.width - 1, y)[0] - img.at(0, y)[0]);
  }
  return {inner / (img.height * (img.width - 1)), seam / img.height};
}

TEST(RenderTextureGen, SurfacesTileAndShapesHaveTheirAlpha) {
  for (GeneratedTexture kind : {GeneratedTexture::AsphaltNoise, GeneratedTexture::Grass}) {
    SCOPED_TRACE(std::string(generatedTextureName(kind)));
    Image img = generateTexture(kind, 128);
    ASSERT_EQ(img.width, 128);
    ASSERT_EQ(img.rgba.size(), 128u * 128 * 4);
    auto [inner, seam] = seamSteps(img);
    EXPECT_LT(seam, inner * 2.5 + 2) << "the picture shows a seam where it repeats";
    // A near-white detail map: it multiplies the surface colour rather than replacing it.
    double mean = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) mean += img.rgba[i + 1];
    mean /= 128.0 * 128.0;
    EXPECT_GT(mean, 190);
  }
  Image dot = generateTexture(GeneratedTexture::SoftDot, 64);
  EXPECT_GT(dot.at(32, 32)[3], 240);
  EXPECT_EQ(dot.at(0, 0)[3], 0);
  Image star = generateTexture(GeneratedTexture::Star, 64);
  EXPECT_GT(star.at(32, 4)[3], 128) << "a point straight up";
  EXPECT_LT(star.at(32, 60)[3], 16) << "a notch straight down";
  Image stripe = generateTexture(GeneratedTexture::ArrowStripe, 64);
  int lo = 255, hi = 0;
  for (int y = 0; y < 64; ++y) {
    lo = std::min<int>(lo, stripe.at(32, y)[3]);
    hi = std::max<int>(hi, stripe.at(32, y)[3]);
  }
  EXPECT_GT(hi - lo, 100) << "bands along V to scroll";
  Image white = generateTexture(GeneratedTexture::White, 4);
  for (uint8_t b : white.rgba) EXPECT_EQ(b, 255);
}

TEST(RenderTextureGen, NamesRoundTrip) {
  for (GeneratedTexture k :
       {GeneratedTexture::White, GeneratedTexture::Checker, GeneratedTexture::AsphaltNoise,
        GeneratedTexture::Grass, GeneratedTexture::ArrowStripe, GeneratedTexture::SoftDot,
        GeneratedTexture::Star}) {
    std::string_view n = generatedTextureName(k);
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(generatedTextureFromName(n), k);
  }
  EXPECT_FALSE(generatedTextureFromName("lava").has_value());
}

// Each level of a mip chain: texel values are the rounded mean of the block they cover, and odd
// edges are shared out, never dropped.
TEST(RenderImage, HalfSizeAveragesTheBlockEachTexelCovers) {
  struct Case {
    int w, h;
    std::vector<uint8_t> red;  // the red channel, row by row; the other channels are constant
    int outW, outH;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {2, 2, {0, 10, 20, 31}, 1, 1, {15}},                  // (61 + 2) / 4, rounded
      {4, 2, {0, 0, 100, 100, 0, 0, 100, 100}, 2, 1, {0, 100}},
      {3, 1, {0, 30, 60}, 1, 1, {30}},                      // the odd column is not lost
      {5, 1, {10, 10, 40, 40, 40}, 2, 1, {10, 40}},         // blocks of 2 and 3
      {1, 3, {9, 9, 0}, 1, 1, {6}},
      {1, 1, {77}, 1, 1, {77}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> rgba;
    for (uint8_t r : c.red) rgba.insert(rgba.end(), {r, 7, 200, 255});
    Image half = halfSize(rgba.data(), c.w, c.h);
    ASSERT_EQ(half.width, c.outW) << c.w << "x" << c.h;
    ASSERT_EQ(half.height, c.outH) << c.w << "x" << c.h;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(half.rgba[i * 4], c.expected[i]) << c.w << "x" << c.h << " texel " << i;
      EXPECT_EQ(half.rgba[i * 4 + 1], 7);
      EXPECT_EQ(half.rgba[i * 4 + 3], 255);
    }
  }
}

// A picture file in a world that draws: measured at once, decoded on another thread, let go after
// upload and decoded again when asked; a file whose pixels are broken gives empty pixels, not a crash.
TEST(PictureFiles, PixelsArriveCanBeLetGoAndComeBack) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rh-picture-files";
  std::filesystem::create_directories(dir);
  Image img = pattern(6, 4);
  ASSERT_TRUE(savePng((dir / "pic.png").string(), img));
  std::vector<uint8_t> png = encodePng(img);
  std::ofstream((dir / "broken.png").string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), 40);  // the header and no picture

  WorldOptions o;
  o.contentDir = dir.string();
  o.quietLog = true;
  o.headless = false;
  World w(o);
  std::shared_ptr<Texture> t = w.assets().texture("pic.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width, 6);
  EXPECT_EQ(t->height, 4);
  EXPECT_EQ(t->pixels(), img.rgba);
  t->releasePixels();
  EXPECT_TRUE(t->rgba.empty());
  EXPECT_EQ(t->pixels(), img.rgba);

  std::shared_ptr<Texture> broken = w.assets().texture("broken.png");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->width, 6);
  EXPECT_TRUE(broken->pixels().empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rh::gfx
