// SPDX-License-Identifier: MIT
// Pictures generated in code for the game's surfaces and particles: plain white, a checker, asphalt
// noise, grass, the stripe that scrolls along route arrows, a soft dot and a star. CPU only; the renderer
// uploads them. Surface textures are near-white detail maps (they multiply the vertex and material
// colours, so a grass texture on green ground keeps the green) and tile seamlessly.
#pragma once

#include <optional>
#include <string_view>

#include "engine/render/image.h"

namespace rh::gfx {

enum class GeneratedTexture {
  White,         // plain white
  Checker,       // 8 x 8 white / light grey squares
  AsphaltNoise,  // fine grey grain with faint patches
  Grass,         // soft light/dark patches and short blade streaks
  ArrowStripe,   // chevron bands along V on a half-transparent ground; scroll V to animate
  SoftDot,       // white disc fading out to the edge (rain, snow, smoke, oil particles)
  Star,          // five-pointed white star with a soft edge
};

// Square image of the given size (power of two recommended).
Image generateTexture(GeneratedTexture kind, int size = 256);
// By name: "white", "checker", "asphalt", "grass", "arrow_stripe", "soft_dot", "star".
std::optional<GeneratedTexture> generatedTextureFromName(std::string_view name);
std::string_view generatedTextureName(GeneratedTexture kind);

}  // namespace rh::gfx
