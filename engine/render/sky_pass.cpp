// SPDX-License-Identifier: MIT
#include "engine/render/sky_pass.h"
#include "engine/render/program_cache.h"

#include <algorithm>
#include <cmath>

namespace rh::gfx::detail {

namespace {

// Draws the sky gradient as one screen-filling triangle, then adds the sun's glow as a square
// blended over it. Neither shape has a vertex buffer: the shaders build corners from gl_VertexID,
// and draw supplies camera axes, colours and the sun's direction as uniforms. Both lie on the far
// plane, so draw relies on its caller for a depth test that lets equal depth pass and for depth
// writes being off. init must succeed before draw.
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

// The ray is normalised per pixel, as interpolation does not keep its length. The power makes the
// colour change fastest near the horizon: at d.y = 0.1 the mix is already about 40% uTop. Below,
// the darkening is complete at d.y = -0.25.
constexpr const char* kSkyFs = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vRay);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 col = mix(uHorizon, uTop, pow(up, 0.4));
  col = mix(col, uHorizon * 0.92, clamp(-d.y * 4.0, 0.0, 1.0));  // a touch darker below the horizon
  fragColor = vec4(col, 1.0);
}
)";

// The sun's disc and glow, added over the sky where they show: a square on the far plane around
// the sun holding the whole glow (outside it the glow is under half a step of colour), so the
// sky's other pixels skip the two powers.
constexpr float kGlowCos = 0.8426f;  // pow(s, 24) * 0.12 < 0.5 / 255 beyond
// Within about 8 degrees of vertical the helper axis changes to X, because a cross product with a
// nearly parallel axis shrinks towards zero. The w of 0 drops the camera's position, and xyww puts
// the depth at exactly 1.
constexpr const char* kSunVs = R"(#version 300 es
uniform mat4 uViewProj;
uniform vec3 uSunDir;  // towards the sun
uniform vec2 uHalf;    // the square's half size at unit distance, and 0
out vec3 vRay;
void main() {
  vec3 a = abs(uSunDir.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
  vec3 u = normalize(cross(uSunDir, a)), v = cross(uSunDir, u);
  vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vRay = uSunDir + (u * p.x + v * p.y) * uHalf.x;
  vec4 c = uViewProj * vec4(vRay, 0.0);  // a direction: as far as the sky
  gl_Position = c.xyww;
}
)";

// The power of 600 makes the small disc, the power of 24 the wide glow. At s = 0.999 they add
// about 0.49 and 0.12; at 0.99 the disc is down to 0.002 while the glow still gives 0.09. The max
// keeps pow away from negative bases, where it is undefined.
constexpr const char* kSunFs = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  float s = max(dot(normalize(vRay), uSunDir), 0.0);
  fragColor = vec4(uSunColor * (pow(s, 600.0) * 0.9 + pow(s, 24.0) * 0.12), 1.0);
}
)";

}  // namespace

bool SkyPass::init(ProgramCache& programs) {
  program_ = programs.link(kSkyVs, kSkyFs, "sky");
  // Skipped when the first link failed. A program that did link stays in its member for shutdown
  // to free.
  sunProgram_ = program_ ? programs.link(kSunVs, kSunFs, "sun") : 0;
  if (!program_ || !sunProgram_) return false;
  auto U = [&](const char* n) { return gl().glGetUniformLocation(program_, n); };
  // Filled by position, so the names must follow the order of the struct's fields; a swap would
  // send a colour to an axis.
  su = {U("uRight"), U("uUp"), U("uForward"), U("uTop"), U("uHorizon")};
  auto S = [&](const char* n) { return gl().glGetUniformLocation(sunProgram_, n); };
  sun = {S("uViewProj"), S("uSunDir"), S("uSunColor"), S("uHalf")};
  gl().glGenVertexArrays(1, &emptyVao_);
  return true;
}

void SkyPass::shutdown() {
  if (program_) gl().glDeleteProgram(program_);
  if (sunProgram_) gl().glDeleteProgram(sunProgram_);
  if (emptyVao_) gl().glDeleteVertexArrays(1, &emptyVao_);
  // Zeroed ids make a second shutdown do nothing and let init start afresh.
  program_ = sunProgram_ = emptyVao_ = 0;
}

void SkyPass::draw(const Pass& p, const Environment& env, FrameStats& stats) {
  gl().glUseProgram(program_);
  const Camera& c = p.camera;
  // Half the view's height at unit distance. The clamp stays short of 180 degrees, where the
  // tangent of the half angle has no finite value.
  float th = std::tan(std::clamp(c.fovDeg, 1.0f, 179.0f) * kDegToRad * 0.5f);
  float aspect =
      static_cast<float>(std::max(p.viewportPx[2], 1)) / static_cast<float>(std::max(p.viewportPx[3], 1));
  Quat r = c.rotation.normalized();
  // At 90 degrees on a 1600 x 800 viewport, th is 1 and aspect 2, so the ray at the right edge is
  // forward plus twice the right axis.
  Vec3 right = r * Vec3::right() * (th * aspect), up = r * Vec3::up() * th, fwd = r * Vec3::forward();
  gl().glUniform3f(su.right, right.x, right.y, right.z);
  gl().glUniform3f(su.up, up.x, up.y, up.z);
  gl().glUniform3f(su.forward, fwd.x, fwd.y, fwd.z);
  gl().glUniform3f(su.top, env.skyTop.r, env.skyTop.g, env.skyTop.b);
  gl().glUniform3f(su.horizon, env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
  gl().glBindVertexArray(emptyVao_);
  {
    DriverTime t(stats);
    // IDs 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole
    // viewport.
    gl().glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  stats.drawCalls++;
  stats.triangles++;
  // The sun, when its square is in view (else the clipper leaves nothing of it).
  Vec3 toSun = (-env.sunDirection).normalized();
  gl().glUseProgram(sunProgram_);
  gl().glUniformMatrix4fv(sun.viewProj, 1, GL_FALSE, p.viewProj.m);
  gl().glUniform3f(sun.sunDir, toSun.x, toSun.y, toSun.z);
  gl().glUniform3f(sun.sunColor, env.sunColor.r, env.sunColor.g, env.sunColor.b);
  // The tangent of the glow's angle: about 0.639, for a cosine of 0.8426 or some 32.6 degrees.
  gl().glUniform2f(sun.half, std::sqrt(1 - kGlowCos * kGlowCos) / kGlowCos, 0);
  useBlend(Blend::Additive);
  {
    DriverTime t(stats);
    gl().glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  useBlend(Blend::Off);
  gl().glBindVertexArray(0);
  stats.drawCalls++;
  stats.triangles += 2;
}

}  // namespace rh::gfx::detail
