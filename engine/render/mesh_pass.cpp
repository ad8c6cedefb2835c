// SPDX-License-Identifier: MIT
#include "engine/render/mesh_pass.h"
#include "engine/render/program_cache.h"

#include <algorithm>
#include <tuple>

namespace rh::gfx::detail {

namespace {

// Meshes are drawn instanced: everything that differs between two copies of a mesh is an instance
// attribute, so repeated props cost one draw.
// Lit and fogged per vertex: the light is the sun's lambert (with a touch of wrap) and the sky's
// ambient, the fog a function of the distance; a low-poly model is flat shaded, so they are worked
// out at the corners and interpolated, and a pixel is one multiply and add of the texture (or
// nothing at all without one): on a software rasteriser the pixels are most of a frame.
constexpr const char* kMeshVs = "#version 300 es\n" RH_FRAME_BLOCK R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 iModel;     // 4..7
layout(location = 8) in mat3 iNormalMat; // 8..10
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iTexST;    // scale.xy, offset.zw
layout(location = 13) in vec4 iGlow;    // emission rgb; 0 lit, 1 unlit, 2 lit on both sides
// The pixel's colour is texture * vScale + vAdd: the lit and fogged paint, and the lamps' glow
// and the fog colour; without a texture their sum, vColor.
#ifdef TEXTURED
out vec4 vScale;
out vec3 vAdd;
out vec2 vUv;
#else
out vec4 vColor;
#endif
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vec4 paint = aColor * iColor;
#ifdef TEXTURED
  vUv = aUv * iTexST.xy + iTexST.zw;
#endif
  vec3 n = normalize(iNormalMat * aNormal);
  // A face of a double-sided material seen from behind is lit from its other side (a one-sided
  // face is only drawn from the front).
  vec3 toCam = uCamPos.xyz - w.xyz;
  if (iGlow.a > 1.5 && dot(n, toCam) < 0.0) n = -n;
  float ndl = dot(n, uSunDir.xyz);
  float diffuse = max((ndl + 0.25) / 1.25, 0.0);
  // Sky light from above, a little less from the sides, less again from below.
  vec3 ambient = uAmbient.rgb * (0.82 + 0.18 * n.y);
  bool unlit = iGlow.a > 0.5 && iGlow.a < 1.5;
  vec3 light = unlit ? vec3(1.0) : ambient + uSunColor.rgb * diffuse;
  // Lamps light up as the sun goes down; in daylight they are painted parts like any other.
  vec3 glow = unlit ? vec3(0.0) : iGlow.rgb * uFog.w;
  float fog = clamp((length(toCam) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
  vec4 scale = vec4(paint.rgb * light * (1.0 - fog), paint.a);
  vec3 add = glow * (1.0 - fog) + uFogColor.rgb * fog;
#ifdef TEXTURED
  vScale = scale;
  vAdd = add;
#else
  vColor = vec4(scale.rgb + add, scale.a);
#endif
  gl_Position = uViewProj * w;
}
)";

constexpr const char* kMeshFs = "#version 300 es\nprecision highp float;\n" R"(
#ifdef TEXTURED
in vec4 vScale;
in vec3 vAdd;
in vec2 vUv;
uniform sampler2D uTex;
#else
in vec4 vColor;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 t = texture(uTex, vUv);
  fragColor = vec4(t.rgb * vScale.rgb + vAdd, t.a * vScale.a);
#else
  // Untextured draws skip the sampler: on a software rasteriser the lookup is most of a pixel's cost.
  fragColor = vColor;
#endif
}
)";

Instance instanceOf(const MeshDraw& d) {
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
  in.glow[0] = mt.emission.r;
  in.glow[1] = mt.emission.g;
  in.glow[2] = mt.emission.b;
  in.glow[3] = mt.unlit ? 1.0f : mt.doubleSided ? 2.0f : 0.0f;
  return in;
}

}  // namespace

bool MeshPass::init(ProgramCache& programs) {
  program_ = programs.link(withDefine(kMeshVs, "TEXTURED").c_str(), withDefine(kMeshFs, "TEXTURED").c_str(), "mesh");
  plainProgram_ = program_ ? programs.link(kMeshVs, kMeshFs, "mesh-plain") : 0;
  if (!program_ || !plainProgram_) return false;
  texLoc_ = gl().glGetUniformLocation(program_, "uTex");
  for (GLuint p : {program_, plainProgram_}) {
    GLuint block = gl().glGetUniformBlockIndex(p, "Frame");
    if (block != GL_INVALID_INDEX) gl().glUniformBlockBinding(p, block, kFrameBinding);
  }
  // A software driver shades a frame on its own threads only once it is flushed, while the vertex
  // work and binning run here: parts of 8000 triangles let the two overlap (a heavy truck
  // transport frame went from 19.7 to 14.3 ms). A graphics card, a tiled one above all, wants
  // the whole frame at once.
  flushTriangles_ = softwareRasteriser() ? 8000 : 0;
  gl().glGenBuffers(1, &frameUbo_);
  gl().glBindBuffer(GL_UNIFORM_BUFFER, frameUbo_);
  gl().glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
  gl().glBindBuffer(GL_UNIFORM_BUFFER, 0);
  gl().glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameUbo_);
  gl().glGenBuffers(1, &instanceVbo_);
  return true;
}

void MeshPass::shutdown() {
  for (GLuint* p : {&program_, &plainProgram_})
    if (*p) {
      gl().glDeleteProgram(*p);
      *p = 0;
    }
  for (GLuint* b : {&frameUbo_, &instanceVbo_})
    if (*b) {
      gl().glDeleteBuffers(1, b);
      *b = 0;
    }
  instances_.clear();
  opaqueRuns_.clear();
  transparentRuns_.clear();
}

