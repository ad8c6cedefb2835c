// SPDX-License-Identifier: MIT
// Registration of the look-and-camera components, and particle simulation.
#include <cmath>

#include "engine/core/system.h"
#include "engine/media/render_index.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/render_settings.h"
#include "platform/world.h"

namespace rh {

namespace {
// Advances particle effects each animate phase and keeps the lists of components that drawing
// reads. Components enter those lists when they wake, and lists hold handles, so entries of
// destroyed components are pruned before use. A ParticleSystem joins both the simulation list and
// the render index. The rest of the code exposes component fields by name and copies a scene's
// environment into the world's render settings.
class ParticleSystems : public System {
 public:
  using System::System;
  void add(ParticleSystem& p) { list_.emplace_back(&p); }
  void animatePhase() override {
    float dt = world().time().deltaTime();
    // Pruning must come first, because the loop below dereferences handles without testing them.
    std::erase_if(list_, [](const Handle<ParticleSystem>& h) { return !h; });
    for (auto& h : list_)
      if (h->isActiveAndEnabled()) h->simulate(dt);
  }

 private:
  std::vector<Handle<ParticleSystem>> list_;
};
RegisterSystem<ParticleSystems> registration(35);
RegisterSystem<RenderIndex> indexRegistration(36);
}  // namespace

// The result refers to the member list itself, so a later add() or another call here can change it
// under a caller still iterating.
const std::vector<Handle<MeshRenderer>>& RenderIndex::meshes() {
  std::erase_if(meshes_, [](const Handle<MeshRenderer>& h) { return !h; });
  return meshes_;
}

const std::vector<Handle<ParticleSystem>>& RenderIndex::particles() {
  std::erase_if(particles_, [](const Handle<ParticleSystem>& h) { return !h; });
  return particles_;
}

const std::vector<Handle<Camera>>& RenderIndex::cameras() {
  std::erase_if(cameras_, [](const Handle<Camera>& h) { return !h; });
  return cameras_;
}

void MeshRenderer::awake() {
  if (auto* i = world().system<RenderIndex>()) i->add(*this);
}

void Camera::awake() {
  if (auto* i = world().system<RenderIndex>()) i->add(*this);
}

void ParticleSystem::awake() {
  if (auto* s = world().system<ParticleSystems>()) s->add(*this);
  if (auto* i = world().system<RenderIndex>()) i->add(*this);
  // The seed depends on the name's length alone, so runs repeat: a four-letter name gives 12345 +
  // 4 * 7919 = 44021. Systems with names of equal length draw the same random sequence.
  seed_ = 12345u + static_cast<unsigned>(gameObject().name().size()) * 7919u;
  if (playOnAwake) Play();
}

// Particles already alive, the emission carry and the colour counter survive a replay; the clock
// restarts.
void ParticleSystem::Play() {
  playing_ = true;
  clock_ = 0;
}

// Ends emission only; simulate() goes on moving and ageing the particles that remain.
void ParticleSystem::Stop() { playing_ = false; }

// Moves and ages the living particles first, drops the expired ones, then emits. That order frees
// room under maxParticles for new births and leaves newborn particles unmoved until the next step.
void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  auto rnd = [this] {
    // Unsigned arithmetic wraps, which the generator relies on. The result uses 16 middle bits and
    // spans 0 to 1, both ends included.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>((seed_ >> 8) & 0xFFFF) / 65535.0f;
  };
  const bool snow = preset == "snow";
  // Scales gravity by preset: with gravity -10, rain accelerates at -15 and snow at -0.5.
  const float fall = snow ? 0.05f : preset == "rain" ? 1.5f : 0.3f;
  for (Particle& p : particles_) {
    p.velocity += gravity * dt * fall;
    if (snow) p.velocity.x += (rnd() - 0.5f) * dt * 2;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!playing_) return;
  clock_ += dt;
  if (!looping && clock_ > duration) {
    playing_ = false;
    return;
  }
  // Tested after the clock, so a non-looping effect still runs out while emission is switched off.
  if (!emissionEnabled) return;
  // Keeps the fraction of a particle between frames: a rate of 30 at 1/60 s adds 0.5, so one
  // particle is born every second frame.
  carry_ += rate * dt;
  Transform& tr = transform();
  Vec3 origin = tr.position();
  Quat rot = tr.rotation();
  while (carry_ >= 1 && static_cast<int>(particles_.size()) < maxParticles) {
    carry_ -= 1;
    Vec3 offset{(rnd() * 2 - 1) * area.x, (rnd() * 2 - 1) * area.y, (rnd() * 2 - 1) * area.z};
    Vec3 dir = preset == "rain" || preset == "snow" ? Vec3{0, -1, 0}
               : preset == "oil"                    ? Vec3{0, 0, 1}
                                                    : Vec3{rnd() * 2 - 1, 1.5f + rnd(), rnd() * 2 - 1}.normalized();
    Particle p;
    // The emitter's pose is applied once, at birth; moving the emitter later does not drag along
    // particles already emitted.
    p.position = origin + rot * offset;
    // The factor runs from 0.7 to 1.3, so a speed of 10 gives 7 to 13. Life and size draw their
    // own factors.
    p.velocity = rot * dir * speed * (0.7f + 0.6f * rnd());
    p.age = 0;
    p.life = lifetime * (0.7f + 0.6f * rnd());
    p.size = size * (0.7f + 0.6f * rnd());
    p.color = color;
    if (preset == "confetti") {
      static const Color palette[] = {{1, 0.25f, 0.3f, 1}, {0.2f, 0.7f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.4f, 0.9f, 0.4f, 1}};
      p.color = palette[emitted_ % 4];
    }
    particles_.push_back(p);
    ++emitted_;
  }
  // A full pool would otherwise bank births and release them in a burst; a carry of 5 becomes 1.
  if (carry_ > 1) carry_ = 1;
}

}  // namespace rh

