// SPDX-License-Identifier: MIT
// CPU pictures through stb_image / stb_image_write (the implementations live in libstb).
#include "engine/render/image.h"

#include <algorithm>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/log.h"

namespace rh::gfx {

namespace {

// Loads, saves and shrinks RGBA8 pictures on the CPU. Both loaders have stb decode to four
// channels and pass the result to fromStb(), which copies the pixels into an Image and frees stb's
// buffer, so the caller must not touch that buffer again. Saving encodes the whole PNG in memory
// first and only then opens the file. Failures come back as an empty result or false, with a log
// line from the functions that take a log.
std::optional<Image> fromStb(unsigned char* pixels, int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return img;
}

}  // namespace

std::optional<Image> loadImage(const std::string& path, Log* log) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count and
  // is not used.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!pixels) {
    if (log) log->error("IMAGE: could not decode picture, on " + path + " (" + stbi_failure_reason() + ")");
    return std::nullopt;
  }
  return fromStb(pixels, w, h);
}

std::optional<Image> decodeImage(const uint8_t* data, size_t size, Log* log) {
  int w = 0, h = 0, n = 0;
  // Null or empty input skips the decoder and takes the same failure path as bad data.
  unsigned char* pixels =
      data && size > 0 ? stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4) : nullptr;
  if (!pixels) {
    if (log) log->error("IMAGE: could not decode picture, on " + std::to_string(size) + " bytes in memory");
    return std::nullopt;
  }
  return fromStb(pixels, w, h);
}

bool savePng(const std::string& path, const Image& image, Log* log) {
  // The encoder reads width * height * 4 bytes, so a shorter pixel buffer is refused here.
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    if (log) log->error("IMAGE: nothing to write, on " + path);
    return false;
  }
  // Encoded in memory and written here rather than by stb's own writer, which does not check its
  // writes: a full disk must not leave a cut-off picture behind a success.
  const std::vector<uint8_t> png = encodePng(image);
  if (png.empty()) {
    if (log) log->error("IMAGE: could not encode PNG, on " + path);
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (log) log->error("IMAGE: could not open for writing, on " + path + " (" + std::strerror(errno) + ")");
    return false;
  }
  // fwrite may only fill the stdio buffer; the flush brings a full disk to light while the result
  // can still be reported.
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
  // Saved at once because fclose below may change errno. The close runs even after a failed write,
  // so the file handle is not leaked.
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    if (log) log->error("IMAGE: could not write PNG, on " + path + " (" + std::strerror(written ? errno : writeErrno) + ")");
    return false;
  }
  return true;
}

std::vector<uint8_t> encodePng(const Image& image) {
  std::vector<uint8_t> out;
  if (image.empty()) return out;
  // A lambda without captures can serve as stb's C callback; the output vector travels through
  // ctx. Appending works whether the data comes in one piece or several.
  auto sink = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    const auto* bytes = static_cast<const uint8_t*>(data);
    v->insert(v->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
    out.clear();
  return out;
}

// Box filter to half size, rounding down but never below 1, which matches GL's mip level sizes: 5
// x 3 becomes 2 x 1. Bad input gives an empty image.
Image halfSize(const uint8_t* rgba, int w, int h) {
  Image out;
  if (w <= 0 || h <= 0 || !rgba) return out;
  out.width = std::max(1, w / 2);
  out.height = std::max(1, h / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  uint8_t* d = out.rgba.data();
  if (w % 2 == 0 && h % 2 == 0) {  // the common case: each texel covers a 2 x 2 block
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < out.height; ++y) {
      const uint8_t* a = rgba + row * 2 * y;
      const uint8_t* b = a + row;
      // Adding 2 before dividing by 4 rounds to nearest: 1, 2, 2, 2 sum to 7, and 9 / 4 gives 2.
      for (int x = 0; x < out.width; ++x, a += 8, b += 8)
        for (int c = 0; c < 4; ++c) *d++ = static_cast<uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
    }
    return out;
  }
  for (int y = 0; y < out.height; ++y) {
    // With an odd side the blocks differ in size but still cover each source row once: 5 rows into
    // 2 gives rows 0 to 1, then 2 to 4. Columns work the same way.
    const int y0 = y * h / out.height, y1 = std::max(y0 + 1, (y + 1) * h / out.height);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = x * w / out.width, x1 = std::max(x0 + 1, (x + 1) * w / out.width);
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* p = rgba + (static_cast<size_t>(sy) * w + x0) * 4;
        for (int sx = x0; sx < x1; ++sx, p += 4)
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
      }
      const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      // Half the pixel count is added to round to nearest: a sum of 9 over 6 pixels gives (9 + 3)
      // / 6 = 2.
      for (int c = 0; c < 4; ++c) *d++ = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace rh::gfx
