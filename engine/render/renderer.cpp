// The game's renderer on OpenGL ES 3.0 through libepoxy: records a frame's draws, then sorts, culls,
// batches and submits them in endFrame.
#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <tuple>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/render/render_math.h"
#include "platform/log.h"

namespace rh::gfx {

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- shaders

// Values that change once per camera pass, shared by the mesh and blend shaders (std140).
#define RH_FRAME_BLOCK \
  "layout(std140) uniform Frame {\n" \
  "  mat4 uViewProj;\n" \
  "  vec4 uSunDir;     // towards the sun\n" \
  "  vec4 uSunColor;\n" \
  "  vec4 uAmbient;\n" \
  "  vec4 uCamPos;\n" \
  "  vec4 uFog;        // start, 1 / (end - start), on, unused\n" \
  "  vec4 uFogColor;\n" \
  "};\n"

// Meshes are drawn instanced: everything that differs between two copies of a mesh is an instance
// attribute, so repeated props cost one draw.
constexpr const char* kMeshVs = "#version 300 es\n" RH_FRAME_BLOCK R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 iModel;     // 4..7
layout(location = 8) in mat3 iNormalMat; // 8..10
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iTexST;    // scale.xy, offset.zw
layout(location = 13) in float iUnlit;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
flat out vec4 vTint;
flat out float vUnlit;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = iNormalMat * aNormal;
  vColor = aColor;
  vTint = iColor;
  vUnlit = iUnlit;
  vUv = aUv * iTexST.xy + iTexST.zw;
  gl_Position = uViewProj * w;
}
)";

constexpr const char* kMeshFs = "#version 300 es\nprecision highp float;\n" RH_FRAME_BLOCK R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
flat in vec4 vTint;
flat in float vUnlit;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 base = vColor * vTint * texture(uTex, vUv);
  vec3 col = base.rgb;
  if (vUnlit < 0.5) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = dot(n, uSunDir.xyz);
    float diffuse = max((ndl + 0.25) / 1.25, 0.0);
    // Sky light from above, a little less from the sides, less again from below.
    vec3 ambient = uAmbient.rgb * (0.82 + 0.18 * n.y);
    col = base.rgb * (ambient + uSunColor.rgb * diffuse);
  }
  float f = clamp((length(vWorld - uCamPos.xyz) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
  fragColor = vec4(mix(col, uFogColor.rgb, f), base.a);
}
)";

constexpr const char* kSkyVs = R"(#version 300 es
uniform vec3 uRight;  // camera axes in the world, scaled by the half field of view
uniform vec3 uUp;
uniform vec3 uForward;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vRay = uForward + uRight * p.x + uUp * p.y;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only uncovered pixels pass
}
)";

constexpr const char* kSkyFs = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;  // towards the sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vRay);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 col = mix(uHorizon, uTop, pow(up, 0.4));
  col = mix(col, uHorizon * 0.92, clamp(-d.y * 4.0, 0.0, 1.0));  // a touch darker below the horizon
  float s = max(dot(d, uSunDir), 0.0);
  col += uSunColor * (pow(s, 600.0) * 0.9 + pow(s, 24.0) * 0.12);
  fragColor = vec4(col, 1.0);
}
)";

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
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTex, vUv);
  if (vShape.z > 0.0 || vShape.w > 0.0) {
    vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float s = max(vShape.w, 1.0);
    c.a *= 1.0 - smoothstep(-0.5 * s, 0.5 * s, d);
  }
  fragColor = c;
}
)";

// ---------------------------------------------------------------- vertex formats

struct GpuVertex {
  float pos[3];
  float normal[3];
  uint8_t color[4];
  float uv[2];
};

// One copy of a mesh: what the instanced mesh shader reads per instance (locations 4 to 13).
struct Instance {
  float model[16];
  float normal[9];
  float color[4];
  float texST[4];
  float unlit;
};
constexpr GLuint kInstanceFirstAttrib = 4;

// The Frame uniform block, std140: every member a mat4 or a vec4.
struct FrameBlock {
  float viewProj[16];
  float sunDir[4], sunColor[4], ambient[4], camPos[4], fog[4], fogColor[4];
};
constexpr GLuint kFrameBinding = 0;

struct BlendVertex {
  float pos[3];
  float uv[2];
  uint8_t color[4];
  float shape[2];  // blob shadows: the footprint's half size in fringe widths
};

struct UiVertex {
  float x, y, u, v;
  uint8_t color[4];
  float lx, ly;
  float shape[4];
};

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
void packColor(uint8_t* out, Color c) {
  out[0] = toByte(c.r);
  out[1] = toByte(c.g);
  out[2] = toByte(c.b);
  out[3] = toByte(c.a);
}

// Handles: index + 1 in the low 20 bits, generation in the high 12.
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
uint32_t makeId(uint32_t index, uint32_t gen) {
  return ((gen & 0xFFF) << kIndexBits) | ((index + 1) & kIndexMask);
}
uint32_t idIndex(uint32_t id) { return (id & kIndexMask) - 1; }
uint32_t idGen(uint32_t id) { return id >> kIndexBits; }

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Bounds bounds;
  Vec3 center;
  float radius = 0;
  uint32_t gen = 1;
  bool alive = false;
};

struct GpuTexture {
  GLuint tex = 0;
  int width = 0, height = 0;
  TextureOptions options;
  uint32_t gen = 1;
  bool alive = false;
};