using rh::Camera;
using rh::MeshRenderer;
using rh::ParticleSystem;

RH_COMPONENT(MeshRenderer) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("materials", &MeshRenderer::materials);
  t.field("castShadow", &MeshRenderer::castShadow);
  t.field("shadowSize", &MeshRenderer::shadowSize);
}

RH_COMPONENT(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView).within(1, 179);
  t.field("nearClip", &Camera::nearClip).atLeast(0.0001);
  t.field("farClip", &Camera::farClip).atLeast(0.001);
  t.field("depth", &Camera::depth);
  t.field("viewportPosition", &Camera::viewportPosition);
  t.field("viewportSize", &Camera::viewportSize);
  t.field("clearFlags", &Camera::clearFlags, {"Skybox", "SolidColor", "DepthOnly"});
  t.field("backgroundColor", &Camera::backgroundColor);
}

RH_COMPONENT(ParticleSystem) {
  t.field("preset", &ParticleSystem::preset);
  t.field("emissionEnabled", &ParticleSystem::emissionEnabled);
  t.field("playOnAwake", &ParticleSystem::playOnAwake);
  t.field("looping", &ParticleSystem::looping);
  t.field("duration", &ParticleSystem::duration);
  t.field("rate", &ParticleSystem::rate).atLeast(0);
  t.field("lifetime", &ParticleSystem::lifetime).atLeast(0);
  t.field("speed", &ParticleSystem::speed);
  t.field("size", &ParticleSystem::size);
  t.field("color", &ParticleSystem::color);
  t.field("area", &ParticleSystem::area);
  t.field("gravity", &ParticleSystem::gravity);
  t.field("material", &ParticleSystem::material);
  t.field("maxParticles", &ParticleSystem::maxParticles).atLeast(0);
  t.method("Play", &ParticleSystem::Play);
  t.method("Stop", &ParticleSystem::Stop);
}

namespace rh {
// The copy is made once on waking, so later changes to these fields do not reach the render
// settings. If several wake, the last one wins. The change counter rises after the values are in
// place.
void SceneEnvironment::awake() {
  RenderSettings& rs = world().renderSettings();
  rs.skybox = skybox;
  rs.skyHorizon = skyHorizon;
  rs.ambientLight = ambientLight;
  rs.sunDirection = sunDirection;
  rs.sunColor = sunColor;
  rs.fog = fog;
  rs.fogColor = fogColor;
  rs.fogStart = fogStart;
  rs.fogEnd = fogEnd;
  ++rs.changes;
}
}  // namespace rh

using rh::SceneEnvironment;
RH_COMPONENT(SceneEnvironment) {
  t.field("skybox", &SceneEnvironment::skybox);
  t.field("skyHorizon", &SceneEnvironment::skyHorizon);
  t.field("ambientLight", &SceneEnvironment::ambientLight);
  t.field("sunDirection", &SceneEnvironment::sunDirection);
  t.field("sunColor", &SceneEnvironment::sunColor);
  t.field("fog", &SceneEnvironment::fog);
  t.field("fogColor", &SceneEnvironment::fogColor);
  t.field("fogStart", &SceneEnvironment::fogStart);
  t.field("fogEnd", &SceneEnvironment::fogEnd);
}
