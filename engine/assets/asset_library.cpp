// SPDX-License-Identifier: MIT
// The asset library: named materials, textures, sprites and clips, loaded once and shared.
#include "platform/asset_library.h"

#include <stb/stb_image.h>

#include <filesystem>
#include <future>
#include <sstream>
#include <system_error>

#include "engine/core/backend.h"
#include "engine/core/files.h"
#include "engine/core/json_file.h"
#include "platform/world.h"

namespace rh {

namespace fs = std::filesystem;

namespace {
// Loads named textures, materials, sprites and clips and shares one copy of each, cached under
// "kind:name". load answers from the cache or calls make, which has the JSON definitions read on
// first use and then builds the asset by its kind. Materials and sprites fetch their picture
// through texture(), and so through load and the cache again. A failure returns null with the
// reason in lastError_ and is not cached, so a later load tries again. The makers of generated
// textures and of clips sit in process-wide registries, shared by all libraries.
std::map<std::string, AssetLibrary::TextureMaker, std::less<>>& textureMakers() {
  static std::map<std::string, AssetLibrary::TextureMaker, std::less<>> m;
  return m;
}
// Static inside a function, so it is built at its first use and can be set during static
// initialisation, whatever order the source files are initialised in.
std::function<bool(std::string_view, AudioClip&)>& clipMaker() {
  static std::function<bool(std::string_view, AudioClip&)> m;
  return m;
}

// Takes #rrggbb or #rrggbbaa in either case; without the last pair alpha stays 255. "#ff8000"
// gives 255, 128, 0, 255, which is 1, 0.502, 0, 1 after the division. On false `c` is untouched.
bool hexColor(std::string_view s, Color& c) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
    unsigned x = 0;
    for (size_t d = 0; d < 2; ++d) {
      char ch = s[1 + 2 * k + d];
      x *= 16;
      if (ch >= '0' && ch <= '9') x += ch - '0';
      else if (ch >= 'a' && ch <= 'f') x += ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F') x += ch - 'A' + 10;
      else return false;
    }
    v[k] = x;
  }
  c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

// Numbers in a list are taken as they stand, not divided by 255 as hex digits are. They go through
// `n` first, so a bad entry leaves `c` unchanged.
bool readColor(const Json& j, Color& c) {
  if (j.is_string()) return hexColor(j.get<std::string>(), c);
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float n[4] = {0, 0, 0, 1};
    for (size_t k = 0; k < j.size(); ++k)
      if (!jsonFloat(j[k], n[k])) return false;
    c = {n[0], n[1], n[2], n[3]};
    return true;
  }
  return false;
}
// A definition as it was read (the text of a checked document, so it reads again), in `doc`.
const Json& definitionOf(const std::string& text, JsonFile& doc) {
  std::string error;
  doc.parse(text, "definition", error);  // null if it does not
  // The reference points into `doc`, so the caller has to keep `doc` alive while it uses the
  // definition.
  return doc.root();
}

// Each kind also names its file, "material" being read from materials.json. Textures have no
// definitions: their name is a path or a "gen:" name.
constexpr const char* kDefinitionKinds[] = {"material", "sprite", "clip"};

}  // namespace

void AssetLibrary::readDefinitions() {
  // Definitions from content/assets/<kind>s.json, read once.
  if (definitionsRead_) return;
  // Set before the reading, so a file that fails is not read and logged again on each load. Its
  // error stays in definitionErrors_ for checkDefinitions.
  definitionsRead_ = true;
  for (const char* k : kDefinitionKinds) {
    const std::string file = world_.contentDir() + "/assets/" + k + "s.json";
    std::error_code ec;
    // A missing file is no error; that kind simply has no definitions.
    if (!fs::exists(file, ec)) continue;
    JsonFile f;
    std::string error;
    if (!f.read(file, error)) {
      definitionErrors_.push_back(error);
      world_.log().error("assets: " + error);
      continue;
    }
    if (!f.root().is_object()) {
      definitionErrors_.push_back(file + ":1: expected {\"name\": definition, ...}");
      world_.log().error("assets: " + definitionErrors_.back());
      continue;
    }
    // Each definition is kept as text together with its place in the file, since the JsonFile ends
    // with this loop turn and make needs both later.
    for (auto e = f.root().begin(); e != f.root().end(); ++e)
      definitions_[std::string(k) + ":" + std::string(e.key())] = {e->dump(), f.at(*e)};
  }
}