struct MeshDraw {
  uint32_t mesh;  // slot index
  Mat4 model;
  Material material;
  float depth;  // squared distance from the camera to the bounds centre
};

struct ParticleBatch {
  uint32_t first, count;  // in the pass's particle vertices (4 per particle)
  TextureHandle texture;
  bool additive;
};

struct Pass {
  Camera camera;
  Mat4 view, proj, viewProj;
  rmath::Frustum frustum;
  std::vector<MeshDraw> opaque, transparent;
  std::vector<BlendVertex> shadowVerts;    // 4 per blob
  std::vector<BlendVertex> particleVerts;  // 4 per particle
  std::vector<ParticleBatch> particles;
  int viewportPx[4] = {0, 0, 0, 0};  // x, y (bottom-left), w, h
};

// What a 2D batch samples: a texture handle, or a page of a font's atlas at a size.
struct UiTexture {
  uint32_t handle = 0;
  uint64_t fontId = 0;
  int size = 0;
  int page = 0;
  bool operator==(const UiTexture&) const = default;
};

struct UiCmd {
  UiTexture tex;
  int clip = -1;
  uint32_t first = 0, count = 0;  // vertices
};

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

struct ShadowGroup {
  Vec2 offset;
  Color color;
  size_t firstCmd;
};

// One vertex attribute of the bound buffer; bytes are read as 0..1 (colours).
void attrib(GLuint index, GLint count, GLenum type, size_t stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, count, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                        static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
}

GLuint compile(GLenum type, const char* src, const char* name, Log* log) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    if (log) log->error(std::string("RENDER: shader failed to compile, on ") + name + ": " + buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* vs, const char* fs, const char* name, Log* log) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, name, log), f = compile(GL_FRAGMENT_SHADER, fs, name, log);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    if (log) log->error(std::string("RENDER: shader failed to link, on ") + name + ": " + buf);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

Mat4 projectionFor(const Camera& c, Vec2 screen) {
  float w = std::max(screen.x * c.viewport.w, 1.0f), h = std::max(screen.y * c.viewport.h, 1.0f);
  float nearZ = std::max(c.nearPlane, 1e-3f);
  float farZ = std::max(c.farPlane, nearZ * 1.01f);
  return rmath::perspective(c.fovDeg, w / h, nearZ, farZ);
}

}  // namespace

std::optional<Vec2> worldToScreen(const Camera& camera, Vec2 screen, Vec3 world) {
  Mat4 vp = projectionFor(camera, screen) * rmath::viewMatrix(camera.position, camera.rotation);
  rmath::Vec4 c = rmath::mul(vp, {world.x, world.y, world.z, 1});
  if (c.w <= 1e-6f) return std::nullopt;
  float nx = c.x / c.w, ny = c.y / c.w;
  // Viewport fractions have their origin bottom-left; screen pixels top-left.
  float vx = camera.viewport.x * screen.x, vy = camera.viewport.y * screen.y;
  float vw = camera.viewport.w * screen.x, vh = camera.viewport.h * screen.y;
  float px = vx + (nx * 0.5f + 0.5f) * vw;
  float pyUp = vy + (ny * 0.5f + 0.5f) * vh;
  return Vec2{px, screen.y - pyUp};
}

struct Renderer::Impl {
  Log* log = nullptr;
  bool ready = false;

  GLuint meshProg = 0, skyProg = 0, blendProg = 0, uiProg = 0;
  struct {
    GLint tex;
  } mu{};
  struct {
    GLint right, up, forward, top, horizon, sunDir, sunColor;
  } su{};
  struct {
    GLint tex, blob;
  } bu{};
  struct {
    GLint screen, tex;
  } uu{};

  GLuint emptyVao = 0;
  GLuint blendVao = 0, blendVbo = 0, quadIbo = 0;
  GLsizei quadIboQuads = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint frameUbo = 0, instanceVbo = 0;
  std::vector<Instance> instances;  // the pass's mesh instances, uploaded once per pass

  std::vector<GpuMesh> meshes;
  std::vector<uint32_t> freeMeshes;
  std::vector<GpuTexture> textures;
  std::vector<uint32_t> freeTextures;
  std::array<TextureHandle, 7> generated{};
  TextureHandle white;

  std::unordered_map<FontPageKey, FontPageTexture, FontPageKeyHash> fontPages;
  std::unordered_map<uint64_t, const Font*> frameFonts;

  // The frame being recorded.
  bool inFrame = false;
  bool warnedNoCamera = false;
  Clock::time_point frameStart;
  int screenW = 0, screenH = 0;
  Environment env;
  std::vector<Pass> passes;
  std::vector<UiVertex> uiVerts;
  std::vector<UiCmd> uiCmds;
  std::vector<Rect> clipRects;  // every clip used this frame (commands point here)
  std::vector<int> clipStack;
  std::vector<ShadowGroup> shadowStack;
  FrameStats stats;

  // ---------------------------------------------------------------- setup

