// SPDX-License-Identifier: MIT
#include "engine/render/ui_batch.h"
#include "engine/render/program_cache.h"

#include <algorithm>
#include <cmath>

namespace rh::gfx::detail {

namespace {

// Maps top-left pixels to clip space: on a 1920 by 1080 screen (0,0) becomes (-1,1) and
// (1920,1080) becomes (1,-1).
constexpr const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;  // pixels from the shape's centre
in vec4 vShape;  // half width, half height, corner radius, edge softness
#ifdef TEXTURED
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 c = vColor * texture(uTex, vUv);
#else
  vec4 c = vColor;  // plain shapes: no lookup of the white texture
#endif
#ifdef SHAPED
  // Rounded corners and soft edges; a plain rectangle takes the program without this.
  vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
  float s = max(vShape.w, 1.0);
  c.a *= 1.0 - smoothstep(-0.5 * s, 0.5 * s, d);
#endif
  fragColor = c;
}
)";

// The triangles of the part of rectangle `r` where the picture drawn over it has anything to show:
// the rectangle with the clear triangles at its corners cut off (see Coverage), less a margin for
// the filtering's blur, so what is cut was clear on the screen too.
std::vector<Vec2> coveredPolygon(const Rect& r, const GpuTexture& tex) {
  const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
  // Texels a screen pixel spans (a smaller mip level blurs as far), plus the linear filter's own.
  const float span = std::max({w / r.w, h / r.h, 1.0f});
  const float margin = 2.0f * span + 1.0f;
  // Corners in texels, then each cut: keep x + y >= k measured inwards from that corner.
  std::vector<Vec2> poly{{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int corner = 0; corner < 4; ++corner) {
    const float k = tex.coverage.cut[corner] - margin;
    if (k <= 0) continue;
    auto inward = [&](Vec2 p) {
      float x = corner == 0 || corner == 3 ? p.x : w - p.x;
      float y = corner == 0 || corner == 1 ? p.y : h - p.y;
      return x + y - k;
    };
    std::vector<Vec2> kept;
    for (size_t i = 0; i < poly.size(); ++i) {
      Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
      float da = inward(a), db = inward(b);
      if (da >= 0) kept.push_back(a);
      if ((da >= 0) != (db >= 0)) kept.push_back(a + (b - a) * (da / (da - db)));
    }
    poly = std::move(kept);
    if (poly.size() < 3) return {};
  }
  std::vector<Vec2> tris;
  for (size_t i = 1; i + 1 < poly.size(); ++i)
    for (Vec2 p : {poly[0], poly[i], poly[i + 1]}) tris.push_back({r.x + p.x / w * r.w, r.y + p.y / h * r.h});
  return tris;
}

}  // namespace

bool UiBatch::init(ProgramCache& programs) {
  static const char* const kNames[2][2] = {{"ui-plain", "ui-plain-shaped"}, {"ui", "ui-shaped"}};
  for (int textured = 0; textured < 2; ++textured)
    for (int shaped = 0; shaped < 2; ++shaped) {
      std::string fs = kUiFs;
      if (textured) fs = withDefine(fs.c_str(), "TEXTURED");
      if (shaped) fs = withDefine(fs.c_str(), "SHAPED");
      GLuint p = programs.link(kUiVs, fs.c_str(), kNames[textured][shaped]);
      if (!p) return false;
      programs_[textured][shaped] = p;
      screenLocs_[textured][shaped] = gl().glGetUniformLocation(p, "uScreen");
      texLocs_[textured][shaped] = gl().glGetUniformLocation(p, "uTex");
    }
  gl().glGenVertexArrays(1, &vao_);
  gl().glGenBuffers(1, &vbo_);
  gl().glBindVertexArray(vao_);
  gl().glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  attrib(0, 2, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, x));
  attrib(1, 2, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, u));
  attrib(2, 4, GL_UNSIGNED_BYTE, sizeof(UiVertex), offsetof(UiVertex, color));
  attrib(3, 2, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, lx));
  attrib(4, 4, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, shape));
  gl().glBindVertexArray(0);
  return true;
}

