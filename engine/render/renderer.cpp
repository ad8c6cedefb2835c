// SPDX-License-Identifier: MIT
// The game's renderer on OpenGL ES 3.0 through libepoxy: records a frame's draws, then sorts, culls,
// batches and submits them in endFrame. Each pass lives in its own file:
//   gpu_resources  meshes and textures          mesh_pass   instanced meshes, the Frame uniform block
//   sky_pass       the sky behind everything    blend_pass  blob shadows and particles
//   ui_batch       the 2D pass                  font_pages  GPU textures of font atlas pages
// This file holds the frame: camera passes in order, then the 2D pass.
#include "engine/render/renderer.h"

#include <algorithm>
#include <ctime>
#include <cmath>
#include <vector>

#include "engine/render/blend_pass.h"
#include "engine/render/font_pages.h"
#include "engine/render/gl_shared.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/overdraw_view.h"
#include "engine/render/program_cache.h"
#include "engine/render/render_math.h"
#include "engine/render/sky_pass.h"
#include "engine/render/ui_batch.h"

namespace rh::gfx {

using namespace detail;

namespace {


// Turns cameras into matrices, frustums and pixel rectangles, and replays the recorded passes
// against them. beginFrame empties the pass list, setCamera appends a pass, and the 3D draws go
// into the last one, with meshes tested against its frustum on the way in. 2D draws go straight to
// the UI batch and need no camera. endFrame clears the screen, runs renderPass over the list, then
// draws the batch. The state sits in Impl, where the passes link their programs from one cache, so
// switching the overdraw view means tearing the passes down and linking them again.
Mat4 projectionFor(const Camera& c, Vec2 screen) {
  float w = std::max(screen.x * c.viewport.w, 1.0f), h = std::max(screen.y * c.viewport.h, 1.0f);
  float nearZ = std::max(c.nearPlane, 1e-3f);
  // Keeps the far plane beyond the near one, so the depth range the projection divides by is not
  // zero: near 0.3 with far 0 gives 0.303.
  float farZ = std::max(c.farPlane, nearZ * 1.01f);
  return rmath::perspective(c.fovDeg, w / h, nearZ, farZ);
}

}  // namespace


std::optional<Vec2> worldToScreen(const Camera& camera, Vec2 screen, Vec3 world) {
  Mat4 vp = projectionFor(camera, screen) * rmath::viewMatrix(camera.position, camera.rotation);
  rmath::Vec4 c = rmath::mul(vp, {world.x, world.y, world.z, 1});
  // Points on or behind the camera plane have no place on screen; dividing by a negative w would
  // mirror them into view.
  if (c.w <= 1e-6f) return std::nullopt;
  float nx = c.x / c.w, ny = c.y / c.w;
  // Viewport fractions have their origin bottom-left; screen pixels top-left.
  float vx = camera.viewport.x * screen.x, vy = camera.viewport.y * screen.y;
  float vw = camera.viewport.w * screen.x, vh = camera.viewport.h * screen.y;
  float px = vx + (nx * 0.5f + 0.5f) * vw;
  float pyUp = vy + (ny * 0.5f + 0.5f) * vh;
  // With a viewport of {0, 0.5, 1, 0.5} on 800 x 600, the view's centre has ny = 0, so pyUp = 300
  // + 150 = 450 and the result is y = 150, the middle of the upper half.
  return Vec2{px, screen.y - pyUp};
}

std::string programCacheIn(const std::string& cacheDir) {
  // An empty folder stays empty, meaning no cache; appending to it would name a folder at the root
  // of the file system.
  return cacheDir.empty() ? std::string() : cacheDir + "/shader-cache";
}

struct Renderer::Impl {
  Log* log = nullptr;
  bool ready = false;

  ProgramCache programs;
  GpuResources res;
  MeshPass meshPass;
  SkyPass sky;
  BlendPass blend;
  UiBatch ui;
  FontPages fonts;
  OverdrawView overdrawView;
  bool overdraw = false;
  double counted = 0;  // fragments counted so far this frame (the overdraw view)

  // The frame being recorded.
  bool inFrame = false;
  // Set by the first camera-less draw and cleared by beginFrame, so a frame logs the warning once
  // and not for each draw.
  bool warnedNoCamera = false;
  double frameStartCpuMs = 0;
  int screenW = 0, screenH = 0;
  Environment env;
  // In setCamera order. Growing the list can move its elements, so a Pass pointer is good only
  // until the next setCamera.
  std::vector<Pass> passes;
  FrameStats stats;