// Checks by really loading each definition, so the good ones are in the cache afterwards.
// definitions_ does not change during the loop, because the nested readDefinitions calls return at
// once.
std::vector<std::string> AssetLibrary::checkDefinitions() {
  readDefinitions();
  std::vector<std::string> errors = definitionErrors_;
  for (const auto& [key, d] : definitions_) {
    const size_t colon = key.find(':');
    // Split at the first colon, which ends the kind, so a name may hold colons of its own.
    // lastError_ has to be taken right after the failed load, before another overwrites it.
    if (!load(key.substr(0, colon), key.substr(colon + 1))) errors.push_back(lastError_);
  }
  return errors;
}

// Registering a name again replaces the earlier maker.
void AssetLibrary::registerTextureMaker(std::string name, TextureMaker make) { textureMakers()[std::move(name)] = std::move(make); }
void AssetLibrary::registerClipMaker(std::function<bool(std::string_view, AudioClip&)> make) { clipMaker() = std::move(make); }

namespace {
std::vector<unsigned char> decodeRgba(const std::vector<unsigned char>& bytes) {
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever the file holds, so the result is w * h * 4 bytes: 8192 for a 64
  // by 32 picture. An unreadable picture gives an empty vector.
  unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!px) return {};
  std::vector<unsigned char> rgba(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return rgba;
}
}  // namespace

// Decodes on the calling thread and returns a texture that is not put in the cache. Null if either
// the header or the pixels cannot be read.
std::shared_ptr<Texture> AssetLibrary::decodePicture(const std::vector<unsigned char>& bytes, std::string name) const {
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) return nullptr;
  auto t = std::make_shared<Texture>();
  t->rgba = decodeRgba(bytes);
  if (t->rgba.empty()) return nullptr;
  t->setName(std::move(name));
  t->width = w;
  t->height = h;
  return t;
}

// The key is the exact text of the name, so two spellings of one path make two assets. The cache
// holds a reference of its own, and callers share the object: a change made through one pointer is
// seen by all.
std::shared_ptr<Asset> AssetLibrary::load(std::string_view kind, std::string_view name) {
  std::string key = std::string(kind) + ":" + std::string(name);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  auto a = make(kind, name);
  if (a) {
    a->setName(std::string(name));
    cache_.emplace(key, a);
  }
  return a;
}

std::shared_ptr<Texture> AssetLibrary::texture(std::string_view n) { return std::dynamic_pointer_cast<Texture>(load("texture", n)); }
std::shared_ptr<Material> AssetLibrary::material(std::string_view n) { return std::dynamic_pointer_cast<Material>(load("material", n)); }
std::shared_ptr<Sprite> AssetLibrary::sprite(std::string_view n) { return std::dynamic_pointer_cast<Sprite>(load("sprite", n)); }
std::shared_ptr<AudioClip> AssetLibrary::clip(std::string_view n) { return std::dynamic_pointer_cast<AudioClip>(load("clip", n)); }

