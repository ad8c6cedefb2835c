// SPDX-License-Identifier: MIT
// The GPU textures of font atlas pages: made when a page is first drawn, uploaded again when the
// font has baked more letters into it, freed with the font.
#pragma once

#include <unordered_map>

#include "engine/render/gl_shared.h"

namespace rh::gfx::detail {

class FontPages {
 public:
  // The fonts drawn this frame (their pages are looked up at submission).
  void beginFrame() { frameFonts_.clear(); }
  void use(const Font& font) { frameFonts_[font.id()] = &font; }
  // The texture of a page of a font used this frame at a size; 0 when there is none.
  GLuint texture(uint64_t fontId, int size, int page);
  void release(const Font& font);
  void shutdown();

 private:
  struct FontPageKey {
  uint64_t fontId;
  int size, page;
  bool operator==(const FontPageKey&) const = default;
};
  struct FontPageKeyHash {
  size_t operator()(const FontPageKey& k) const {
    return std::hash<uint64_t>()(k.fontId * 1000003u + static_cast<uint64_t>(k.size) * 131u + k.page);
  }
};
  struct FontPageTexture {
  GLuint tex = 0;
  uint32_t version = 0;
};

  std::unordered_map<FontPageKey, FontPageTexture, FontPageKeyHash> pages_;
  std::unordered_map<uint64_t, const Font*> frameFonts_;
};

}  // namespace rh::gfx::detail
