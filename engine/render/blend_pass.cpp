// SPDX-License-Identifier: MIT
#include "engine/render/blend_pass.h"
#include "engine/render/program_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rh::gfx::detail {

namespace {

// Blob shadows and particles share one shader: textured or procedural blob, vertex colour, fog fade.
constexpr const char* kBlendVs = "#version 300 es\n" RH_FRAME_BLOCK R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShape;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec2 vShape;
void main() {
  vWorld = aPos;
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The blob branch works from a signed distance alone and ignores the texture. Fog lowers its
// alpha, so a distant shadow disappears, while the other branch mixes the colour towards the fog
// and keeps alpha.
constexpr const char* kBlendFs = "#version 300 es\nprecision highp float;\n" RH_FRAME_BLOCK R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec2 vShape;
uniform sampler2D uTex;
uniform int uBlob;       // 1: a soft blob; uv and shape (the footprint's half size) in fringe widths
out vec4 fragColor;
void main() {
  float f = clamp((length(vWorld - uCamPos.xyz) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
  if (uBlob == 1) {
    // Distance outside the footprint (a rounded rectangle), in fringe widths: dark inside, gone at 1.
    float r = min(vShape.x, vShape.y) * 0.6;
    vec2 q = abs(vUv) - vShape + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float a = vColor.a * (1.0 - smoothstep(-0.15, 1.0, d)) * (1.0 - f);
    fragColor = vec4(vColor.rgb, a);
  } else {
    vec4 c = vColor * texture(uTex, vUv);
    fragColor = vec4(mix(c.rgb, uFogColor.rgb, f), c.a);
  }
}
)";

}  // namespace

// Returns false before creating any buffer when the program does not link. The vertex array keeps
// the attribute layout and the index buffer binding, so later draws only bind vao_ and refill the
// buffers.
bool BlendPass::init(ProgramCache& programs) {
  program_ = programs.link(kBlendVs, kBlendFs, "blend");
  if (!program_) return false;
  texLoc_ = gl().glGetUniformLocation(program_, "uTex");
  blobLoc_ = gl().glGetUniformLocation(program_, "uBlob");
  GLuint block = gl().glGetUniformBlockIndex(program_, "Frame");
  // GLSL ES 3.00 cannot name a block's binding point in the shader, so it is set here; a block
  // that is not active has no index and is skipped.
  if (block != GL_INVALID_INDEX) gl().glUniformBlockBinding(program_, block, kFrameBinding);
  gl().glGenVertexArrays(1, &vao_);
  gl().glGenBuffers(1, &vbo_);
  gl().glGenBuffers(1, &quadIbo_);
  gl().glBindVertexArray(vao_);
  gl().glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  attrib(0, 3, GL_FLOAT, sizeof(BlendVertex), offsetof(BlendVertex, pos));
  attrib(1, 2, GL_FLOAT, sizeof(BlendVertex), offsetof(BlendVertex, uv));
  attrib(2, 4, GL_UNSIGNED_BYTE, sizeof(BlendVertex), offsetof(BlendVertex, color));
  attrib(3, 2, GL_FLOAT, sizeof(BlendVertex), offsetof(BlendVertex, shape));
  gl().glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  gl().glBindVertexArray(0);
  return true;
}

void BlendPass::shutdown() {
  if (program_) gl().glDeleteProgram(program_);
  if (vao_) gl().glDeleteVertexArrays(1, &vao_);
  for (GLuint* b : {&vbo_, &quadIbo_})
    if (*b) gl().glDeleteBuffers(1, b);
  program_ = vao_ = vbo_ = quadIbo_ = 0;
  // A later init makes a new, empty index buffer; with the old count left here, ensureQuadIndices
  // would return early and never fill it.
  quadIboQuads_ = 0;
}

// Appends one ground quad of four vertices for drawShadows. size.x lies across the heading and
// size.y along it; heading 0 faces +Z and 90 faces +X.
void BlendPass::addShadow(Pass& pass, const Environment& env, Vec3 g, Vec2 size, float headingDeg,
                          float strength) {
  Pass* p = &pass;
  if ( size.x <= 0 || size.y <= 0 || strength <= 0) return;
  float h = headingDeg * kDegToRad;
  // Dark over the footprint, fading out over a fringe about half the footprint's narrow side wide,
  // and nudged away from the sun so it reads as cast.
  float fringe = std::max(0.45f * std::min(size.x, size.y), 0.05f);
  // The quad reaches one fringe beyond the footprint on each side: 2 by 4 m gives a fringe of 0.9,
  // so hx is 1.9 and hz 2.9.
  float hx = size.x * 0.5f + fringe, hz = size.y * 0.5f + fringe;
  Vec3 fwd{std::sin(h) * hz, 0, std::cos(h) * hz};
  Vec3 right{std::cos(h) * hx, 0, -std::sin(h) * hx};
  Vec3 sun = env.sunDirection.normalized();
  Vec3 away = Vec3{sun.x, 0, sun.z} * (0.8f * fringe);
  Vec3 base{g.x + away.x, g.y + 0.02f, g.z + away.z};
  // A corner is at most 1.42 times the longer half side from the centre, so 1.5 times encloses the
  // quad at any heading.
  if (!p->frustum.sphereVisible(base, std::max(hx, hz) * 1.5f)) return;
  uint8_t col[4];
  packColor(col, {0.04f, 0.05f, 0.10f, std::clamp(strength, 0.0f, 1.0f)});
  // In fringe widths the quad's edge lies exactly 1 beyond the footprint's: for 2 by 4 m, ux is
  // 2.11 and sx 1.11. The shader's distance therefore reaches 1, and alpha 0, just at the edge.
  float ux = hx / fringe, uz = hz / fringe, sx = size.x * 0.5f / fringe, sz = size.y * 0.5f / fringe;
  auto put = [&](Vec3 q, float u, float v) {
    BlendVertex bv{{q.x, q.y, q.z}, {u * ux, v * uz}, {col[0], col[1], col[2], col[3]}, {sx, sz}};
    p->shadowVerts.push_back(bv);
  };
  put(base - right - fwd, -1, -1);
  put(base + right - fwd, 1, -1);
  put(base + right + fwd, 1, 1);
  put(base - right + fwd, -1, 1);
}

// Turns the visible particles into camera-facing quads and records them as one batch. They are
// sorted farthest first because blending depends on order, but only within this call; batches are
// drawn in the order they were added.
void BlendPass::addParticles(Pass& pass, std::span<const Particle> particles, TextureHandle texture,
                             bool additive) {
  Pass* p = &pass;
  if ( particles.empty()) return;
  Quat r = p->camera.rotation.normalized();
  Vec3 right = r * Vec3::right(), up = r * Vec3::up();
  Vec3 cam = p->camera.position;
  std::vector<std::pair<float, const Particle*>> order;
  order.reserve(particles.size());
  for (const Particle& q : particles) {
    Vec3 d = q.position - cam;
    if (!p->frustum.sphereVisible(q.position, q.size)) continue;
    order.push_back({dot(d, d), &q});
  }
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  uint32_t first = static_cast<uint32_t>(p->particleVerts.size());
  for (const auto& [dist, q] : order) {
    float s = q->size * 0.5f;
    float a = q->rotationDeg * kDegToRad, ca = std::cos(a), sa = std::sin(a);
    // A positive angle turns the quad counterclockwise on screen; stretch lengthens only its own,
    // already turned, up axis.
    Vec3 rx = (right * ca + up * sa) * s, ry = (up * ca - right * sa) * (s * q->stretch);
    uint8_t col[4];
    packColor(col, q->color);
    auto put = [&](Vec3 v, float u, float t) {
      p->particleVerts.push_back({{v.x, v.y, v.z}, {u, t}, {col[0], col[1], col[2], col[3]}, {0, 0}});
    };
    put(q->position - rx + ry, 0, 0);
    put(q->position + rx + ry, 1, 0);
    put(q->position + rx - ry, 1, 1);
    put(q->position - rx - ry, 0, 1);
  }
  uint32_t count = static_cast<uint32_t>(p->particleVerts.size()) - first;
  if (count) p->particles.push_back({first, count, texture, additive});
}

// Fills the index buffer that shadows and particles share, which works because both store four
// vertices per quad in the same corner order. It only grows, at least doubling: from 256, a
// request for 300 makes 512. Quad 1 gets 4, 5, 6, 4, 6, 7.
void BlendPass::ensureQuadIndices(GLsizei quads) {
  if (quads <= quadIboQuads_) return;
  GLsizei n = std::max<GLsizei>(quads, std::max<GLsizei>(quadIboQuads_ * 2, 256));
  std::vector<uint32_t> idx(static_cast<size_t>(n) * 6);
  for (GLsizei q = 0; q < n; ++q) {
    uint32_t b = static_cast<uint32_t>(q) * 4;
    // Corners 0..3 go round the quad; both windings are drawn (no culling for these).
    uint32_t* o = &idx[static_cast<size_t>(q) * 6];
    o[0] = b;
    o[1] = b + 1;
    o[2] = b + 2;
    o[3] = b;
    o[4] = b + 2;
    o[5] = b + 3;
  }
  gl().glBindVertexArray(vao_);
  gl().glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  gl().glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  gl().glBindVertexArray(0);
  quadIboQuads_ = n;
}

void BlendPass::begin() {
  gl().glUseProgram(program_);
  gl().glUniform1i(texLoc_, 0);
  gl().glActiveTexture(GL_TEXTURE0);
}

// Replaces the whole vertex buffer, which shadows and particles share, so the draws for one upload
// must be issued before the next. Leaves vao_ bound for them.
void BlendPass::upload(const std::vector<BlendVertex>& verts) {
  gl().glBindVertexArray(vao_);
  gl().glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl().glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(BlendVertex)), verts.data(),
               GL_STREAM_DRAW);
}

