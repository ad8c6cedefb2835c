// SPDX-License-Identifier: MIT
// The asset library: materials, textures, sprites and clips by name, each loaded once and shared.
//
// Names a scene may use:
//   textures  "gen:NAME" (made in code: white, checker, asphalt, grass, arrow, ...) or a picture file
//             under content/ ("pictures/coin.png");
//   materials a name from content/assets/materials.json, or "#rrggbb" / "#rrggbbaa" for a plain colour;
//   sprites   a name from content/assets/sprites.json, or a texture name (the whole picture);
//   clips     "synth:NAME" (synthesised in code) or a WAV file under content/, or a name from
//             content/assets/clips.json.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"

namespace rh {

class World;

class AssetLibrary {
 public:
  explicit AssetLibrary(World& world) : world_(world) {}

  // nullptr, with the reason in the log, when the asset cannot be found or read.
  std::shared_ptr<Asset> load(std::string_view kind, std::string_view name);
  std::shared_ptr<Texture> texture(std::string_view name);
  std::shared_ptr<Material> material(std::string_view name);
  std::shared_ptr<Sprite> sprite(std::string_view name);
  std::shared_ptr<AudioClip> clip(std::string_view name);
  // A picture decoded from memory (PNG or JPEG), not kept in the library.
  std::shared_ptr<Texture> decodePicture(const std::vector<unsigned char>& bytes, std::string name) const;

  // Reads every definition file and makes every asset they define: one message per fault, naming the
  // file and line (what the content check reports).
  std::vector<std::string> checkDefinitions();

  // The last reason a load failed (for the scene loader's messages).
  const std::string& lastError() const { return lastError_; }

  // Makers of "gen:" textures and "synth:" clips, registered by the engine's layers.
  using TextureMaker = std::function<bool(Texture&)>;
  using ClipMaker = std::function<bool(AudioClip&)>;
  static void registerTextureMaker(std::string name, TextureMaker make);
  static void registerClipMaker(std::function<bool(std::string_view name, AudioClip&)> make);

 private:
  std::shared_ptr<Asset> make(std::string_view kind, std::string_view name);
  World& world_;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
  std::string lastError_;
  bool definitionsRead_ = false;
  struct Definition {
    std::string json;   // the definition's value, as JSON text
    std::string where;  // "file:line" of it
  };
  void readDefinitions();
  std::map<std::string, Definition, std::less<>> definitions_;  // "kind:name" -> definition
  std::vector<std::string> definitionErrors_;
};

}  // namespace rh