// The pass's camera, light and fog into the Frame block both 3D shaders read.
void MeshPass::uploadFrameBlock(const Pass& p, const Environment& env) {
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
  put(f.fog, env.fogStart, 1.0f / range, env.fog ? 1.0f : 0.0f, lampGlow(env));
  put(f.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
  gl().glBindBuffer(GL_UNIFORM_BUFFER, frameUbo_);
  gl().glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof f, &f);
  gl().glBindBuffer(GL_UNIFORM_BUFFER, 0);
  // Bound again each pass: another renderer on the same context may have taken the binding point.
  gl().glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameUbo_);
}



// Turns a sorted draw list into runs: draws that follow on with the same mesh, texture and culling
// share one instanced call.
void MeshPass::buildRuns(const std::vector<MeshDraw>& list, GpuResources& res, std::vector<MeshRun>& runs) {
  GLuint wt = res.whiteTex();
  for (const MeshDraw& d : list) {
    if (!res.meshes[d.mesh].alive) continue;
    GLuint tex = res.glTextureOr(d.material.texture, wt);
    bool cull = !d.material.doubleSided;
    if (runs.empty() || runs.back().mesh != d.mesh || runs.back().tex != tex || runs.back().cull != cull)
      runs.push_back({d.mesh, tex, cull, static_cast<uint32_t>(instances_.size()), 0, d.farSide});
    instances_.push_back(instanceOf(d));
    runs.back().count++;
  }
}

void MeshPass::draw(const std::vector<MeshRun>& runs, GpuResources& res, FrameStats& stats) {
  if (runs.empty()) return;
  gl().glUseProgram(program_);
  gl().glUniform1i(texLoc_, 0);
  gl().glActiveTexture(GL_TEXTURE0);
  const GLuint white = res.whiteTex();
  GLuint boundTex = ~0u, boundProgram = program_;
  int cull = -1;
  int sinceFlush = 0;  // triangles handed over since the last flush
  for (const MeshRun& r : runs) {
    GpuMesh& m = res.meshes[r.mesh];
    // The white texture multiplies by one: those runs take the program without a sampler.
    if (GLuint want = r.tex == white ? plainProgram_ : program_; want != boundProgram) {
      gl().glUseProgram(want);
      boundProgram = want;
    }
    if (r.tex != boundTex && r.tex != white) {
      gl().glBindTexture(GL_TEXTURE_2D, r.tex);
      boundTex = r.tex;
    }
    if (int want = r.cull ? 1 : 0; want != cull) {
      if (want)
        gl().glEnable(GL_CULL_FACE);
      else
        gl().glDisable(GL_CULL_FACE);
      cull = want;
    }
    gl().glBindVertexArray(m.vao);
    gl().glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // ES 3.0 has no base instance: point the instance attributes at the run's first instance.
    size_t base = static_cast<size_t>(r.first) * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
      gl().glVertexAttribPointer(kInstanceFirstAttrib + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
      gl().glVertexAttribPointer(kInstanceFirstAttrib + 4 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * 12));
    gl().glVertexAttribPointer(kInstanceFirstAttrib + 7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    gl().glVertexAttribPointer(kInstanceFirstAttrib + 8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, texST)));
    gl().glVertexAttribPointer(kInstanceFirstAttrib + 9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, glow)));
    {
      DriverTime t(stats);
      gl().glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(r.count));
    }
    stats.drawCalls++;
    const int triangles = m.indexCount / 3 * static_cast<int>(r.count);
    stats.triangles += triangles;
    if (flushTriangles_ > 0 && (sinceFlush += triangles) >= flushTriangles_) {
      DriverTime t(stats);
      gl().glFlush();
      sinceFlush = 0;
    }
    stats.meshesDrawn += static_cast<int>(r.count);
  }
  if (sinceFlush > 0) {  // the rest, while the sky, particles and interface are set up
    DriverTime t(stats);
    gl().glFlush();
  }
  gl().glBindVertexArray(0);
}

// Opaque draws go by state (program, texture, culling, mesh) so copies of a mesh share a call, and
// front to back within that; the runs then go nearest first so the depth test still saves shading.
// A run's place is the far side of its nearest copy's bounds, so big things that rarely hide
// anything (the ground, a road, a hill under the camera) go after what stands on them, and the
// pixels they would have shaded in vain are rejected by the depth test instead.
// Transparent draws keep strict back-to-front order and only merge neighbours.
void MeshPass::prepare(Pass& p, GpuResources& res, FrameStats& stats) {
  opaqueRuns_.clear();
  transparentRuns_.clear();
  instances_.clear();
  GLuint wt = res.whiteTex();
  auto key = [&](const MeshDraw& d) {
    return std::tuple(res.glTextureOr(d.material.texture, wt), d.material.doubleSided, d.mesh);
  };
  std::sort(p.opaque.begin(), p.opaque.end(), [&](const MeshDraw& a, const MeshDraw& b) {
    auto ka = key(a), kb = key(b);
    return ka != kb ? ka < kb : a.depth < b.depth;
  });
  buildRuns(p.opaque, res, opaqueRuns_);
  std::stable_sort(opaqueRuns_.begin(), opaqueRuns_.end(),
                   [](const MeshRun& a, const MeshRun& b) { return a.depth < b.depth; });
  std::sort(p.transparent.begin(), p.transparent.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
  buildRuns(p.transparent, res, transparentRuns_);
  if (instances_.empty()) return;
  gl().glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  DriverTime t(stats);
  gl().glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
}

}  // namespace rh::gfx::detail