  bool initPasses() {
    // Stops at the first failure, leaving the later passes without an init. Callers answer with
    // shutdownPasses, which reaches all four, so each pass's shutdown has to cope with never
    // having been set up.
    return meshPass.init(programs) && sky.init(programs) && blend.init(programs) && ui.init(programs);
  }
  void shutdownPasses() {
    meshPass.shutdown();
    sky.shutdown();
    blend.shutdown();
    ui.shutdown();
  }

  bool init(Log* lg, const std::string& cacheDir) {
    log = lg;
    res.log = lg;
    const double startMs = threadCpuMs();
    programs.open(cacheDir, log);
    // Has to come before initPasses, because the switch decides which kind of program the passes
    // link.
    setCountingFragments(false);
    overdraw = false;
    if (!initPasses()) {
      shutdown();
      return false;
    }
    if (programs.enabled() && log) {
      const ProgramCache::Stats& st = programs.stats();
      log->info("RENDER: " + std::to_string(st.loaded) + " shader programs from the cache, " +
                std::to_string(st.compiled) + " compiled, in " + std::to_string(threadCpuMs() - startMs) +
                " ms, on " + cacheDir);
    }
    // Raised only after every pass has linked. The destructor and endFrame go by this flag to tell
    // whether there is GL work to do.
    ready = res.ready = true;
    res.white = res.generatedTexture(GeneratedTexture::White);
    return true;
  }

  // Also the way out of a half-finished init, which calls it while ready is still false.
  void shutdown() {
    res.shutdown();
    fonts.shutdown();
    shutdownPasses();
    overdrawView.shutdown();
    // The counting switch is not a member of Impl, so it is put back here and does not outlast the
    // view.
    if (overdraw) setCountingFragments(false);
    overdraw = false;
    ready = res.ready = false;
  }

  // Gives the pass that 3D draws record into, or null when no camera is set yet this frame;
  // callers then drop the draw.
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

  bool setOverdraw(bool on) {
    // Before init nothing changes, and the answer says only whether the wanted state is already
    // the present one: asking for off returns true, asking for on returns false.
    if (!ready || on == overdraw) return on == overdraw;
    // The view's own resources are made on first use, before the passes are torn down, so a
    // failure here leaves the working programs in place.
    if (on && !overdrawView.ready() && !overdrawView.init(programs)) return false;
    // The old programs must go before initPasses, which overwrites their ids. Meshes, textures and
    // font pages are not touched, so their handles outlive the switch.
    shutdownPasses();
    setCountingFragments(on);
    overdraw = on;
    if (initPasses()) return true;
    // A counting twin failed: back to the plain programs.
    shutdownPasses();
    setCountingFragments(false);
    overdraw = false;
    initPasses();
    return false;
  }

  // Adds the fragments counted since the last call to one part of the frame's figures.
  void count(float FrameStats::Overdraw::*part) {
    if (!overdraw) return;
    const double now = overdrawView.counted(screenW, screenH);
    // overdrawView gives a running total, so only the growth since the last call belongs to this
    // part. On 1280 x 720 (921600 pixels), going from 921600 to 1382400 adds 0.5 fragments per
    // pixel. The sum builds up over all cameras.
    stats.overdraw.*part += static_cast<float>((now - counted) / (static_cast<double>(screenW) * screenH));
    // Moves the base forward. A part drawn without a count after it would be booked to the part
    // that follows.
    counted = now;
  }

  void endShadowed() {
    if (!ui.endShadowed() && log)
      log->warn("RENDER: endShadowed without beginShadowed, on frame " + std::to_string(screenW) + "x" +
                std::to_string(screenH));
  }