void UiBatch::shutdown() {
  for (auto& row : programs_)
    for (GLuint& p : row) {
      if (p) gl().glDeleteProgram(p);
      p = 0;
    }
  if (vao_) gl().glDeleteVertexArrays(1, &vao_);
  if (vbo_) gl().glDeleteBuffers(1, &vbo_);
  vao_ = vbo_ = 0;
}

// Clearing the stacks too means a clip or shadow group left open last frame can't affect this one.
void UiBatch::beginFrame() {
  uiVerts.clear();
  uiCmds.clear();
  clipRects.clear();
  clipStack.clear();
  shadowStack.clear();
}

void UiBatch::pushClip(const Rect& rect) {
  Rect r = rect;
  // The top of the stack is already cut by everything below it, so one intersection is enough.
  if (!clipStack.empty()) r = clipRects[clipStack.back()].intersect(r);
  clipRects.push_back(r);
  // The stack holds indices into clipRects. popClip drops only the index, because recorded
  // commands still refer to the rectangle until render.
  clipStack.push_back(static_cast<int>(clipRects.size()) - 1);
}

void UiBatch::popClip() {
  // A pop without a matching push is ignored.
  if (!clipStack.empty()) clipStack.pop_back();
}

void UiBatch::addCmd(const UiTexture& tex, uint32_t first, uint32_t count, uint8_t look) {
  appendCmd({tex, clipStack.empty() ? -1 : clipStack.back(), first, count, look});
}

// Adds a command, merging it into the last one when they share texture and clip and follow on.
// Never merges into a command from before an open shadow group: the group must own its commands.
void UiBatch::appendCmd(const UiCmd& c) {
  size_t barrier = shadowStack.empty() ? 0 : shadowStack.back().firstCmd;
  if (uiCmds.size() > barrier) {
    UiCmd& last = uiCmds.back();
    if (last.tex == c.tex && last.clip == c.clip && last.look == c.look && last.first + last.count == c.first) {
      last.count += c.count;
      return;
    }
  }
  uiCmds.push_back(c);
}

void UiBatch::pushVertex(float x, float y, float u, float v, Color c, Vec2 local, const float shape[4]) {
  UiVertex vx{x, y, u, v, {}, local.x, local.y, {shape[0], shape[1], shape[2], shape[3]}};
  packColor(vx.color, c);
  uiVerts.push_back(vx);
}

