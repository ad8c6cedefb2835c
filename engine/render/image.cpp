// CPU pictures through stb_image / stb_image_write (the implementations live in libstb).
#include "engine/render/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "platform/log.h"

namespace rh::gfx {

namespace {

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
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!pixels) {
    if (log) log->error("IMAGE: could not decode picture, on " + path + " (" + stbi_failure_reason() + ")");
    return std::nullopt;
  }
  return fromStb(pixels, w, h);
}

std::optional<Image> decodeImage(const uint8_t* data, size_t size, Log* log) {
  int w = 0, h = 0, n = 0;
  unsigned char* pixels =
      data && size > 0 ? stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4) : nullptr;
  if (!pixels) {
    if (log) log->error("IMAGE: could not decode picture, on " + std::to_string(size) + " bytes in memory");
    return std::nullopt;
  }
  return fromStb(pixels, w, h);
}

bool savePng(const std::string& path, const Image& image, Log* log) {
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    if (log) log->error("IMAGE: nothing to write, on " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (log) log->error("IMAGE: could not write PNG, on " + path);
    return false;
  }
  return true;
}

std::vector<uint8_t> encodePng(const Image& image) {
  std::vector<uint8_t> out;
  if (image.empty()) return out;
  auto sink = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    const auto* bytes = static_cast<const uint8_t*>(data);
    v->insert(v->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
    out.clear();
  return out;
}

}  // namespace rh::gfx
