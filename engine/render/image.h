// SPDX-License-Identifier: MIT
// CPU pictures: RGBA8 images decoded from PNG/JPG files or memory (stb_image) and written as PNG
// (stb_image_write). Needs no GL, so tests, tools and the headless build can use it.
#pragma once

#include "platform/log.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rh::gfx {

using ::rh::Log;

// Rows top to bottom, 4 bytes (R, G, B, A) a pixel, no padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // Pointer to the pixel at (x, y); the caller keeps x, y inside the image.
  uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Decodes a PNG/JPG/BMP/TGA file into RGBA8. Logs "IMAGE: ..." and returns nothing on failure.
std::optional<Image> loadImage(const std::string& path, Log* log = nullptr);
// Same from bytes in memory.
std::optional<Image> decodeImage(const uint8_t* data, size_t size, Log* log = nullptr);

// The next smaller level of a mip chain of a w x h picture: half the size in each direction (at
// least 1), each texel the rounded average of the texels it covers, so an odd edge's last row or
// column is shared out rather than dropped.
Image halfSize(const uint8_t* rgba, int w, int h);

// Writes the image as a PNG file. False (and a log line) if the image is empty or the file fails.
bool savePng(const std::string& path, const Image& image, Log* log = nullptr);
// Encodes the image as PNG bytes (empty on failure).
std::vector<uint8_t> encodePng(const Image& image);

}  // namespace rh::gfx
