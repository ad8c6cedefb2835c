// SPDX-License-Identifier: MIT
// The 2D pass: rectangles (plain, textured, rounded, soft, filled) and text recorded in call order
// into one vertex list, merged into as few draws as texture and clip allow, with drop-shadow groups
// and nested clips; drawn over every camera.
#pragma once

#include <vector>

#include "engine/render/font_pages.h"
#include "engine/render/gpu_resources.h"

namespace rh::gfx::detail {

class UiBatch {
 public:
  bool init(ProgramCache& programs);
  void shutdown();
  void beginFrame();

  // `tex` is the style's texture when it has one, for what its picture covers.
  void emitRect(const Rect& r, const RectStyle& st, const GpuTexture* tex = nullptr);
  void emitText(const Font& font, const TextLayout& layout, Color color, FontPages& fonts);
  void beginShadowed(Vec2 offset, Color color) { shadowStack.push_back({offset, color, uiCmds.size()}); }
  // False when no group is open.
  bool endShadowed();
  bool inShadowGroup() const { return !shadowStack.empty(); }
  void pushClip(const Rect& rect);
  void popClip();

  void render(int screenW, int screenH, GpuResources& res, FontPages& fonts, FrameStats& stats);

 private:
  struct UiVertex {
    float x, y, u, v;
    uint8_t color[4];
    float lx, ly;
    float shape[4];
  };

  // What a 2D batch samples: a texture handle, or a page of a font's atlas at a size.
  struct UiTexture {
    uint32_t handle = 0;
    uint64_t fontId = 0;
    int size = 0;
    int page = 0;
    bool operator==(const UiTexture&) const = default;
  };

  // How a command's pixels are shaded: the rounded-shape test only for shapes that have one, and
  // blending only where something shows through.
  enum Look : uint8_t { kShaped = 1, kBlended = 2 };

  struct UiCmd {
    UiTexture tex;
    int clip = -1;
    uint32_t first = 0, count = 0;  // vertices
    uint8_t look = kBlended;
  };

  struct ShadowGroup {
    Vec2 offset;
    Color color;
    size_t firstCmd;
  };

  void addCmd(const UiTexture& tex, uint32_t first, uint32_t count, uint8_t look);
  void appendCmd(const UiCmd& c);
  void pushVertex(float x, float y, float u, float v, Color c, Vec2 local, const float shape[4]);

  // By look: [textured][shaped].
  GLuint programs_[2][2] = {};
  GLint screenLocs_[2][2] = {}, texLocs_[2][2] = {};
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<UiVertex> uiVerts;
  std::vector<UiCmd> uiCmds;
  std::vector<Rect> clipRects;  // every clip used this frame (commands point here)
  std::vector<int> clipStack;
  std::vector<ShadowGroup> shadowStack;
};

}  // namespace rh::gfx::detail
