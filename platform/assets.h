// SPDX-License-Identifier: MIT
// Shared assets: materials, textures, sprites and sound clips. Scenes name them; the world's asset
// library loads each once and every object that names it shares it (a change to a shared material
// shows on every object that uses it).
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace rh {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

 private:
  std::string name_;
};

// A picture: generated in code ("gen:asphalt") or decoded from a file under content/.
class Texture : public Asset {
 public:
  static constexpr const char* kAssetKind = "texture";
  int width = 0, height = 0;
  // width * height * 4, top row first. Empty in a headless world, for picture files and generated
  // textures alike: they are only measured there, since nothing draws them.
  std::vector<unsigned char> rgba;
  unsigned revision = 0;            // raised when the pixels change, so the renderer uploads again
  bool sizeOnly = false;            // asked of a texture maker: the size is wanted, not the pixels

  // A picture file is decoded on another thread while its scene loads (`pending`), and its pixels
  // may be let go once they are on the graphics card, since the file can be decoded again
  // (`decodeAgain`). Pixels of a picture that cannot be decoded come back empty.
  std::future<std::vector<unsigned char>> pending;
  std::function<std::vector<unsigned char>()> decodeAgain;

  // The pixels, waiting for them or decoding them again if need be.
  const std::vector<unsigned char>& pixels() {
    if (pending.valid()) rgba = pending.get();
    else if (rgba.empty() && decodeAgain) rgba = decodeAgain();
    return rgba;
  }
  // Lets go of pixels that can be had again.
  void releasePixels() {
    if (!decodeAgain || pending.valid()) return;
    rgba.clear();
    rgba.shrink_to_fit();
  }
};

class Material : public Asset {
 public:
  static constexpr const char* kAssetKind = "material";
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;
  Vec2 textureOffset;
  Vec2 textureScale{1, 1};
  bool unlit = false;
  bool transparent = false;
  Color emission = Color::black();  // its own light: added as the sun goes down, so lamps glow at night

  // Copies every property of `other` into this material (it stays a separate material).
  void copyPropertiesFrom(const Material& other) {
    color = other.color;
    mainTexture = other.mainTexture;
    textureOffset = other.textureOffset;
    textureScale = other.textureScale;
    unlit = other.unlit;
    transparent = other.transparent;
    emission = other.emission;
  }
};

// A region of a texture drawn by the interface.
class Sprite : public Asset {
 public:
  static constexpr const char* kAssetKind = "sprite";
  std::shared_ptr<Texture> texture;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// A sound: synthesised in code ("synth:horn") or loaded from a WAV file under content/.
class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "clip";
  std::string source;   // what it was loaded from
  float length = 0;     // seconds
  std::shared_ptr<void> data;  // the decoded samples, owned by the audio layer
};

}  // namespace rh
