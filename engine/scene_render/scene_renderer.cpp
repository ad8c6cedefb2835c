// SPDX-License-Identifier: MIT
#include "engine/scene_render/scene_renderer.h"

#include <algorithm>

#include "engine/media/render_index.h"
#include "engine/render/models.h"
#include "engine/scene_render/ui_fonts.h"
#include "engine/ui/ui_system.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/render_settings.h"
#include "platform/ui_rect_transform.h"
#include "platform/world.h"

namespace rh {

namespace {
// Models a scene names as one that are drawn as parts, each tinted by one of the renderer's
// materials: the first material paints the bodywork, the second (if any) the frame and trim.
struct Part {
  // Passed to mesh(), so a part shared by several composites is uploaded once.
  const char* model;
  // Index into the mesh component's material list; an index past its end draws the part with a
  // default material.
  size_t material;
};
// Keyed by the name a scene gives. Parts are drawn in list order with the same model matrix, so
// they must be modelled around one common origin. For "truck", the chassis takes material 1 and
// the cab material 0.
const std::map<std::string, std::vector<Part>, std::less<>> kComposites = {
    {"truck", {{"truck_chassis", 1}, {"truck_cab", 0}}},
    {"truck_van", {{"truck_chassis", 1}, {"truck_cab", 0}, {"van_body", 1}}},
    {"truck_tipper", {{"truck_chassis", 1}, {"truck_cab", 0}, {"tipper_body", 1}}},
};
}  // namespace

// Stores the two references only; models and textures are uploaded when first drawn. The renderer
// must outlive this object, because the destructor releases through it.
SceneRenderer::SceneRenderer(gfx::Renderer& renderer, World& world) : r_(renderer), world_(world) {}

SceneRenderer::~SceneRenderer() {
  for (auto& [name, h] : meshes_) r_.releaseMesh(h);
  for (auto& [t, u] : textures_) r_.releaseTexture(u.handle);
  // The Font objects belong to the process-wide store behind uiFont() and stay loaded for text
  // measurement; only what this renderer holds for them is let go.
  for (const char* f : {"DejaVuSans", "DejaVuSans-Bold"})
    if (const gfx::Font* font = uiFont(f)) r_.releaseFont(*font);
}

// Builds and uploads a model at its first use, then answers from meshes_. The result is stored
// even when the model is unknown, so the warning comes once per name and later calls get the same
// box, or an invalid handle if the box could not be built either.
gfx::MeshHandle SceneRenderer::mesh(const std::string& name) {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return it->second;
  auto data = gfx::models::build(name);
  if (!data) {
    world_.log().warn("render: no model \"" + name + "\", drawing a box");
    data = gfx::models::build("box");
  }
  gfx::MeshHandle h = data ? r_.uploadMesh(*data) : gfx::MeshHandle{};
  meshes_[name] = h;
  return h;
}

// A model with a fine lattice (the offroad hills: 1,152 triangles each, a hundred of them around a
// level) costs the software rasteriser the same per triangle whether a cell covers ten pixels or
// one. Beyond where a full cell spans kFarCellPx pixels, every second corner is kept, and further
// every fourth, so a cell of the far version is still no bigger than twice that on the screen.
gfx::MeshHandle SceneRenderer::meshFor(const std::string& name, const Mat4& model, const gfx::Camera& camera) {
  // 1.5 keeps the picture within a step or two but for a few hundred pixels along the far hills
  // (2.5 saved a third of an offroad frame's triangles but moved 0.6 % of the pixels).
  constexpr float kFarCellPx = 1.5f;
  // Fetched before any choice is made: its bounds give the distance, and it is the fallback
  // whenever a far version can't be had.
  gfx::MeshHandle full = mesh(name);
  const float cell = gfx::models::latticeCell(name);
  // Models without a lattice have no far version. focalPx_ is set by drawScene() for each camera
  // before its meshes are drawn, and is 0 for a viewport without height.
  if (cell <= 0 || focalPx_ <= 0 || !r_.isValid(full)) return full;
  const gfx::Bounds b = r_.meshBounds(full);
  // The longest of the three transformed axes counts, so under uneven scaling the cell size is
  // judged by its largest stretch and detail is not dropped too early.
  float scale = 0;
  for (int c = 0; c < 3; ++c)
    scale = std::max(scale, Vec3{model.m[c * 4], model.m[c * 4 + 1], model.m[c * 4 + 2]}.length());
  const float radius = b.size().length() * 0.5f * scale;
  // Measured to the near side of the bounding sphere rather than to the centre. With the camera
  // inside a wide model the difference turns negative, and the near plane takes its place, which
  // favours full detail.
  const float dist = std::max((model.transformPoint(b.center()) - camera.position).length() - radius, camera.nearPlane);
  // A cell of 2 units at scale 1 with a focal length of 600 covers 3 pixels at distance 400
  // (full), 1.5 at 800 (level 1) and 0.75 at 1600 (level 2).
  const float cellPx = cell * scale / std::max(dist, 1e-3f) * focalPx_;
  const int level = cellPx * 2 <= kFarCellPx ? 2 : cellPx <= kFarCellPx ? 1 : 0;
  if (level == 0) return full;
  const std::string key = name + "@" + std::to_string(level);
  auto it = meshes_.find(key);
  // An invalid handle stored here means the far build failed before; the full model is drawn
  // without trying again.
  if (it != meshes_.end()) return it->second.valid() ? it->second : full;
  auto data = gfx::models::buildFar(name, level);
  gfx::MeshHandle h = data ? r_.uploadMesh(*data) : gfx::MeshHandle{};
  meshes_[key] = h;
  return h.valid() ? h : full;
}

// Uploads a picture at first use and keeps its handle by the Texture's address. The stored
// revision shows when the pixels have changed, and the weak pointer shows whether the address
// still belongs to the same Texture.
gfx::TextureHandle SceneRenderer::texture(const std::shared_ptr<Texture>& t) {
  if (!t || t->width <= 0 || t->height <= 0) return {};
  auto it = textures_.find(t.get());
  if (it != textures_.end() && !it->second.source.expired()) {
    if (it->second.revision != t->revision) {
      gfx::Image img{t->width, t->height, t->pixels()};
      r_.updateTexture(it->second.handle, img);
      it->second.revision = t->revision;  // pixels changed in place are kept: no file holds them
    }
    return it->second.handle;
  }
  // The entry is left from a destroyed Texture whose address a new one now has; its upload must go
  // before the entry is overwritten below.
  if (it != textures_.end()) r_.releaseTexture(it->second.handle);
  const std::vector<unsigned char>& px = t->pixels();
  // Four bytes a pixel, so 256 x 256 needs 262,144. The cast comes first so that the product is
  // not computed in int.
  if (px.size() < static_cast<size_t>(t->width) * t->height * 4) {
    world_.log().error("RENDER: the picture " + t->name() + " could not be decoded; drawn without it");
    // Remembers the failure: while the revision stays the same, later calls return this invalid
    // handle from the lookup above and the error is not logged every frame.
    textures_[t.get()] = {gfx::TextureHandle{}, t->revision, t};
    return {};
  }
  gfx::TextureHandle h = r_.createTexture(t->width, t->height, px.data());
  textures_[t.get()] = {h, t->revision, t};
  t->releasePixels();  // on the graphics card now; a file can be decoded again
  return h;
}

// Translated afresh for each draw, so a change to a scene material shows in the next frame. Null
// gives the renderer's default material.
gfx::Material SceneRenderer::material(const Material* m) {
  gfx::Material g;
  if (!m) return g;
  g.color = m->color;
  g.texture = texture(m->mainTexture);
  g.textureOffset = m->textureOffset;
  g.textureScale = m->textureScale;
  g.unlit = m->unlit;
  g.emission = m->emission;
  // A colour with alpha 0.5 is blended even if the material isn't marked transparent; the small
  // tolerance keeps an alpha of almost 1 opaque.
  g.transparent = m->transparent || m->color.a < 0.999f;
  return g;
}

// The order sets what covers what: scene, then interface, then overlay, all between beginFrame()
// and endFrame().
gfx::FrameStats SceneRenderer::draw(int width, int height, const std::string& overlay) {
  r_.beginFrame(width, height);
  drawScene(height);
  drawInterface();
  if (!overlay.empty())
    if (const gfx::Font* f = uiFont("DejaVuSans-Bold")) {
      // Under the countdown, clear of the HUD's corners.
      const float x = width * 0.5f - 165, y = height * 0.17f;
      r_.drawRoundedRect({x, y, 330, 34}, 6, {0, 0, 0, 0.6f});
      // The text starts 8 in from the left of the 330 wide panel and its box ends 2 short of the
      // right edge.
      r_.drawText(*f, 18, overlay, {x + 8, y, 320, 34}, gfx::TextAlign::MiddleLeft, {1, 0.9f, 0.3f, 1});
    }
  return r_.endFrame();
}

void SceneRenderer::drawScene(int height) {
  RenderIndex* index = world_.system<RenderIndex>();
  // Without an index the scene is skipped, but draw() still goes on to the interface.
  if (!index) return;
  const RenderSettings& rs = world_.renderSettings();
  gfx::Environment env;
  if (rs.skybox) {
    env.skyTop = rs.skybox->color;
    // A horizon with zero alpha counts as not set; it is then the sky colour taken 60% of the way
    // to white, so a channel of 0.5 becomes 0.8.
    env.skyHorizon = rs.skyHorizon.a > 0 ? rs.skyHorizon
                                         : Color{lerp(rs.skybox->color.r, 1.0f, 0.6f), lerp(rs.skybox->color.g, 1.0f, 0.6f),
                                                 lerp(rs.skybox->color.b, 1.0f, 0.6f), 1};
  }
  env.ambient = rs.ambientLight;
  env.sunDirection = rs.sunDirection;
  env.sunColor = rs.sunColor;
  env.fog = rs.fog;
  env.fogColor = rs.fog ? rs.fogColor : env.skyHorizon;
  env.fogStart = rs.fogStart;
  env.fogEnd = rs.fogEnd;
  r_.setEnvironment(env);

  std::vector<const Camera*> cams;
  for (const auto& c : index->cameras())
    if (c->isActiveAndEnabled()) cams.push_back(c.get());
  // Lower depths are drawn first. The sort is stable so that cameras of equal depth keep the
  // index's order instead of swapping places.
  std::stable_sort(cams.begin(), cams.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
  for (const Camera* c : cams) {
    gfx::Camera gc;
    const Transform& t = c->transform();
    gc.position = t.position();
    gc.rotation = t.rotation();
    gc.fovDeg = c->fieldOfView;
    gc.nearPlane = c->nearClip;
    gc.farPlane = c->farClip;
    gc.viewport = {c->viewportPosition.x, c->viewportPosition.y, c->viewportSize.x, c->viewportSize.y};
    gc.clear = c->clearFlags == Camera::Clear::Skybox       ? gfx::CameraClear::Sky
               : c->clearFlags == Camera::Clear::SolidColor ? gfx::CameraClear::SolidColor
                                                            : gfx::CameraClear::DepthOnly;
    gc.background = c->backgroundColor;
    r_.setCamera(gc);
    // Half the viewport's height in pixels over the tangent of half the view angle: 720 pixels at
    // 60 degrees give about 624. The angle is clamped so the tangent stays above zero and finite.
    // meshFor() reads this, so it must be set before the mesh loop.
    focalPx_ = 0.5f * static_cast<float>(height) * std::clamp(gc.viewport.h, 0.0f, 1.0f) /
               std::tan(std::clamp(gc.fovDeg, 1.0f, 179.0f) * 0.5f * kDegToRad);
    for (const auto& m : index->meshes()) {
      if (!m->isActiveAndEnabled()) continue;
      const Transform& mt = m->transform();
      Mat4 model = mt.localToWorld();
      // Inside this branch c is the table entry and hides the camera of the outer loop. Parts go
      // through mesh(), so composites are drawn in full at every distance.
      if (auto c = kComposites.find(m->mesh); c != kComposites.end()) {
        for (const Part& part : c->second)
          r_.drawMesh(mesh(part.model), model,
                      material(part.material < m->materials.size() ? m->materials[part.material].get() : nullptr));
      } else {
        r_.drawMesh(meshFor(m->mesh, model, gc), model, material(m->material().get()));
      }
      // Vehicle models come without their wheels: put the fitting wheel at each wheel centre.
      if (const gfx::models::ModelInfo* info = gfx::models::info(m->mesh); info && !info->wheels.empty()) {
        // Looked up by the scene's own name, so a composite gets its wheels here too, provided the
        // model info lists them.
        gfx::MeshHandle wheel = mesh(std::string(info->wheelModel.empty() ? "wheel" : info->wheelModel));
        for (const Vec3& wc : info->wheels) {
          // One wheel model serves both sides: at negative x it is turned half round about the
          // vertical.
          Quat side = wc.x < 0 ? Quat::euler(0, 180, 0) : Quat::identity();
          // Wheel centres are in the vehicle's model space, so its matrix is applied last. The
          // default material keeps the body's tint off the wheels.
          r_.drawMesh(wheel, model * Mat4::trs(wc, side, Vec3::one()), gfx::Material{});
        }
      }
      if (m->castShadow) {
        Vec3 f = mt.forward();
        // Lifted slightly so it doesn't lie in the same plane as ground at the object's origin.
        // Only the heading is passed: facing +X gives 90 degrees.
        r_.drawShadow(mt.position() + Vec3{0, 0.03f, 0}, m->shadowSize, std::atan2(f.x, f.z) * kRadToDeg);
      }
    }
    for (const auto& p : index->particles()) {
      if (!p->isActiveAndEnabled() || p->particles().empty()) continue;
      if (p->gameObject().getComponent<RectTransform>()) continue;  // drawn with its canvas
      std::vector<gfx::Particle> ps;
      ps.reserve(p->particles().size());
      for (const auto& q : p->particles()) {
        // With a life of 2 and an age of 1.7, 0.3 is left of a 0.6 fade, giving 0.5. The 0.01
        // floor avoids dividing by zero when life is 0.
        float fade = std::clamp((q.life - q.age) / std::max(q.life * 0.3f, 0.01f), 0.0f, 1.0f);
        Color col = q.color;
        col.a *= fade;
        if (p->preset == "rain")
          ps.push_back({q.position, q.size, col, 0, 9});
        else
          ps.push_back({q.position, q.size, col, q.age * 90});
      }
      bool glow = p->preset == "stars" || p->preset == "sparks" || p->preset == "fire";
      gfx::TextureHandle tex = p->material ? texture(p->material->mainTexture) : gfx::TextureHandle{};
      // The generated star stands in only when the material brings no usable picture; other
      // presets are drawn with the invalid handle.
      if (!tex.valid() && p->preset == "stars") tex = r_.generatedTexture(gfx::GeneratedTexture::Star);
      r_.drawParticles(ps, tex, glow);
    }
  }
}

void SceneRenderer::drawInterface() {
  UiSystem* ui = world_.system<UiSystem>();
  if (!ui) return;
  for (const UiCanvasLayout& canvas : ui->layout()) {
    for (const UiElement& e : canvas.elements) {
      // Everything drawn for this element until endShadowed() belongs to the shadowed group, so
      // the two calls must stay paired under the same condition.
      if (e.shadow) r_.beginShadowed(e.shadowOffset, e.shadow->effectColor);
      if (const Image* img = e.image()) {
        gfx::RectStyle st;
        st.color = e.color;
        if (img->sprite) {
          st.texture = texture(img->sprite->texture);
          // Sprites store two corners, the style wants a corner and a size: u0 0.25 and u1 0.75
          // become x 0.25 and width 0.5.
          st.uv = {img->sprite->u0, img->sprite->v0, img->sprite->u1 - img->sprite->u0, img->sprite->v1 - img->sprite->v0};
        }
        if (img->type == Image::Type::Filled) {
          st.fill.amount = e.fillAmount;
          switch (img->fillMethod) {
            case Image::FillMethod::Horizontal:
              st.fill.method = gfx::FillMethod::Horizontal;
              st.fill.origin = img->fillOrigin == 1 ? gfx::FillOrigin::Right : gfx::FillOrigin::Left;
              break;
            case Image::FillMethod::Vertical:
              st.fill.method = gfx::FillMethod::Vertical;
              st.fill.origin = img->fillOrigin == 1 ? gfx::FillOrigin::Top : gfx::FillOrigin::Bottom;
              break;
            case Image::FillMethod::Radial360: {
              st.fill.method = gfx::FillMethod::Radial360;
              static const gfx::FillOrigin kRadial[] = {gfx::FillOrigin::Bottom, gfx::FillOrigin::Right,
                                                        gfx::FillOrigin::Top, gfx::FillOrigin::Left};
              // Origins count from the bottom: 0 bottom, 1 right, 2 top, 3 left. Clamping keeps a
              // value from the scene inside the table, so 7 reads as 3.
              st.fill.origin = kRadial[std::clamp(img->fillOrigin, 0, 3)];
              break;
            }
          }
        }
        r_.drawRect({e.rect.x, e.rect.y, e.rect.width, e.rect.height}, st);
      } else if (const ParticleSystem* ps = e.particles()) {
        drawParticles(e, *ps);
      } else if (const Text* txt = e.text()) {
        const gfx::Font* f = uiFont(txt->font);
        if (f) {
          // Rounded to whole pixels and never below 1, so 17.5 is drawn at 18.
          int size = std::max(1, static_cast<int>(std::lround(e.pixelFontSize)));
          // Each line box is exactly as wide as the line, placed by the layout's alignment.
          for (const UiTextLine& line : e.lines)
            r_.drawText(*f, size, line.text, {line.rect.x, line.rect.y, line.rect.width + 2, line.rect.height},
                        gfx::TextAlign::MiddleLeft, e.color);
        }
      }
      if (e.shadow) r_.endShadowed();
    }
  }
}

// Interface particles face the screen: square pictures at their offsets from the emitter, fading
// out over the last 30% of their lives like the scene's.
void SceneRenderer::drawParticles(const UiElement& e, const ParticleSystem& ps) {
  gfx::RectStyle st;
  st.texture = ps.material ? texture(ps.material->mainTexture) : gfx::TextureHandle{};
  const Vec2 centre = e.rect.center();
  const Vec3 origin = ps.transform().position();
  for (const auto& q : ps.particles()) {
    float fade = std::clamp((q.life - q.age) / std::max(q.life * 0.3f, 0.01f), 0.0f, 1.0f);
    // The style is reused, so the colour is set anew before fading; otherwise each particle would
    // inherit the fade of those before it.
    st.color = q.color;
    st.color.a *= fade;
    // The absolute value keeps the size positive when the vertical scale is negative.
    const float size = q.size * std::fabs(e.particleScale.y);
    const float x = centre.x + (q.position.x - origin.x) * e.particleScale.x;
    // World Y points up and screen Y down, hence the minus: 2 units above the emitter at scale 50
    // is 100 pixels above the centre.
    const float y = centre.y - (q.position.y - origin.y) * e.particleScale.y;
    r_.drawRect({x - size / 2, y - size / 2, size, size}, st);
  }
}

}  // namespace rh
