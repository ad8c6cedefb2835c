// SPDX-License-Identifier: MIT
#include "engine/scene_render/ui_fonts.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/system.h"
#include "engine/ui/ui_system.h"
#include "platform/world.h"

namespace rh {

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// Loads each file at most once. The map is never emptied, so a returned pointer stays good until
// the process's statics are destroyed; the lock covers lookup and loading together, so two threads
// can't load the same file twice.
const gfx::Font* load(const std::string& file) {
  static std::mutex m;
  static std::map<std::string, std::unique_ptr<gfx::Font>> fonts;
  std::lock_guard lock(m);
  auto it = fonts.find(file);
  if (it != fonts.end()) return it->second.get();
  // Mapped: a font is over half a megabyte, of which the interface reads a few glyphs.
  auto f = std::make_unique<gfx::Font>();
  // A failed load is stored as null, so the file is not tried again.
  if (!f->loadFile(std::string(kFontDir) + file)) f.reset();
  return (fonts[file] = std::move(f)).get();
}

class FontMeasurer : public TextMeasurer {
 public:
  explicit FontMeasurer(const gfx::Font& f) : font_(f) {}
  float width(std::string_view text, int size) const override { return font_.lineWidth(text, size); }
  float lineHeight(int size) const override { return font_.lineHeight(size); }

 private:
  // Held by reference, which works because load() keeps its fonts in place.
  const gfx::Font& font_;
};

// Plugs the real fonts into the interface system of every world.
class UiFonts : public System {
 public:
  explicit UiFonts(World& w) : System(w) {
    UiSystem* ui = w.system<UiSystem>();
    if (!ui) return;
    if (const gfx::Font* regular = uiFont("DejaVuSans")) {
      // The regular face is also the measurer for text whose font name has none of its own,
      // matching the fallback in uiFont().
      ui->setTextMeasurer(std::make_shared<FontMeasurer>(*regular));
      ui->setFontMeasurer("DejaVuSans", std::make_shared<FontMeasurer>(*regular));
    } else {
      w.log().warn(std::string("ui: no font in ") + kFontDir + ", text is measured by estimate");
    }
    if (const gfx::Font* bold = uiFont("DejaVuSans-Bold"))
      ui->setFontMeasurer("DejaVuSans-Bold", std::make_shared<FontMeasurer>(*bold));
  }
};
// Ordered just after the interface system, which the constructor looks up.
RegisterSystem<UiFonts> registration(UiSystem::kOrder + 1);
}  // namespace

const gfx::Font* uiFont(std::string_view name) {
  if (name == "DejaVuSans-Bold") return load("DejaVuSans-Bold.ttf");
  return load("DejaVuSans.ttf");
}

}  // namespace rh
