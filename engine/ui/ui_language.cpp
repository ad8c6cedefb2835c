// SPDX-License-Identifier: MIT
// The interface language, for game code: a face on the interface system's catalogue.
#include "platform/ui_language.h"

#include "engine/ui/ui_system.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace rh::ui {

namespace {
// Passes language questions on to the world's interface system. In a world without one, setting a
// language fails and the other world queries answer as for English; shownText() instead goes
// through uiOf(), which throws there.
const UiSystem* of(const World& w) { return w.system<UiSystem>(); }
}  // namespace

bool setLanguage(World& world, const std::string& code) {
  UiSystem* s = world.system<UiSystem>();
  return s && s->setLanguage(code);
}

std::string language(const World& world) {
  const UiSystem* s = of(world);
  return s ? s->language() : "en";
}

std::string languageName(const World& world) {
  const UiSystem* s = of(world);
  // There is no catalogue until a language has been loaded, and texts are then shown in the
  // English they were written in.
  return s && s->catalogue() ? s->catalogue()->name() : "English";
}

std::string translate(const World& world, std::string_view english) {
  const UiSystem* s = of(world);
  return s ? s->translate(english) : std::string(english);
}

std::string shownText(const Text& text) { return uiOf(text).shownText(text); }

}  // namespace rh::ui
