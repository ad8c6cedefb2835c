// SPDX-License-Identifier: MIT
// The language interface texts are shown in. Scenes and components write English; the interface
// shows each Text through the catalogue of the world's language (content/lang/CODE.json), so the
// component keeps the English it was given. See engine/ui/text_catalogue.h for the file format.
#pragma once

#include <string>
#include <string_view>

namespace rh {

class Text;
class World;

namespace ui {

// Shows `code` from now on. False, with the reason in the log, when its catalogue cannot be read.
bool setLanguage(World& world, const std::string& code);
// The code shown ("en" until one is set) and its own name ("Deutsch").
std::string language(const World& world);
std::string languageName(const World& world);
// What the player reads for an English text, and for a Text.
std::string translate(const World& world, std::string_view english);
std::string shownText(const Text& text);

}  // namespace ui
}  // namespace rh