// A filled rectangle as triangles: the whole rect, a horizontal/vertical part of it, or a radial sweep.
void UiBatch::emitRect(const Rect& r, const RectStyle& st, const GpuTexture* tex) {
  if (r.w <= 0 || r.h <= 0 || st.color.a <= 0) return;
  float amount = st.fill.method == FillMethod::None ? 1.0f : std::clamp(st.fill.amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  bool shaped = st.cornerRadius > 0 || st.softness > 0;
  // Shaped rects grow by the antialiasing / blur fringe; the shader cuts the shape back out.
  float grow = shaped ? std::max(st.softness * 0.5f, 1.0f) : 0.0f;
  Rect g{r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow};
  Vec2 c = r.center();
  float radius = std::min(st.cornerRadius, std::min(r.w, r.h) * 0.5f);
  float shape[4] = {r.w * 0.5f, r.h * 0.5f, shaped ? std::max(radius, 0.0f) : 0.0f,
                    shaped ? st.softness : 0.0f};
  if (shaped && shape[2] <= 0 && shape[3] <= 0) shape[3] = 1e-3f;  // keeps the shape test on
  // UVs follow the grown rect so the texture stays put under the shape.
  Rect uv = st.uv;
  auto uvAt = [&](float x, float y) {
    float fx = (x - r.x) / r.w, fy = (y - r.y) / r.h;
    return Vec2{uv.x + fx * uv.w, uv.y + fy * uv.h};
  };
  uint32_t first = static_cast<uint32_t>(uiVerts.size());
  auto point = [&](float x, float y) {
    Vec2 t = uvAt(x, y);
    pushVertex(x, y, t.x, t.y, st.color, {x - c.x, y - c.y}, shape);
  };
  auto quad = [&](const Rect& q) {
    point(q.x, q.y);
    point(q.x, q.bottom());
    point(q.right(), q.y);
    point(q.right(), q.y);
    point(q.x, q.bottom());
    point(q.right(), q.bottom());
  };
  Rect q = g;
  if (amount < 1.0f && st.fill.method == FillMethod::Horizontal) {
    q.w = g.w * amount;
    if (st.fill.origin == FillOrigin::Right) q.x = g.right() - q.w;
    quad(q);
  } else if (amount < 1.0f && st.fill.method == FillMethod::Vertical) {
    q.h = g.h * amount;
    if (st.fill.origin != FillOrigin::Top) q.y = g.bottom() - q.h;
    quad(q);
  } else if (amount < 1.0f && st.fill.method == FillMethod::Radial360) {
    // Sweep in the rect's own -1..1 square (so a wide bar fills by its corners like a square one).
    float start = st.fill.origin == FillOrigin::Bottom ? 90.0f
                  : st.fill.origin == FillOrigin::Left ? 180.0f
                  : st.fill.origin == FillOrigin::Top  ? 270.0f
                                                       : 0.0f;
    float dir = st.fill.clockwise ? 1.0f : -1.0f;  // screen y points down, so +angle turns clockwise
    float sweep = amount * 360.0f;
    auto edge = [&](float deg) {
      float a = deg * kDegToRad, cx = std::cos(a), cy = std::sin(a);
      float m = std::max(std::fabs(cx), std::fabs(cy));
      return Vec2{g.x + (0.5f + 0.5f * cx / m) * g.w, g.y + (0.5f + 0.5f * cy / m) * g.h};
    };
    std::vector<Vec2> rim{edge(start)};
    // Corners (at 45 + 90k degrees) passed on the way.
    for (float t = 0; t < sweep;) {
      float deg = start + dir * t;
      float next = dir > 0 ? std::floor((deg - 45.0f) / 90.0f + 1.0f) * 90.0f + 45.0f
                           : std::ceil((deg - 45.0f) / 90.0f - 1.0f) * 90.0f + 45.0f;
      float step = std::fabs(next - deg);
      if (step < 1e-4f) step = 90.0f;
      if (t + step >= sweep) break;
      t += step;
      rim.push_back(edge(start + dir * t));
    }
    rim.push_back(edge(start + dir * sweep));
    Vec2 ctr = g.center();
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
      point(ctr.x, ctr.y);
      point(rim[i].x, rim[i].y);
      point(rim[i + 1].x, rim[i + 1].y);
    }
  } else if (tex && !shaped && st.uv.x == 0 && st.uv.y == 0 && st.uv.w == 1 && st.uv.h == 1) {
    // The whole picture: drawn as the polygon its pixels fit in (an octagon for a round one).
    for (const Vec2& p : coveredPolygon(r, *tex)) point(p.x, p.y);
  } else {
    quad(q);
  }
  uint32_t count = static_cast<uint32_t>(uiVerts.size()) - first;
  // Blended unless every pixel it draws is opaque: a plain colour or an opaque picture, at full alpha.
  const bool opaque = !shaped && toByte(st.color.a) == 255 && (!st.texture.valid() || (tex && tex->coverage.opaque));
  if (count) addCmd({st.texture.id, 0, 0, 0}, first, count, static_cast<uint8_t>((shaped ? kShaped : 0) | (opaque ? 0 : kBlended)));
}

void UiBatch::emitText(const Font& font, const TextLayout& layout, Color color, FontPages& fonts) {
  if (!font.valid() || color.a <= 0) return;
  fonts.use(font);
  const float shape[4] = {0, 0, 0, 0};
  for (const GlyphQuad& q : layout.quads) {
    uint32_t first = static_cast<uint32_t>(uiVerts.size());
    const Rect& r = q.rect;
    const Rect& t = q.uv;
    pushVertex(r.x, r.y, t.x, t.y, color, {}, shape);
    pushVertex(r.x, r.bottom(), t.x, t.bottom(), color, {}, shape);
    pushVertex(r.right(), r.y, t.right(), t.y, color, {}, shape);
    pushVertex(r.right(), r.y, t.right(), t.y, color, {}, shape);
    pushVertex(r.x, r.bottom(), t.x, t.bottom(), color, {}, shape);
    pushVertex(r.right(), r.bottom(), t.right(), t.bottom(), color, {}, shape);
    addCmd({0, font.id(), layout.size, q.page}, first, 6, kBlended);
  }
}

