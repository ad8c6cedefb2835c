// SPDX-License-Identifier: MIT
#include "engine/render/gpu_resources.h"

#include <string>

#include "engine/render/image.h"
#include "engine/render/texture_gen.h"

namespace rh::gfx::detail {

// Keeps meshes and textures in slot vectors and hands out ids that pack a slot's index with its
// generation. Uploading takes a slot from the free list or appends one, makes the GL objects and
// returns the id; looking up an id checks range, life and generation, so a released handle finds
// nothing. Releasing frees the GL objects, moves the generation on and puts the slot back on the
// free list. Shutting down deletes whatever is still alive and forgets the slots, the generated
// pictures and the white handle, but leaves `ready` to the owner; it needs the GL context still
// current.
void GpuResources::shutdown() {
  for (GpuMesh& m : meshes)
    if (m.alive) freeMesh(m);
  meshes.clear();
  freeMeshes.clear();
  for (GpuTexture& t : textures)
    if (t.alive) gl().glDeleteTextures(1, &t.tex);
  textures.clear();
  freeTextures.clear();
  generated = {};
  white = {};
}

void GpuResources::freeMesh(GpuMesh& m) {
  gl().glDeleteVertexArrays(1, &m.vao);
  gl().glDeleteBuffers(1, &m.vbo);
  gl().glDeleteBuffers(1, &m.ibo);
  m.vao = m.vbo = m.ibo = 0;
  m.alive = false;
}

// Null for an invalid, released or outdated handle. The pointer is into the vector, so a later
// upload that appends a slot can leave it dangling; look the handle up again instead of keeping
// it.
GpuMesh* GpuResources::mesh(MeshHandle h) {
  if (!h.valid()) return nullptr;
  uint32_t i = idIndex(h.id);
  if (i >= meshes.size() || !meshes[i].alive || (meshes[i].gen & 0xFFF) != idGen(h.id)) return nullptr;
  return &meshes[i];
}

void GpuResources::fill(GpuMesh& m, const MeshData& data) {
  std::vector<GpuVertex> verts(data.vertices.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    const Vertex& v = data.vertices[i];
    verts[i] = {{v.position.x, v.position.y, v.position.z},
                {v.normal.x, v.normal.y, v.normal.z},
                {},
                {v.uv.x, v.uv.y}};
    packColor(verts[i].color, v.color);
  }
  gl().glBindVertexArray(m.vao);
  gl().glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl().glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)), verts.data(),
               GL_STATIC_DRAW);
  // The element buffer binding is stored in the vertex array, so this has to happen while m.vao is
  // bound.
  gl().glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl().glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  attrib(0, 3, GL_FLOAT, sizeof(GpuVertex), offsetof(GpuVertex, pos));
  attrib(1, 3, GL_FLOAT, sizeof(GpuVertex), offsetof(GpuVertex, normal));
  attrib(2, 4, GL_UNSIGNED_BYTE, sizeof(GpuVertex), offsetof(GpuVertex, color));
  attrib(3, 2, GL_FLOAT, sizeof(GpuVertex), offsetof(GpuVertex, uv));
  // The ten instance attributes, locations 4 to 13, are switched on and step once per instance.
  // Their pointers are not set here, so a draw has to point them at instance data first.
  for (GLuint a = kInstanceFirstAttrib; a < kInstanceFirstAttrib + 10; ++a) {
    gl().glEnableVertexAttribArray(a);
    gl().glVertexAttribDivisor(a, 1);
  }
  // Unbinding keeps later index buffer binds from changing this mesh's vertex array.
  gl().glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  m.bounds = data.bounds();
  m.center = m.bounds.center();
  // Half the diagonal, so the sphere round the centre reaches the box's corners: a size of 2 x 2 x
  // 1 has length 3 and gives 1.5.
  m.radius = m.bounds.size().length() * 0.5f;
}

MeshHandle GpuResources::upload(const MeshData& data) {
  if (!ready) {
    if (log)
      log->error("RENDER: mesh upload before init, on a mesh of " + std::to_string(data.vertices.size()) +
                 " vertices");
    return {};
  }
  if (data.empty()) return {};
  // Checked before a slot is taken, so a refused mesh leaves nothing behind. With 3 vertices the
  // indices 0 to 2 pass and 3 is refused.
  for (uint32_t i : data.indices)
    if (i >= data.vertices.size()) {
      if (log)
        log->error("RENDER: mesh index out of range, on a mesh of " + std::to_string(data.vertices.size()) +
                   " vertices");
      return {};
    }
  uint32_t slot;
  // A reused slot keeps the generation that release() moved on, which is what tells the new handle
  // from the old ones.
  if (!freeMeshes.empty()) {
    slot = freeMeshes.back();
    freeMeshes.pop_back();
  } else {
    slot = static_cast<uint32_t>(meshes.size());
    meshes.emplace_back();
  }
  GpuMesh& m = meshes[slot];
  gl().glGenVertexArrays(1, &m.vao);
  gl().glGenBuffers(1, &m.vbo);
  gl().glGenBuffers(1, &m.ibo);
  m.alive = true;
  fill(m, data);
  // Slot 2 at generation 1 becomes 0x100003: the index is stored plus one, so slot 0 does not give
  // a zero low part.
  return {makeId(slot, m.gen)};
}

// ---------------------------------------------------------------- textures

GpuTexture* GpuResources::texture(TextureHandle h) {
  if (!h.valid()) return nullptr;
  uint32_t i = idIndex(h.id);
  if (i >= textures.size() || !textures[i].alive || (textures[i].gen & 0xFFF) != idGen(h.id))
    return nullptr;
  return &textures[i];
}


