// SPDX-License-Identifier: MIT
// What the renderer's parts share: the GPU vertex layouts, the recorded camera pass, GPU mesh and
// texture slots, handle packing and the GL helpers. Internal to engine/render.
#pragma once

#include "engine/render/gl_library.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/render_math.h"
#include "engine/render/renderer.h"

namespace rh::gfx::detail {

class ProgramCache;

// Values that change once per camera pass, shared by the mesh and blend shaders (std140).
#define RH_FRAME_BLOCK \
  "layout(std140) uniform Frame {\n" \
  "  mat4 uViewProj;\n" \
  "  vec4 uSunDir;     // towards the sun\n" \
  "  vec4 uSunColor;\n" \
  "  vec4 uAmbient;\n" \
  "  vec4 uCamPos;\n" \
  "  vec4 uFog;        // start, 1 / (end - start), on, how brightly lamps glow\n" \
  "  vec4 uFogColor;\n" \
  "};\n"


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
  float glow[4];  // emission rgb; 0 lit, 1 unlit, 2 lit on both sides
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



inline uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
inline void packColor(uint8_t* out, Color c) {
  out[0] = toByte(c.r);
  out[1] = toByte(c.g);
  out[2] = toByte(c.b);
  out[3] = toByte(c.a);
}

// Handles: index + 1 in the low 20 bits, generation in the high 12.
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
inline uint32_t makeId(uint32_t index, uint32_t gen) {
  return ((gen & 0xFFF) << kIndexBits) | ((index + 1) & kIndexMask);
}
inline uint32_t idIndex(uint32_t id) { return (id & kIndexMask) - 1; }
inline uint32_t idGen(uint32_t id) { return id >> kIndexBits; }

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Bounds bounds;
  Vec3 center;
  float radius = 0;
  uint32_t gen = 1;
  bool alive = false;
};

// Where a picture has anything to show, read when it is uploaded, so the 2D pass can shade less:
// `opaque` when every pixel is; `cut` the clear triangles at its corners, as the smallest x + y of
// a pixel that is not clear with x and y counted in pixels from each corner inwards (top-left,
// top-right, bottom-right, bottom-left). A round button's picture is drawn as an octagon.
struct Coverage {
  bool opaque = false;
  float cut[4] = {0, 0, 0, 0};
};
Coverage coverageOf(int w, int h, const uint8_t* rgba);

struct GpuTexture {
  GLuint tex = 0;
  int width = 0, height = 0;
  Coverage coverage;
  TextureOptions options;
  uint32_t gen = 1;
  bool alive = false;
};

struct MeshDraw {
  uint32_t mesh;  // slot index
  Mat4 model;
  Material material;
  float depth;  // squared distance from the camera to the bounds centre
  float farSide;  // distance from the camera to the far side of the bounding sphere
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


// This thread's CPU time: a loaded machine stretches wall time, not this.
double threadCpuMs();

// Adds the CPU time of the GL calls in its scope to the frame's driver share: on a software
// rasteriser a draw call does the vertex work there and then, and the game's own cost is the rest.
class DriverTime {
 public:
  explicit DriverTime(FrameStats& stats) : stats_(stats), start_(threadCpuMs()) {}
  ~DriverTime() { stats_.driverMs += threadCpuMs() - start_; }
  DriverTime(const DriverTime&) = delete;
  DriverTime& operator=(const DriverTime&) = delete;

 private:
  FrameStats& stats_;
  double start_;
};

// One vertex attribute of the bound buffer; bytes are read as 0..1 (colours).
inline void attrib(GLuint index, GLint count, GLenum type, size_t stride, size_t offset) {
  gl().glEnableVertexAttribArray(index);
  gl().glVertexAttribPointer(index, count, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                        static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
}

// True when the current context draws on the CPU (Mesa's llvmpipe, softpipe or swrast).
bool softwareRasteriser();

// A shader source with `#define <define>` after its #version line: one source, several programs.
std::string withDefine(const char* source, const char* define);

// Compiles and links a program; 0 (with a "RENDER: ..." log line naming the program) when it fails.
// `retrievable`: the driver is asked to keep the linked binary for glGetProgramBinary.
GLuint linkProgram(const char* vs, const char* fs, const char* name, Log* log, bool retrievable = false);

// The overdraw view counts the fragments each pixel shades: every fragment shader then ends by
// writing one step of red (1/255), and every draw adds what it writes whatever its own blending.
// `countingShader` turns a fragment shader into its counting twin; `useBlend` is how each pass asks
// for its blending, so the view holds for all of them.
constexpr float kOverdrawStep = 1.0f / 255.0f;
std::string countingShader(const char* fs);
enum class Blend { Off, Alpha, Additive };
void useBlend(Blend mode);
void setCountingFragments(bool on);
bool countingFragments();


}  // namespace rh::gfx::detail