std::shared_ptr<Asset> AssetLibrary::make(std::string_view kind, std::string_view name) {
  auto failWith = [&](std::string why) -> std::shared_ptr<Asset> {
    lastError_ = std::move(why);
    return nullptr;
  };
  readDefinitions();
  auto def = definitions_.find(std::string(kind) + ":" + std::string(name));

  if (kind == "texture") {
    auto t = std::make_shared<Texture>();
    if (name.rfind("gen:", 0) == 0) {
      // Set before the maker is called, because the maker gets the texture and can then see that
      // only the size is wanted.
      t->sizeOnly = world_.options().headless;  // headless, nothing draws: only the size counts
      auto m = textureMakers().find(name.substr(4));
      if (m == textureMakers().end() || !m->second(*t)) return failWith("unknown generated texture \"" + std::string(name) + "\"");
      return t;
    }
    std::string file = world_.contentDir() + "/" + std::string(name);
    if (name.find("..") != std::string_view::npos || !fs::is_regular_file(file))
      return failWith("no texture \"" + std::string(name) + "\" (looked for " + file + ")");
    // A file that cannot be read becomes empty bytes, which the header check below turns into the
    // error message.
    std::vector<unsigned char> bytes = readFileBytes(file).value_or(std::vector<unsigned char>());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n))
      return failWith("texture " + file + " is not a readable picture (" + stbi_failure_reason() + ")");
    auto pic = std::make_shared<Texture>();
    pic->width = w;
    pic->height = h;
    // Headless, nothing draws: a picture is only measured (its size still lays sprites out).
    if (world_.options().headless) return pic;
    // The bytes are shared so that they outlive this function while the other thread decodes them,
    // and are still here for the fallback if no thread starts.
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    if (!backendHasThreads()) {
      pic->rgba = decodeRgba(*shared);  // one thread (the browser): here and now
    } else {
      try {
        // The size is already known from the header, so the texture can be used for layout while
        // its pixels arrive through `pending`. Pixels that fail to decode show up only as an empty
        // result there, not as a failed load.
        pic->pending = std::async(std::launch::async, [shared] { return decodeRgba(*shared); });
      } catch (const std::system_error&) {
        pic->rgba = decodeRgba(*shared);  // no thread to be had: here and now
      }
    }
    // Captures the path and not the bytes, so the file's contents need not stay in memory; the
    // file is read again when this is called.
    pic->decodeAgain = [file] { return decodeRgba(readFileBytes(file).value_or(std::vector<unsigned char>())); };
    return pic;
  }

  if (kind == "material") {
    auto m = std::make_shared<Material>();
    // A name that starts with # is its own definition, and materials.json is not consulted.
    if (!name.empty() && name[0] == '#') {
      if (!hexColor(name, m->color)) return failWith("bad colour material \"" + std::string(name) + "\" (use #rrggbb or #rrggbbaa)");
      return m;
    }
    if (def == definitions_.end()) return failWith("unknown material \"" + std::string(name) + "\" (not in assets/materials.json)");
    JsonFile doc;
    const Json& j = definitionOf(def->second.json, doc);
    const std::string at = "material \"" + std::string(name) + "\" (" + def->second.where + "): ";
    if (!j.is_object()) return failWith(at + "expected {\"color\", \"emission\", \"texture\", \"tiling\", \"offset\", \"unlit\", \"transparent\"}");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "color" && it.key() != "emission" && it.key() != "texture" && it.key() != "tiling" &&
          it.key() != "offset" && it.key() != "unlit" && it.key() != "transparent")
        return failWith(at + std::string(it.key()) + ": unknown key (a material has color, emission, texture, tiling, offset, unlit, transparent)");
    if (j.contains("color") && !readColor(j["color"], m->color)) return failWith(at + "color: expected [r, g, b], [r, g, b, a] or \"#rrggbb\", found " + describeJson(j["color"]));
    if (j.contains("emission") && !readColor(j["emission"], m->emission)) return failWith(at + "emission: expected [r, g, b], [r, g, b, a] or \"#rrggbb\", found " + describeJson(j["emission"]));
    if (j.contains("texture")) {
      std::string tex;
      if (!jsonString(j["texture"], tex)) return failWith(at + "texture: expected a texture name, found " + describeJson(j["texture"]));
      m->mainTexture = texture(tex);
      // texture() has just left its reason in lastError_. The whole message is put together before
      // failWith overwrites it.
      if (!m->mainTexture) return failWith(at + "texture: " + lastError_);
    }
    // True for a missing key, which leaves the material's default in place; false only for a value
    // of the wrong shape.
    auto vec2 = [&](const char* k, Vec2& v) {
      if (!j.contains(k)) return true;
      const Json& x = j[k];
      return x.is_array() && x.size() == 2 && jsonFloat(x[0], v.x) && jsonFloat(x[1], v.y);
    };
    if (!vec2("offset", m->textureOffset)) return failWith(at + "offset: expected [u, v], found " + describeJson(j["offset"]));
    if (!vec2("tiling", m->textureScale)) return failWith(at + "tiling: expected [u, v], found " + describeJson(j["tiling"]));
    if (j.contains("unlit") && !jsonBool(j["unlit"], m->unlit)) return failWith(at + "unlit: expected true or false, found " + describeJson(j["unlit"]));
    // Has to follow the colour: an alpha of 0.5 makes the material transparent by default, and an
    // explicit "transparent" key then overrides that either way.
    m->transparent = m->color.a < 1.0f;
    if (j.contains("transparent") && !jsonBool(j["transparent"], m->transparent)) return failWith(at + "transparent: expected true or false, found " + describeJson(j["transparent"]));
    return m;
  }

  if (kind == "sprite") {
    auto s = std::make_shared<Sprite>();
    // Without a definition the sprite's name is taken as the texture's name, and the rect keeps
    // the defaults of Sprite.
    std::string tex = std::string(name);
    if (def != definitions_.end()) {
      JsonFile doc;
      const Json& j = definitionOf(def->second.json, doc);
      const std::string at = "sprite \"" + std::string(name) + "\" (" + def->second.where + "): ";
      if (!j.is_object() || !j.contains("texture") || !jsonString(j["texture"], tex))
        return failWith(at + "expected {\"texture\": name, \"rect\": [u0, v0, u1, v1]}, found " + describeJson(j));
      if (j.contains("rect")) {
        const Json& r = j["rect"];
        if (!r.is_array() || r.size() != 4 || !jsonFloat(r[0], s->u0) || !jsonFloat(r[1], s->v0) || !jsonFloat(r[2], s->u1) || !jsonFloat(r[3], s->v1))
          return failWith(at + "rect: expected [u0, v0, u1, v1], found " + describeJson(r));
      }
    }
    s->texture = texture(tex);
    if (!s->texture) return failWith("sprite \"" + std::string(name) + "\": " + lastError_);
    return s;
  }

  if (kind == "clip") {
    auto c = std::make_shared<AudioClip>();
    // As with sprites, a name without a definition is itself the source.
    std::string source = std::string(name);
    if (def != definitions_.end()) {
      JsonFile doc;
      const Json& j = definitionOf(def->second.json, doc);
      if (!jsonString(j, source))
        return failWith("sound clip \"" + std::string(name) + "\" (" + def->second.where + "): expected \"synth:NAME\" or a WAV file, found " + describeJson(j));
    }
    c->source = source;
    // A "synth:" source has no file behind it, so only other sources are looked for on disk.
    if (source.rfind("synth:", 0) != 0) {
      std::string file = world_.contentDir() + "/" + source;
      if (source.find("..") != std::string::npos || !fs::is_regular_file(file))
        return failWith("no sound clip \"" + std::string(name) + "\" (looked for " + file + ")");
    }
    // With no clip maker registered the clip is still returned, and cached, with just its source
    // filled in. Registering a maker later does not fill such a clip.
    if (clipMaker() && !clipMaker()(source, *c)) return failWith("sound clip \"" + std::string(name) + "\" cannot be made from " + source);
    return c;
  }
  return failWith("unknown asset kind \"" + std::string(kind) + "\"");
}

}  // namespace rh