namespace {
void applySampling(const TextureOptions& o) {
  GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = o.smooth ? GL_LINEAR : GL_NEAREST;
  // A mipmap filter is chosen only when a chain is uploaded; with level 0 alone it would make the
  // texture incomplete.
  GLint min = o.mipmaps ? (o.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

}  // namespace

// One pass over the alpha bytes finds both results. In a 4 x 4 picture where only the top-left
// pixel is clear, opaque is false, the first cut is 1 and the other three are 0.
Coverage coverageOf(int w, int h, const uint8_t* rgba) {
  Coverage c;
  c.opaque = true;
  // Larger than any sum a pixel can give (at most w + h - 2), so a wholly clear picture keeps this
  // value at all four corners.
  const float far = static_cast<float>(w + h);
  std::fill(std::begin(c.cut), std::end(c.cut), far);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t a = rgba[(static_cast<size_t>(y) * w + x) * 4 + 3];
      if (a != 255) c.opaque = false;
      if (a == 0) continue;
      const float l = static_cast<float>(x), r = static_cast<float>(w - 1 - x);
      const float t = static_cast<float>(y), b = static_cast<float>(h - 1 - y);
      c.cut[0] = std::min(c.cut[0], l + t);
      c.cut[1] = std::min(c.cut[1], r + t);
      c.cut[2] = std::min(c.cut[2], r + b);
      c.cut[3] = std::min(c.cut[3], l + b);
    }
  return c;
}

// Needs t.tex generated and t.options set beforehand, since the options decide the sampling and
// whether a mip chain is built. Leaves the texture bound.
void GpuResources::uploadPixels(GpuTexture& t, int w, int h, const uint8_t* rgba) {
  t.coverage = coverageOf(w, h, rgba);
  gl().glBindTexture(GL_TEXTURE_2D, t.tex);
  gl().glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  applySampling(t.options);
  // The mip chain is made here rather than by the driver: a software driver makes it by drawing
  // each level, which costs a shader compile and ten times the time.
  if (t.options.mipmaps) {
    Image level;
    const uint8_t* from = rgba;
    // Each level is made from the one before, down to 1 x 1, as a complete chain requires: 5 x 2
    // gives 2 x 1, then 1 x 1.
    for (int i = 1, lw = w, lh = h; lw > 1 || lh > 1; ++i) {
      Image next = halfSize(from, lw, lh);
      lw = next.width;
      lh = next.height;
      gl().glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.rgba.data());
      // `from` may still point into the old level while halfSize() reads it, so that level is
      // replaced only afterwards and `from` is then taken from its new owner.
      level = std::move(next);
      from = level.rgba.data();
    }
  }
  t.width = w;
  t.height = h;
}

TextureHandle GpuResources::create(int w, int h, const uint8_t* rgba, const TextureOptions& o) {
  if (!ready) {
    if (log)
      log->error("RENDER: texture upload before init, on a " + std::to_string(w) + "x" + std::to_string(h) +
                 " picture");
    return {};
  }
  if (w <= 0 || h <= 0 || !rgba) {
    if (log)
      log->error("RENDER: empty picture, on a " + std::to_string(w) + "x" + std::to_string(h) + " texture");
    return {};
  }
  uint32_t slot;
  if (!freeTextures.empty()) {
    slot = freeTextures.back();
    freeTextures.pop_back();
  } else {
    slot = static_cast<uint32_t>(textures.size());
    textures.emplace_back();
  }
  GpuTexture& t = textures[slot];
  gl().glGenTextures(1, &t.tex);
  t.options = o;
  t.alive = true;
  uploadPixels(t, w, h, rgba);
  return {makeId(slot, t.gen)};
}

TextureHandle GpuResources::generatedTexture(GeneratedTexture kind) {
  size_t k = static_cast<size_t>(kind);
  if (k >= generated.size()) return {};
  // Made on first use and then shared. If someone released the cached handle the lookup fails and
  // the picture is made again.
  if (texture(generated[k])) return generated[k];
  // Surfaces need detail; shapes and flat fills do not.
  bool shape = kind == GeneratedTexture::SoftDot || kind == GeneratedTexture::Star;
  int size = kind == GeneratedTexture::White ? 4 : (shape || kind == GeneratedTexture::Checker) ? 64 : 256;
  Image img = generateTexture(kind, size);
  TextureOptions o;
  o.repeat = kind != GeneratedTexture::SoftDot && kind != GeneratedTexture::Star;
  o.smooth = kind != GeneratedTexture::Checker;
  generated[k] = create(img.width, img.height, img.rgba.data(), o);
  return generated[k];
}

// The fallback also covers stale handles, so a draw with a released texture still gets something
// to bind.
GLuint GpuResources::glTextureOr(TextureHandle h, GLuint fallback) {
  GpuTexture* t = texture(h);
  return t ? t->tex : fallback;
}

GLuint GpuResources::whiteTex() {
  GpuTexture* t = texture(white);
  return t ? t->tex : 0;
}

// Releasing the same handle twice is harmless: the second lookup fails, so the slot cannot enter
// the free list twice.
void GpuResources::release(MeshHandle h) {
  GpuMesh* m = mesh(h);
  if (!m) return;
  freeMesh(*m);
  // Kept to the 12 bits an id can hold, and zero is skipped: 4095 is followed by 1.
  m->gen = (m->gen + 1) & 0xFFF;
  if (m->gen == 0) m->gen = 1;
  freeMeshes.push_back(idIndex(h.id));
}

void GpuResources::release(TextureHandle h) {
  GpuTexture* t = texture(h);
  if (!t) return;
  gl().glDeleteTextures(1, &t->tex);
  t->tex = 0;
  t->alive = false;
  t->gen = (t->gen + 1) & 0xFFF;
  if (t->gen == 0) t->gen = 1;
  freeTextures.push_back(idIndex(h.id));
}

}  // namespace rh::gfx::detail