  bool init(Log* lg) {
    log = lg;
    meshProg = link(kMeshVs, kMeshFs, "mesh", log);
    skyProg = link(kSkyVs, kSkyFs, "sky", log);
    blendProg = link(kBlendVs, kBlendFs, "blend", log);
    uiProg = link(kUiVs, kUiFs, "ui", log);
    if (!meshProg || !skyProg || !blendProg || !uiProg) {
      shutdown();
      return false;
    }
    auto U = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    mu = {U(meshProg, "uTex")};
    su = {U(skyProg, "uRight"),   U(skyProg, "uUp"),     U(skyProg, "uForward"), U(skyProg, "uTop"),
          U(skyProg, "uHorizon"), U(skyProg, "uSunDir"), U(skyProg, "uSunColor")};
    bu = {U(blendProg, "uTex"), U(blendProg, "uBlob")};
    uu = {U(uiProg, "uScreen"), U(uiProg, "uTex")};
    for (GLuint prog : {meshProg, blendProg}) {
      GLuint block = glGetUniformBlockIndex(prog, "Frame");
      if (block != GL_INVALID_INDEX) glUniformBlockBinding(prog, block, kFrameBinding);
    }
    glGenBuffers(1, &frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameUbo);
    glGenBuffers(1, &instanceVbo);

    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &blendVao);
    glGenBuffers(1, &blendVbo);
    glGenBuffers(1, &quadIbo);
    glBindVertexArray(blendVao);
    glBindBuffer(GL_ARRAY_BUFFER, blendVbo);
    attrib(0, 3, GL_FLOAT, sizeof(BlendVertex), offsetof(BlendVertex, pos));
    attrib(1, 2, GL_FLOAT, sizeof(BlendVertex), offsetof(BlendVertex, uv));
    attrib(2, 4, GL_UNSIGNED_BYTE, sizeof(BlendVertex), offsetof(BlendVertex, color));
    attrib(3, 2, GL_FLOAT, sizeof(BlendVertex), offsetof(BlendVertex, shape));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBindVertexArray(0);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    attrib(0, 2, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, x));
    attrib(1, 2, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, u));
    attrib(2, 4, GL_UNSIGNED_BYTE, sizeof(UiVertex), offsetof(UiVertex, color));
    attrib(3, 2, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, lx));
    attrib(4, 4, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, shape));
    glBindVertexArray(0);

    ready = true;
    white = generatedTexture(GeneratedTexture::White);
    return true;
  }

  void shutdown() {
    for (GpuMesh& m : meshes)
      if (m.alive) freeMesh(m);
    meshes.clear();
    freeMeshes.clear();
    for (GpuTexture& t : textures)
      if (t.alive) glDeleteTextures(1, &t.tex);
    textures.clear();
    freeTextures.clear();
    generated = {};
    white = {};
    for (auto& [k, p] : fontPages) glDeleteTextures(1, &p.tex);
    fontPages.clear();
    for (GLuint* p : {&meshProg, &skyProg, &blendProg, &uiProg})
      if (*p) {
        glDeleteProgram(*p);
        *p = 0;
      }
    for (GLuint* v : {&emptyVao, &blendVao, &uiVao})
      if (*v) {
        glDeleteVertexArrays(1, v);
        *v = 0;
      }
    for (GLuint* b : {&blendVbo, &quadIbo, &uiVbo, &frameUbo, &instanceVbo})
      if (*b) {
        glDeleteBuffers(1, b);
        *b = 0;
      }
    quadIboQuads = 0;
    ready = false;
  }

  // ---------------------------------------------------------------- meshes

  static void freeMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
    m.alive = false;
  }

  GpuMesh* mesh(MeshHandle h) {
    if (!h.valid()) return nullptr;
    uint32_t i = idIndex(h.id);
    if (i >= meshes.size() || !meshes[i].alive || (meshes[i].gen & 0xFFF) != idGen(h.id)) return nullptr;
    return &meshes[i];
  }

  void fill(GpuMesh& m, const MeshData& data) {
    std::vector<GpuVertex> verts(data.vertices.size());
    for (size_t i = 0; i < verts.size(); ++i) {
      const Vertex& v = data.vertices[i];
      verts[i] = {{v.position.x, v.position.y, v.position.z},
                  {v.normal.x, v.normal.y, v.normal.z},
                  {},
                  {v.uv.x, v.uv.y}};
      packColor(verts[i].color, v.color);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    attrib(0, 3, GL_FLOAT, sizeof(GpuVertex), offsetof(GpuVertex, pos));
    attrib(1, 3, GL_FLOAT, sizeof(GpuVertex), offsetof(GpuVertex, normal));
    attrib(2, 4, GL_UNSIGNED_BYTE, sizeof(GpuVertex), offsetof(GpuVertex, color));
    attrib(3, 2, GL_FLOAT, sizeof(GpuVertex), offsetof(GpuVertex, uv));
    for (GLuint a = kInstanceFirstAttrib; a < kInstanceFirstAttrib + 10; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    m.bounds = data.bounds();
    m.center = m.bounds.center();
    m.radius = m.bounds.size().length() * 0.5f;
  }

  MeshHandle upload(const MeshData& data) {
    if (!ready) {
      if (log)
        log->error("RENDER: mesh upload before init, on a mesh of " + std::to_string(data.vertices.size()) +
                   " vertices");
      return {};
    }
    if (data.empty()) return {};
    for (uint32_t i : data.indices)
      if (i >= data.vertices.size()) {
        if (log)
          log->error("RENDER: mesh index out of range, on a mesh of " + std::to_string(data.vertices.size()) +
                     " vertices");
        return {};
      }
    uint32_t slot;
    if (!freeMeshes.empty()) {
      slot = freeMeshes.back();
      freeMeshes.pop_back();
    } else {
      slot = static_cast<uint32_t>(meshes.size());
      meshes.emplace_back();
    }
    GpuMesh& m = meshes[slot];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    m.alive = true;
    fill(m, data);
    return {makeId(slot, m.gen)};
  }

  // ---------------------------------------------------------------- textures

  GpuTexture* texture(TextureHandle h) {
    if (!h.valid()) return nullptr;
    uint32_t i = idIndex(h.id);
    if (i >= textures.size() || !textures[i].alive || (textures[i].gen & 0xFFF) != idGen(h.id))
      return nullptr;
    return &textures[i];
  }

  static void applySampling(const TextureOptions& o) {
    GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint mag = o.smooth ? GL_LINEAR : GL_NEAREST;
    GLint min = o.mipmaps ? (o.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  }

  static void uploadPixels(GpuTexture& t, int w, int h, const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, t.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    applySampling(t.options);
    if (t.options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    t.width = w;
    t.height = h;
  }

  TextureHandle create(int w, int h, const uint8_t* rgba, const TextureOptions& o) {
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
    glGenTextures(1, &t.tex);
    t.options = o;
    t.alive = true;
    uploadPixels(t, w, h, rgba);
    return {makeId(slot, t.gen)};
  }

  TextureHandle generatedTexture(GeneratedTexture kind) {
    size_t k = static_cast<size_t>(kind);
    if (k >= generated.size()) return {};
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

  GLuint glTextureOr(TextureHandle h, GLuint fallback) {
    GpuTexture* t = texture(h);
    return t ? t->tex : fallback;
  }

  GLuint whiteTex() {
    GpuTexture* t = texture(white);
    return t ? t->tex : 0;
  }

  // ---------------------------------------------------------------- 2D recording

  Pass* currentPass() {
    if (passes.empty()) {
      if (!warnedNoCamera && log)
        log->warn("RENDER: 3D draw before setCamera, on frame " + std::to_string(screenW) + "x" +
                  std::to_string(screenH));
      warnedNoCamera = true;
      return nullptr;
    }
    return &passes.back();
  }

  void addCmd(const UiTexture& tex, uint32_t first, uint32_t count) {
    appendCmd({tex, clipStack.empty() ? -1 : clipStack.back(), first, count});
  }

  // Adds a command, merging it into the last one when they share texture and clip and follow on.
  // Never merges into a command from before an open shadow group: the group must own its commands.
  void appendCmd(const UiCmd& c) {
    size_t barrier = shadowStack.empty() ? 0 : shadowStack.back().firstCmd;
    if (uiCmds.size() > barrier) {
      UiCmd& last = uiCmds.back();
      if (last.tex == c.tex && last.clip == c.clip && last.first + last.count == c.first) {
        last.count += c.count;
        return;
      }
    }
    uiCmds.push_back(c);
  }

  void pushVertex(float x, float y, float u, float v, Color c, Vec2 local, const float shape[4]) {
    UiVertex vx{x, y, u, v, {}, local.x, local.y, {shape[0], shape[1], shape[2], shape[3]}};
    packColor(vx.color, c);
    uiVerts.push_back(vx);
  }

  // A filled rectangle as triangles: the whole rect, a horizontal/vertical part of it, or a radial sweep.
  void emitRect(const Rect& r, const RectStyle& st) {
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
    } else {
      quad(q);
    }
    uint32_t count = static_cast<uint32_t>(uiVerts.size()) - first;
    if (count) addCmd({st.texture.id, 0, 0, 0}, first, count);
  }

  void emitText(const Font& font, const TextLayout& layout, Color color) {
    if (!font.valid() || color.a <= 0) return;
    frameFonts[font.id()] = &font;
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
      addCmd({0, font.id(), layout.size, q.page}, first, 6);
    }
  }

  void endShadowed() {
    if (shadowStack.empty()) {
      if (log)
        log->warn("RENDER: endShadowed without beginShadowed, on frame " + std::to_string(screenW) + "x" +
                  std::to_string(screenH));
      return;
    }
    ShadowGroup g = shadowStack.back();
    shadowStack.pop_back();
    if (g.firstCmd >= uiCmds.size()) return;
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
        appendCmd(c);  // each keeps its own clip; an enclosing group still owns what it holds
      }
    }
  }

  // ---------------------------------------------------------------- submission

  void ensureQuadIndices(GLsizei quads) {
    if (quads <= quadIboQuads) return;
    GLsizei n = std::max<GLsizei>(quads, std::max<GLsizei>(quadIboQuads * 2, 256));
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
    glBindVertexArray(blendVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    quadIboQuads = n;
  }

  // The pass's camera, light and fog into the Frame block both 3D shaders read.
  void uploadFrameBlock(const Pass& p) {
    FrameBlock f{};
    std::copy(p.viewProj.m, p.viewProj.m + 16, f.viewProj);
    Vec3 toSun = (-env.sunDirection).normalized();
    auto put = [](float* o, float x, float y, float z, float w = 0) {
      o[0] = x;
      o[1] = y;
      o[2] = z;
      o[3] = w;
    };
    put(f.sunDir, toSun.x, toSun.y, toSun.z);
    put(f.sunColor, env.sunColor.r, env.sunColor.g, env.sunColor.b);
    put(f.ambient, env.ambient.r, env.ambient.g, env.ambient.b);
    put(f.camPos, p.camera.position.x, p.camera.position.y, p.camera.position.z);
    float range = std::max(env.fogEnd - env.fogStart, 1e-3f);
    put(f.fog, env.fogStart, 1.0f / range, env.fog ? 1.0f : 0.0f);
    put(f.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof f, &f);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
  }

  // A run of draws of one mesh with one texture and culling, drawn as one instanced call.
  struct MeshRun {
    uint32_t mesh;
    GLuint tex;
    bool cull;
    uint32_t first, count;  // in `instances`
    float depth;            // of the nearest instance
  };

  static Instance instanceOf(const MeshDraw& d) {
    Instance in{};
    std::copy(d.model.m, d.model.m + 16, in.model);
    rmath::Mat3 nm = rmath::normalMatrix(d.model);
    std::copy(nm.m, nm.m + 9, in.normal);
    const Material& mt = d.material;
    in.color[0] = mt.color.r;
    in.color[1] = mt.color.g;
    in.color[2] = mt.color.b;
    in.color[3] = mt.color.a;
    in.texST[0] = mt.textureScale.x;
    in.texST[1] = mt.textureScale.y;
    in.texST[2] = mt.textureOffset.x;
    in.texST[3] = mt.textureOffset.y;
    in.unlit = mt.unlit ? 1.0f : 0.0f;
    return in;
  }

  // Turns a sorted draw list into runs: draws that follow on with the same mesh, texture and culling
  // share one instanced call.
  void buildRuns(const std::vector<MeshDraw>& list, std::vector<MeshRun>& runs) {
    GLuint wt = whiteTex();
    for (const MeshDraw& d : list) {
      if (!meshes[d.mesh].alive) continue;
      GLuint tex = glTextureOr(d.material.texture, wt);
      bool cull = !d.material.doubleSided;
      if (runs.empty() || runs.back().mesh != d.mesh || runs.back().tex != tex || runs.back().cull != cull)
        runs.push_back({d.mesh, tex, cull, static_cast<uint32_t>(instances.size()), 0, d.depth});
      instances.push_back(instanceOf(d));
      runs.back().count++;
    }
  }

  void drawRuns(const std::vector<MeshRun>& runs) {
    if (runs.empty()) return;
    glUseProgram(meshProg);
    glUniform1i(mu.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    GLuint boundTex = ~0u;
    int cull = -1;
    for (const MeshRun& r : runs) {
      GpuMesh& m = meshes[r.mesh];
      if (r.tex != boundTex) {
        glBindTexture(GL_TEXTURE_2D, r.tex);
        boundTex = r.tex;
      }
      if (int want = r.cull ? 1 : 0; want != cull) {
        if (want)
          glEnable(GL_CULL_FACE);
        else
          glDisable(GL_CULL_FACE);
        cull = want;
      }
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      // ES 3.0 has no base instance: point the instance attributes at the run's first instance.
      size_t base = static_cast<size_t>(r.first) * sizeof(Instance);
      for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kInstanceFirstAttrib + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 16));
      for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kInstanceFirstAttrib + 4 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * 12));
      glVertexAttribPointer(kInstanceFirstAttrib + 7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, color)));
      glVertexAttribPointer(kInstanceFirstAttrib + 8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, texST)));
      glVertexAttribPointer(kInstanceFirstAttrib + 9, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, unlit)));
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(r.count));
      stats.drawCalls++;
      stats.triangles += m.indexCount / 3 * static_cast<int>(r.count);
      stats.meshesDrawn += static_cast<int>(r.count);
    }
    glBindVertexArray(0);
  }

  // Opaque draws go by state (program, texture, culling, mesh) so copies of a mesh share a call, and
  // front to back within that; the runs then go nearest first so the depth test still saves shading.
  // Transparent draws keep strict back-to-front order and only merge neighbours.
  void prepareMeshes(Pass& p, std::vector<MeshRun>& opaqueRuns, std::vector<MeshRun>& transparentRuns) {
    instances.clear();
    GLuint wt = whiteTex();
    auto key = [&](const MeshDraw& d) {
      return std::tuple(glTextureOr(d.material.texture, wt), d.material.doubleSided, d.mesh);
    };
    std::sort(p.opaque.begin(), p.opaque.end(), [&](const MeshDraw& a, const MeshDraw& b) {
      auto ka = key(a), kb = key(b);
      return ka != kb ? ka < kb : a.depth < b.depth;
    });
    buildRuns(p.opaque, opaqueRuns);
    std::stable_sort(opaqueRuns.begin(), opaqueRuns.end(),
                     [](const MeshRun& a, const MeshRun& b) { return a.depth < b.depth; });
    std::sort(p.transparent.begin(), p.transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
    buildRuns(p.transparent, transparentRuns);
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
  }

  void drawSky(const Pass& p) {
    glUseProgram(skyProg);
    const Camera& c = p.camera;
    float th = std::tan(std::clamp(c.fovDeg, 1.0f, 179.0f) * kDegToRad * 0.5f);
    float aspect =
        static_cast<float>(std::max(p.viewportPx[2], 1)) / static_cast<float>(std::max(p.viewportPx[3], 1));
    Quat r = c.rotation.normalized();
    Vec3 right = r * Vec3::right() * (th * aspect), up = r * Vec3::up() * th, fwd = r * Vec3::forward();
    glUniform3f(su.right, right.x, right.y, right.z);
    glUniform3f(su.up, up.x, up.y, up.z);
    glUniform3f(su.forward, fwd.x, fwd.y, fwd.z);
    glUniform3f(su.top, env.skyTop.r, env.skyTop.g, env.skyTop.b);
    glUniform3f(su.horizon, env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
    Vec3 toSun = (-env.sunDirection).normalized();
    glUniform3f(su.sunDir, toSun.x, toSun.y, toSun.z);
    glUniform3f(su.sunColor, env.sunColor.r, env.sunColor.g, env.sunColor.b);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    stats.drawCalls++;
    stats.triangles++;
  }

  void beginBlendDraw() {
    glUseProgram(blendProg);
    glUniform1i(bu.tex, 0);
    glActiveTexture(GL_TEXTURE0);
  }

  void uploadBlend(const std::vector<BlendVertex>& verts) {
    glBindVertexArray(blendVao);
    glBindBuffer(GL_ARRAY_BUFFER, blendVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(BlendVertex)), verts.data(),
                 GL_STREAM_DRAW);
  }

  void drawShadows(const Pass& p) {
    if (p.shadowVerts.empty()) return;
    GLsizei quads = static_cast<GLsizei>(p.shadowVerts.size() / 4);
    ensureQuadIndices(quads);
    beginBlendDraw();
    glUniform1i(bu.blob, 1);
    glBindTexture(GL_TEXTURE_2D, whiteTex());
    uploadBlend(p.shadowVerts);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    stats.drawCalls++;
    stats.triangles += quads * 2;
  }

  void drawParticles(const Pass& p) {
    if (p.particles.empty()) return;
    ensureQuadIndices(static_cast<GLsizei>(p.particleVerts.size() / 4));
    beginBlendDraw();
    glUniform1i(bu.blob, 0);
    uploadBlend(p.particleVerts);
    GLuint dot = glTextureOr(generatedTexture(GeneratedTexture::SoftDot), whiteTex());
    for (const ParticleBatch& b : p.particles) {
      glBindTexture(GL_TEXTURE_2D, glTextureOr(b.texture, dot));
      if (b.additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count / 4 * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(b.first / 4 * 6 * sizeof(uint32_t))));
      stats.drawCalls++;
      stats.triangles += static_cast<int>(b.count / 2);
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
  }

  void renderPass(Pass& p) {
    const int* vp = p.viewportPx;
    if (vp[2] <= 0 || vp[3] <= 0) return;
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp[0], vp[1], vp[2], vp[3]);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (p.camera.clear) {
      case CameraClear::Sky:
        glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
      case CameraClear::SolidColor:
        glClearColor(p.camera.background.r, p.camera.background.g, p.camera.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
      case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClear::Nothing:
        break;
    }
    // The mirrored view matrix turns the world's outward winding clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);

    uploadFrameBlock(p);
    std::vector<MeshRun> opaqueRuns, transparentRuns;
    prepareMeshes(p, opaqueRuns, transparentRuns);
    drawRuns(opaqueRuns);

    glDisable(GL_CULL_FACE);
    if (p.camera.clear == CameraClear::Sky) {
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
      drawSky(p);
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    drawShadows(p);

    glDepthFunc(GL_LESS);
    drawRuns(transparentRuns);
    glDisable(GL_CULL_FACE);
    drawParticles(p);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
  }

  GLuint fontPageTexture(const UiTexture& t) {
    FontPageKey key{t.fontId, t.size, t.page};
    auto fit = frameFonts.find(t.fontId);
    if (fit == frameFonts.end()) return 0;
    const std::vector<FontAtlasPage>& pages = fit->second->atlasPages(t.size);
    if (t.page < 0 || static_cast<size_t>(t.page) >= pages.size()) return 0;
    const FontAtlasPage& page = pages[t.page];
    FontPageTexture& gpu = fontPages[key];
    if (!gpu.tex) glGenTextures(1, &gpu.tex);
    glBindTexture(GL_TEXTURE_2D, gpu.tex);
    if (gpu.version != page.version) {
      // White with the coverage in alpha, so text and pictures share one shader and batch together.
      std::vector<uint8_t> rgba(page.alpha.size() * 4);
      for (size_t i = 0; i < page.alpha.size(); ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = page.alpha[i];
      }
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, page.width, page.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   rgba.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      gpu.version = page.version;
    }
    return gpu.tex;
  }

  void renderUi() {
    if (uiCmds.empty()) return;
    glViewport(0, 0, screenW, screenH);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProg);
    glUniform2f(uu.screen, static_cast<float>(screenW), static_cast<float>(screenH));
    glUniform1i(uu.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts.size() * sizeof(UiVertex)), uiVerts.data(),
                 GL_STREAM_DRAW);
    GLuint wt = whiteTex();
    int clip = -2;
    for (const UiCmd& c : uiCmds) {
      GLuint tex = c.tex.fontId ? fontPageTexture(c.tex) : glTextureOr(TextureHandle{c.tex.handle}, wt);
      if (!tex) continue;
      if (c.clip != clip) {
        clip = c.clip;
        if (clip < 0) {
          glDisable(GL_SCISSOR_TEST);
        } else {
          const Rect& r = clipRects[clip];
          glEnable(GL_SCISSOR_TEST);
          int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
          int x1 = static_cast<int>(std::ceil(r.right())), y1 = static_cast<int>(std::ceil(r.bottom()));
          glScissor(x0, screenH - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        }
      }
      glBindTexture(GL_TEXTURE_2D, tex);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first), static_cast<GLsizei>(c.count));
      stats.drawCalls++;
      stats.uiBatches++;
      stats.triangles += static_cast<int>(c.count / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
};

// ---------------------------------------------------------------- public face

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() {
  if (impl_->ready) impl_->shutdown();
}

bool Renderer::init(Log* log) {
  if (impl_->ready) impl_->shutdown();
  return impl_->init(log);
}
void Renderer::shutdown() { impl_->shutdown(); }
bool Renderer::ready() const { return impl_->ready; }

MeshHandle Renderer::uploadMesh(const MeshData& mesh) { return impl_->upload(mesh); }

bool Renderer::updateMesh(MeshHandle h, const MeshData& data) {
  GpuMesh* m = impl_->mesh(h);
  if (!m || data.empty()) return false;
  for (uint32_t i : data.indices)
    if (i >= data.vertices.size()) return false;
  impl_->fill(*m, data);
  return true;
}

void Renderer::releaseMesh(MeshHandle h) {
  GpuMesh* m = impl_->mesh(h);
  if (!m) return;
  Impl::freeMesh(*m);
  m->gen = (m->gen + 1) & 0xFFF;
  if (m->gen == 0) m->gen = 1;
  impl_->freeMeshes.push_back(idIndex(h.id));
}

bool Renderer::isValid(MeshHandle h) const { return impl_->mesh(h) != nullptr; }

Bounds Renderer::meshBounds(MeshHandle h) const {
  GpuMesh* m = impl_->mesh(h);
  return m ? m->bounds : Bounds{};
}

TextureHandle Renderer::createTexture(const Image& image, const TextureOptions& options) {
  if (image.rgba.size() < static_cast<size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4)
    return impl_->create(0, 0, nullptr, options);
  return impl_->create(image.width, image.height, image.rgba.data(), options);
}

TextureHandle Renderer::createTexture(int w, int h, const uint8_t* rgba, const TextureOptions& options) {
  return impl_->create(w, h, rgba, options);
}

TextureHandle Renderer::loadTexture(const std::string& path, const TextureOptions& options) {
  std::optional<Image> img = loadImage(path, impl_->log);
  if (!img) return {};
  return createTexture(*img, options);
}

TextureHandle Renderer::generatedTexture(GeneratedTexture kind) { return impl_->generatedTexture(kind); }

bool Renderer::updateTexture(TextureHandle h, const Image& image) {
  GpuTexture* t = impl_->texture(h);
  if (!t || image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
    return false;
  Impl::uploadPixels(*t, image.width, image.height, image.rgba.data());
  return true;
}

void Renderer::releaseTexture(TextureHandle h) {
  GpuTexture* t = impl_->texture(h);
  if (!t) return;
  glDeleteTextures(1, &t->tex);
  t->tex = 0;
  t->alive = false;
  t->gen = (t->gen + 1) & 0xFFF;
  if (t->gen == 0) t->gen = 1;
  impl_->freeTextures.push_back(idIndex(h.id));
}

bool Renderer::isValid(TextureHandle h) const { return impl_->texture(h) != nullptr; }

Vec2 Renderer::textureSize(TextureHandle h) const {
  GpuTexture* t = impl_->texture(h);
  return t ? Vec2{static_cast<float>(t->width), static_cast<float>(t->height)} : Vec2{};
}

void Renderer::releaseFont(const Font& font) {
  for (auto it = impl_->fontPages.begin(); it != impl_->fontPages.end();) {
    if (it->first.fontId == font.id()) {
      glDeleteTextures(1, &it->second.tex);
      it = impl_->fontPages.erase(it);
    } else {
      ++it;
    }
  }
  impl_->frameFonts.erase(font.id());
}

void Renderer::beginFrame(int w, int h) {
  Impl& I = *impl_;
  I.frameStart = Clock::now();
  I.inFrame = true;
  I.warnedNoCamera = false;
  I.screenW = std::max(w, 1);
  I.screenH = std::max(h, 1);
  I.passes.clear();
  I.uiVerts.clear();
  I.uiCmds.clear();
  I.clipRects.clear();
  I.clipStack.clear();
  I.shadowStack.clear();
  I.frameFonts.clear();
  I.stats = {};
}

void Renderer::setCamera(const Camera& camera) {
  Impl& I = *impl_;
  Pass p;
  p.camera = camera;
  Vec2 screen{static_cast<float>(I.screenW), static_cast<float>(I.screenH)};
  p.view = rmath::viewMatrix(camera.position, camera.rotation);
  p.proj = projectionFor(camera, screen);
  p.viewProj = p.proj * p.view;
  p.frustum = rmath::Frustum::fromMatrix(p.viewProj);
  Rect v = camera.viewport;
  int x0 = static_cast<int>(std::lround(std::clamp(v.x, 0.0f, 1.0f) * screen.x));
  int y0 = static_cast<int>(std::lround(std::clamp(v.y, 0.0f, 1.0f) * screen.y));
  int x1 = static_cast<int>(std::lround(std::clamp(v.x + v.w, 0.0f, 1.0f) * screen.x));
  int y1 = static_cast<int>(std::lround(std::clamp(v.y + v.h, 0.0f, 1.0f) * screen.y));
  p.viewportPx[0] = x0;
  p.viewportPx[1] = y0;
  p.viewportPx[2] = std::max(x1 - x0, 0);
  p.viewportPx[3] = std::max(y1 - y0, 0);
  I.passes.push_back(std::move(p));
}

void Renderer::setEnvironment(const Environment& environment) { impl_->env = environment; }
const Environment& Renderer::environment() const { return impl_->env; }

void Renderer::drawMesh(MeshHandle mesh, const Mat4& model, const Material& material) {
  Impl& I = *impl_;
  GpuMesh* m = I.mesh(mesh);
  if (!m) return;
  Pass* p = I.currentPass();
  if (!p) return;
  Vec3 c = model.transformPoint(m->center);
  float r = m->radius * rmath::maxScale(model);
  if (!p->frustum.sphereVisible(c, r)) {
    I.stats.meshesCulled++;
    return;
  }
  Vec3 d = c - p->camera.position;
  MeshDraw draw{idIndex(mesh.id), model, material, dot(d, d)};
  (material.transparent ? p->transparent : p->opaque).push_back(draw);
}

void Renderer::drawShadow(Vec3 g, Vec2 size, float headingDeg, float strength) {
  Impl& I = *impl_;
  Pass* p = I.currentPass();
  if (!p || size.x <= 0 || size.y <= 0 || strength <= 0) return;
  float h = headingDeg * kDegToRad;
  // Dark over the footprint, fading out over a fringe about half the footprint's narrow side wide,
  // and nudged away from the sun so it reads as cast.
  float fringe = std::max(0.45f * std::min(size.x, size.y), 0.05f);
  float hx = size.x * 0.5f + fringe, hz = size.y * 0.5f + fringe;
  Vec3 fwd{std::sin(h) * hz, 0, std::cos(h) * hz};
  Vec3 right{std::cos(h) * hx, 0, -std::sin(h) * hx};
  Vec3 sun = I.env.sunDirection.normalized();
  Vec3 away = Vec3{sun.x, 0, sun.z} * (0.8f * fringe);
  Vec3 base{g.x + away.x, g.y + 0.02f, g.z + away.z};
  if (!p->frustum.sphereVisible(base, std::max(hx, hz) * 1.5f)) return;
  uint8_t col[4];
  packColor(col, {0.04f, 0.05f, 0.10f, std::clamp(strength, 0.0f, 1.0f)});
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

void Renderer::drawParticles(std::span<const Particle> particles, TextureHandle texture, bool additive) {
  Impl& I = *impl_;
  Pass* p = I.currentPass();
  if (!p || particles.empty()) return;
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
    Vec3 rx = (right * ca + up * sa) * s, ry = (up * ca - right * sa) * s;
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

void Renderer::drawRect(const Rect& rect, const RectStyle& style) { impl_->emitRect(rect, style); }

void Renderer::drawRect(const Rect& rect, Color color, TextureHandle texture, Rect uv, const Fill& fill) {
  RectStyle s;
  s.color = color;
  s.texture = texture;
  s.uv = uv;
  s.fill = fill;
  impl_->emitRect(rect, s);
}

void Renderer::drawRoundedRect(const Rect& rect, float radius, Color color, float softness) {
  RectStyle s;
  s.color = color;
  s.cornerRadius = radius;
  s.softness = softness;
  impl_->emitRect(rect, s);
}

void Renderer::drawText(const Font& font, int size, std::string_view text, const Rect& box, TextAlign align,
                        Color color, bool wrap) {
  if (!font.valid() || text.empty()) return;
  impl_->emitText(font, font.layout(text, size, box, align, wrap), color);
}

void Renderer::drawTextLayout(const Font& font, const TextLayout& layout, Color color) {
  impl_->emitText(font, layout, color);
}

void Renderer::beginShadowed(Vec2 offset, Color shadowColor) {
  impl_->shadowStack.push_back({offset, shadowColor, impl_->uiCmds.size()});
}

void Renderer::endShadowed() { impl_->endShadowed(); }

void Renderer::drawShadowed(Vec2 offset, Color shadowColor, const std::function<void()>& draw) {
  beginShadowed(offset, shadowColor);
  if (draw) draw();
  endShadowed();
}

void Renderer::pushClip(const Rect& rect) {
  Impl& I = *impl_;
  Rect r = rect;
  if (!I.clipStack.empty()) r = I.clipRects[I.clipStack.back()].intersect(r);
  I.clipRects.push_back(r);
  I.clipStack.push_back(static_cast<int>(I.clipRects.size()) - 1);
}

void Renderer::popClip() {
  if (!impl_->clipStack.empty()) impl_->clipStack.pop_back();
}

FrameStats Renderer::endFrame() {
  Impl& I = *impl_;
  if (!I.ready || !I.inFrame) return I.stats;
  while (!I.shadowStack.empty()) I.endShadowed();
  // Start from a clean slate: any part of the screen no camera covers reads black.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, I.screenW, I.screenH);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  for (Pass& p : I.passes) I.renderPass(p);
  I.renderUi();
  glUseProgram(0);
  I.stats.cameras = static_cast<int>(I.passes.size());
  I.stats.cpuMs = std::chrono::duration<double, std::milli>(Clock::now() - I.frameStart).count();
  I.inFrame = false;
  return I.stats;
}

const FrameStats& Renderer::lastStats() const { return impl_->stats; }

std::optional<Vec2> Renderer::worldToScreen(Vec3 world) const {
  const Impl& I = *impl_;
  if (I.passes.empty()) return std::nullopt;
  return rh::gfx::worldToScreen(I.passes.back().camera,
                           {static_cast<float>(I.screenW), static_cast<float>(I.screenH)}, world);
}

}  // namespace rh::gfx