  // Draws one camera: opaque meshes first to fill the depth buffer, the sky where they left gaps,
  // then the blended layers, which test depth but do not write it.
  void renderPass(Pass& p) {
    const int* vp = p.viewportPx;
    // A viewport that rounds to nothing, or lies off the screen, draws nothing; endFrame still
    // includes it in stats.cameras.
    if (vp[2] <= 0 || vp[3] <= 0) return;
    gl().glViewport(vp[0], vp[1], vp[2], vp[3]);
    // glClear ignores the viewport and obeys the scissor. Without it, a small second camera would
    // wipe the whole screen.
    gl().glEnable(GL_SCISSOR_TEST);
    gl().glScissor(vp[0], vp[1], vp[2], vp[3]);
    // The write masks apply to glClear too: with depth writes off, the clear below would leave the
    // old depth in place.
    gl().glDepthMask(GL_TRUE);
    gl().glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (p.camera.clear) {
      case CameraClear::Sky:
        gl().glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1);
        {
          DriverTime t(stats);
          // Colour is left alone, since the sky is drawn later over every pixel that opaque meshes
          // did not cover.
          gl().glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        break;
      case CameraClear::SolidColor:
        // The overdraw view clears to a count of none.
        if (overdraw) gl().glClearColor(0, 0, 0, 0);
        else gl().glClearColor(p.camera.background.r, p.camera.background.g, p.camera.background.b, 1);
        {
          DriverTime t(stats);
          gl().glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        break;
      case CameraClear::DepthOnly: {
        DriverTime t(stats);
        gl().glClear(GL_DEPTH_BUFFER_BIT);
      }
        break;
      case CameraClear::Nothing:
        break;
    }
    // The mirrored view matrix turns the world's outward winding clockwise on screen.
    gl().glFrontFace(GL_CW);
    gl().glCullFace(GL_BACK);
    gl().glEnable(GL_DEPTH_TEST);
    gl().glDepthFunc(GL_LESS);
    useBlend(Blend::Off);

    meshPass.uploadFrameBlock(p, env);
    // drawOpaque and drawTransparent are not given the pass: they work from what prepare set up,
    // so it runs first for each camera.
    meshPass.prepare(p, res, stats);
    meshPass.drawOpaque(res, stats);
    count(&FrameStats::Overdraw::opaque);

    gl().glDisable(GL_CULL_FACE);
    if (p.camera.clear == CameraClear::Sky) {
      // The sky lies exactly at the cleared depth of 1, which GL_LESS would reject.
      gl().glDepthFunc(GL_LEQUAL);
      gl().glDepthMask(GL_FALSE);
      sky.draw(p, env, stats);
      count(&FrameStats::Overdraw::sky);
    }

    // Comes after the sky, because sky.draw leaves blending off.
    useBlend(Blend::Alpha);
    gl().glDepthMask(GL_FALSE);
    gl().glDepthFunc(GL_LEQUAL);
    blend.drawShadows(p, res, stats);
    count(&FrameStats::Overdraw::shadows);

    // Depth writes stay off from the shadows to the particles: opaque meshes still hide these
    // layers, but the layers do not hide each other, so their look depends on draw order.
    gl().glDepthFunc(GL_LESS);
    meshPass.drawTransparent(res, stats);
    count(&FrameStats::Overdraw::transparent);
    gl().glDisable(GL_CULL_FACE);
    blend.drawParticles(p, res, stats);
    count(&FrameStats::Overdraw::particles);

    gl().glDepthMask(GL_TRUE);
    useBlend(Blend::Off);
    // Otherwise the 2D pass would start out confined to this camera's rectangle.
    gl().glDisable(GL_SCISSOR_TEST);
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() {
  // Makes no GL calls when init never succeeded or shutdown has already run.
  if (impl_->ready) impl_->shutdown();
}

bool Renderer::init(Log* log, const std::string& programCache) {
  // A second init frees the first one's objects before making new ones.
  if (impl_->ready) impl_->shutdown();
  return impl_->init(log, programCache);
}

Renderer::ProgramStats Renderer::programStats() const {
  const ProgramCache::Stats& s = impl_->programs.stats();
  return {s.loaded, s.compiled, s.stored, s.rejected};
}
void Renderer::shutdown() { impl_->shutdown(); }
bool Renderer::ready() const { return impl_->ready; }

MeshHandle Renderer::uploadMesh(const MeshData& mesh) { return impl_->res.upload(mesh); }

bool Renderer::updateMesh(MeshHandle h, const MeshData& data) {
  GpuMesh* m = impl_->res.mesh(h);
  if (!m || data.empty()) return false;
  // Every index is checked before fill, so a refused update leaves the old mesh as it was and no
  // draw can reach past the vertices.
  for (uint32_t i : data.indices)
    if (i >= data.vertices.size()) return false;
  impl_->res.fill(*m, data);
  return true;
}

void Renderer::releaseMesh(MeshHandle h) { impl_->res.release(h); }

bool Renderer::isValid(MeshHandle h) const { return impl_->res.mesh(h) != nullptr; }

Bounds Renderer::meshBounds(MeshHandle h) const {
  GpuMesh* m = impl_->res.mesh(h);
  return m ? m->bounds : Bounds{};
}

TextureHandle Renderer::createTexture(const Image& image, const TextureOptions& options) {
  // Counts in size_t, as a large picture's byte count can pass the range of int. A 4 x 2 image
  // needs 32 bytes; with fewer, create gets an empty size and a null pointer, so it cannot read
  // past the buffer.
  if (image.rgba.size() < static_cast<size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4)
    return impl_->res.create(0, 0, nullptr, options);
  return impl_->res.create(image.width, image.height, image.rgba.data(), options);
}

// There is no length to check here: the caller vouches that rgba holds w * h * 4 bytes.
TextureHandle Renderer::createTexture(int w, int h, const uint8_t* rgba, const TextureOptions& options) {
  return impl_->res.create(w, h, rgba, options);
}

TextureHandle Renderer::loadTexture(const std::string& path, const TextureOptions& options) {
  std::optional<Image> img = loadImage(path, impl_->log);
  if (!img) return {};
  return createTexture(*img, options);
}

TextureHandle Renderer::generatedTexture(GeneratedTexture kind) { return impl_->res.generatedTexture(kind); }

bool Renderer::updateTexture(TextureHandle h, const Image& image) {
  GpuTexture* t = impl_->res.texture(h);
  if (!t || image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
    return false;
  GpuResources::uploadPixels(*t, image.width, image.height, image.rgba.data());
  return true;
}

void Renderer::releaseTexture(TextureHandle h) { impl_->res.release(h); }

bool Renderer::isValid(TextureHandle h) const { return impl_->res.texture(h) != nullptr; }

Vec2 Renderer::textureSize(TextureHandle h) const {
  GpuTexture* t = impl_->res.texture(h);
  return t ? Vec2{static_cast<float>(t->width), static_cast<float>(t->height)} : Vec2{};
}

void Renderer::releaseFont(const Font& font) { impl_->fonts.release(font); }

void Renderer::beginFrame(int w, int h) {
  Impl& I = *impl_;
  I.frameStartCpuMs = threadCpuMs();
  I.inFrame = true;
  I.warnedNoCamera = false;
  // At least one pixel each way, because count() divides by the screen's area.
  I.screenW = std::max(w, 1);
  I.screenH = std::max(h, 1);
  I.passes.clear();
  I.ui.beginFrame();
  I.fonts.beginFrame();
  // Until this point lastStats still gives the previous frame's figures.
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
  // Counted from the bottom like GL's own viewport, so no flip is needed.
  int y0 = static_cast<int>(std::lround(std::clamp(v.y, 0.0f, 1.0f) * screen.y));
  // Rounds edges, not sizes, so neighbouring viewports meet exactly. On a screen 801 wide, halves
  // become 0 to 401 and 401 to 801; rounding each width instead would give 401 twice and overlap
  // by a pixel.
  int x1 = static_cast<int>(std::lround(std::clamp(v.x + v.w, 0.0f, 1.0f) * screen.x));
  int y1 = static_cast<int>(std::lround(std::clamp(v.y + v.h, 0.0f, 1.0f) * screen.y));
  p.viewportPx[0] = x0;
  p.viewportPx[1] = y0;
  p.viewportPx[2] = std::max(x1 - x0, 0);
  p.viewportPx[3] = std::max(y1 - y0, 0);
  I.passes.push_back(std::move(p));
}

// renderPass reads env during endFrame, so the last value set before then lights every camera.
// drawShadow hands it over while recording, so set it before the shadows.
void Renderer::setEnvironment(const Environment& environment) { impl_->env = environment; }
const Environment& Renderer::environment() const { return impl_->env; }

void Renderer::drawMesh(MeshHandle mesh, const Mat4& model, const Material& material) {
  Impl& I = *impl_;
  GpuMesh* m = I.res.mesh(mesh);
  if (!m) return;
  Pass* p = I.currentPass();
  if (!p) return;
  Vec3 c = model.transformPoint(m->center);
  // The largest scale keeps the whole mesh inside the sphere under uneven scaling: radius 2 with
  // scales 1, 3, 1 becomes 6.
  float r = m->radius * rmath::maxScale(model);
  if (!p->frustum.sphereVisible(c, r)) {
    I.stats.meshesCulled++;
    return;
  }
  Vec3 d = c - p->camera.position;
  float d2 = dot(d, d);
  // Stores the squared distance to the sphere's centre and the distance to its far side. A centre
  // offset of (3, 0, 4) with r = 2 gives 25 and 7.
  MeshDraw draw{idIndex(mesh.id), model, material, d2, std::sqrt(d2) + r};
  (material.transparent ? p->transparent : p->opaque).push_back(draw);
}

void Renderer::drawShadow(Vec3 g, Vec2 size, float headingDeg, float strength) {
  if (Pass* p = impl_->currentPass()) BlendPass::addShadow(*p, impl_->env, g, size, headingDeg, strength);
}

void Renderer::drawParticles(std::span<const Particle> particles, TextureHandle texture, bool additive) {
  if (Pass* p = impl_->currentPass()) BlendPass::addParticles(*p, particles, texture, additive);
}

void Renderer::drawRect(const Rect& rect, const RectStyle& style) {
  impl_->ui.emitRect(rect, style, impl_->res.texture(style.texture));
}

void Renderer::drawRect(const Rect& rect, Color color, TextureHandle texture, Rect uv, const Fill& fill) {
  RectStyle s;
  s.color = color;
  s.texture = texture;
  s.uv = uv;
  s.fill = fill;
  impl_->ui.emitRect(rect, s, impl_->res.texture(texture));
}

void Renderer::drawRoundedRect(const Rect& rect, float radius, Color color, float softness) {
  RectStyle s;
  s.color = color;
  s.cornerRadius = radius;
  s.softness = softness;
  impl_->ui.emitRect(rect, s);
}

void Renderer::drawText(const Font& font, int size, std::string_view text, const Rect& box, TextAlign align,
                        Color color, bool wrap) {
  if (!font.valid() || text.empty()) return;
  impl_->ui.emitText(font, font.layout(text, size, box, align, wrap), color, impl_->fonts);
}

void Renderer::drawTextLayout(const Font& font, const TextLayout& layout, Color color) {
  impl_->ui.emitText(font, layout, color, impl_->fonts);
}

void Renderer::beginShadowed(Vec2 offset, Color shadowColor) {
  impl_->ui.beginShadowed(offset, shadowColor);
}

void Renderer::endShadowed() { impl_->endShadowed(); }

void Renderer::drawShadowed(Vec2 offset, Color shadowColor, const std::function<void()>& draw) {
  beginShadowed(offset, shadowColor);
  // An empty function is allowed, and the group is still closed after it.
  if (draw) draw();
  endShadowed();
}

void Renderer::pushClip(const Rect& rect) { impl_->ui.pushClip(rect); }
void Renderer::popClip() { impl_->ui.popClip(); }

FrameStats Renderer::endFrame() {
  Impl& I = *impl_;
  // Without a matching beginFrame nothing is drawn, and the last figures come back unchanged.
  if (!I.ready || !I.inFrame) return I.stats;
  while (I.ui.inShadowGroup()) I.ui.endShadowed();
  // Start from a clean slate: any part of the screen no camera covers reads black.
  gl().glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl().glViewport(0, 0, I.screenW, I.screenH);
  // A scissor or mask still set would keep the clear from reaching the whole screen.
  gl().glDisable(GL_SCISSOR_TEST);
  gl().glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl().glDepthMask(GL_TRUE);
  gl().glClearColor(0, 0, 0, 1);
  {
    DriverTime t(I.stats);
    gl().glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  I.counted = 0;
  for (Pass& p : I.passes) I.renderPass(p);
  I.ui.render(I.screenW, I.screenH, I.res, I.fonts, I.stats);
  if (I.overdraw) {
    // Taken before show, which replaces the counts on screen with the colours of the view.
    I.count(&FrameStats::Overdraw::interface);
    I.overdrawView.show(I.screenW, I.screenH, I.stats);
  }
  gl().glUseProgram(0);
  I.stats.cameras = static_cast<int>(I.passes.size());
  // Includes the time the caller spent recording, not just this method.
  I.stats.cpuMs = threadCpuMs() - I.frameStartCpuMs;
  I.inFrame = false;
  return I.stats;
}

bool Renderer::setOverdraw(bool on) { return impl_->setOverdraw(on); }
bool Renderer::overdraw() const { return impl_->overdraw; }

const FrameStats& Renderer::lastStats() const { return impl_->stats; }

std::optional<Vec2> Renderer::worldToScreen(Vec3 world) const {
  const Impl& I = *impl_;
  // The passes survive endFrame, so this keeps answering for the last camera until the next
  // beginFrame.
  if (I.passes.empty()) return std::nullopt;
  return rh::gfx::worldToScreen(I.passes.back().camera,
                           {static_cast<float>(I.screenW), static_cast<float>(I.screenH)}, world);
}

}  // namespace rh::gfx