void BlendPass::drawShadows(const Pass& p, GpuResources& res, FrameStats& stats) {
  if (p.shadowVerts.empty()) return;
  GLsizei quads = static_cast<GLsizei>(p.shadowVerts.size() / 4);
  // Comes before upload because growing the indices leaves no vertex array bound.
  ensureQuadIndices(quads);
  begin();
  gl().glUniform1i(blobLoc_, 1);
  gl().glBindTexture(GL_TEXTURE_2D, res.whiteTex());
  upload(p.shadowVerts);
  gl().glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative offsets lower the depth values, which together with the 2 cm lift in addShadow keeps
  // the quad from flickering against the ground.
  gl().glPolygonOffset(-1.0f, -2.0f);
  {
    DriverTime t(stats);
    gl().glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
  }
  gl().glDisable(GL_POLYGON_OFFSET_FILL);
  gl().glBindVertexArray(0);
  stats.drawCalls++;
  stats.triangles += quads * 2;
}

void BlendPass::drawParticles(const Pass& p, GpuResources& res, FrameStats& stats) {
  if (p.particles.empty()) return;
  ensureQuadIndices(static_cast<GLsizei>(p.particleVerts.size() / 4));
  begin();
  gl().glUniform1i(blobLoc_, 0);
  upload(p.particleVerts);
  GLuint dot = res.glTextureOr(res.generatedTexture(GeneratedTexture::SoftDot), res.whiteTex());
  for (const ParticleBatch& b : p.particles) {
    gl().glBindTexture(GL_TEXTURE_2D, res.glTextureOr(b.texture, dot));
    useBlend(b.additive ? Blend::Additive : Blend::Alpha);
    DriverTime t(stats);
    // Four vertices become six indices: a batch with first 8 and count 12 draws 18 indices
    // starting at index 12, byte 48, which is 6 triangles.
    gl().glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count / 4 * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.first / 4 * 6 * sizeof(uint32_t))));
    stats.drawCalls++;
    stats.triangles += static_cast<int>(b.count / 2);
  }
  // The last batch may have left additive blending on.
  useBlend(Blend::Alpha);
  gl().glBindVertexArray(0);
}

}  // namespace rh::gfx::detail