bool UiBatch::endShadowed() {
  if (shadowStack.empty()) return false;
  ShadowGroup g = shadowStack.back();
  shadowStack.pop_back();
  if (g.firstCmd >= uiCmds.size()) return true;
  // The group's commands and vertices are the tail of the lists: put a darkened, moved copy before them.
  std::vector<UiCmd> cmds(uiCmds.begin() + static_cast<long>(g.firstCmd), uiCmds.end());
  uint32_t firstVert = cmds.front().first;
  std::vector<UiVertex> verts(uiVerts.begin() + firstVert, uiVerts.end());
  uiCmds.resize(g.firstCmd);
  uiVerts.resize(firstVert);
  for (int copy = 0; copy < 2; ++copy) {
    uint32_t base = static_cast<uint32_t>(uiVerts.size());
    for (UiVertex v : verts) {
      if (copy == 0) {
        v.x += g.offset.x;
        v.y += g.offset.y;
        float a = static_cast<float>(v.color[3]) / 255.0f * g.color.a;
        packColor(v.color, {g.color.r, g.color.g, g.color.b, a});
      }
      uiVerts.push_back(v);
    }
    for (UiCmd c : cmds) {
      c.first = c.first - firstVert + base;
      if (copy == 0) c.look |= kBlended;  // the shadow is see-through
      appendCmd(c);  // each keeps its own clip; an enclosing group still owns what it holds
    }
  }
  return true;
}

void UiBatch::render(int screenW, int screenH, GpuResources& res, FontPages& fonts, FrameStats& stats) {
  if (uiCmds.empty()) return;
  gl().glViewport(0, 0, screenW, screenH);
  gl().glDisable(GL_DEPTH_TEST);
  gl().glDepthMask(GL_FALSE);
  gl().glDisable(GL_CULL_FACE);
  for (int textured = 0; textured < 2; ++textured)
    for (int shaped = 0; shaped < 2; ++shaped) {
      gl().glUseProgram(programs_[textured][shaped]);
      gl().glUniform2f(screenLocs_[textured][shaped], static_cast<float>(screenW), static_cast<float>(screenH));
      if (textured) gl().glUniform1i(texLocs_[textured][shaped], 0);
    }
  GLuint boundProgram = programs_[1][1];
  int blended = -1;
  gl().glActiveTexture(GL_TEXTURE0);
  gl().glBindVertexArray(vao_);
  gl().glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  {
    DriverTime t(stats);
    gl().glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts.size() * sizeof(UiVertex)), uiVerts.data(),
                 GL_STREAM_DRAW);
  }
  GLuint wt = res.whiteTex();
  int clip = -2;
  for (const UiCmd& c : uiCmds) {
    GLuint tex = c.tex.fontId ? fonts.texture(c.tex.fontId, c.tex.size, c.tex.page) : res.glTextureOr(TextureHandle{c.tex.handle}, wt);
    if (!tex) continue;
    if (c.clip != clip) {
      clip = c.clip;
      if (clip < 0) {
        gl().glDisable(GL_SCISSOR_TEST);
      } else {
        const Rect& r = clipRects[clip];
        gl().glEnable(GL_SCISSOR_TEST);
        int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
        int x1 = static_cast<int>(std::ceil(r.right())), y1 = static_cast<int>(std::ceil(r.bottom()));
        gl().glScissor(x0, screenH - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
      }
    }
    if (GLuint want = programs_[tex == wt ? 0 : 1][c.look & kShaped ? 1 : 0]; want != boundProgram) {
      gl().glUseProgram(want);
      boundProgram = want;
    }
    if (int want = c.look & kBlended ? 1 : 0; want != blended) {
      useBlend(want ? Blend::Alpha : Blend::Off);
      blended = want;
    }
    if (tex != wt) gl().glBindTexture(GL_TEXTURE_2D, tex);
    DriverTime t(stats);
    gl().glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first), static_cast<GLsizei>(c.count));
    stats.drawCalls++;
    stats.uiBatches++;
    stats.triangles += static_cast<int>(c.count / 3);
  }
  gl().glDisable(GL_SCISSOR_TEST);
  gl().glBindVertexArray(0);
  useBlend(Blend::Off);
  gl().glDepthMask(GL_TRUE);
}

}  // namespace rh::gfx::detail
