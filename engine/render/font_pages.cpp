// SPDX-License-Identifier: MIT
#include "engine/render/font_pages.h"

#include <vector>

namespace rh::gfx::detail {

GLuint FontPages::texture(uint64_t fontId, int size, int page) {
  FontPageKey key{fontId, size, page};
  auto fit = frameFonts_.find(fontId);
  if (fit == frameFonts_.end()) return 0;
  const std::vector<FontAtlasPage>& pages = fit->second->atlasPages(size);
  if (page < 0 || static_cast<size_t>(page) >= pages.size()) return 0;
  const FontAtlasPage& atlas = pages[page];
  if (atlas.width <= 0 || atlas.height <= 0) return 0;
  FontPageTexture& gpu = pages_[key];
  if (gpu.version != atlas.version) {
    const std::vector<uint8_t>& alpha = fit->second->pagePixels(size, page);
    if (alpha.size() < static_cast<size_t>(atlas.width) * atlas.height) return 0;
    if (!gpu.tex) gl().glGenTextures(1, &gpu.tex);
    gl().glBindTexture(GL_TEXTURE_2D, gpu.tex);
    // Luminance and alpha texels, white with the coverage in alpha, so text and pictures share one
    // shader and batch together (half the memory of white RGBA texels). Not one red byte swizzled
    // to alpha: WebGL 2 has no texture swizzle.
    std::vector<uint8_t> texels(static_cast<size_t>(atlas.width) * atlas.height * 2, 255);
    for (size_t i = 0, n = static_cast<size_t>(atlas.width) * atlas.height; i < n; ++i) texels[i * 2 + 1] = alpha[i];
    gl().glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, atlas.width, atlas.height, 0, GL_LUMINANCE_ALPHA,
                      GL_UNSIGNED_BYTE, texels.data());
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gpu.version = atlas.version;
    // The card has it now; the page is drawn again if a glyph is added or another renderer asks.
    fit->second->releasePagePixels(size, page);
  }
  return gpu.tex;
}

void FontPages::release(const Font& font) {
  for (auto it = pages_.begin(); it != pages_.end();) {
    if (it->first.fontId == font.id()) {
      gl().glDeleteTextures(1, &it->second.tex);
      it = pages_.erase(it);
    } else {
      ++it;
    }
  }
  frameFonts_.erase(font.id());
}

void FontPages::shutdown() {
  for (auto& [k, p] : pages_) gl().glDeleteTextures(1, &p.tex);
  pages_.clear();
  frameFonts_.clear();
}

}  // namespace rh::gfx::detail
