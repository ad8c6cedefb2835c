// SPDX-License-Identifier: MIT
// The interface language: which one the player reads, and the rules that choose it. The saved
// choice ("Language", a code such as "de") wins; without one the environment decides (LC_ALL, then
// LC_MESSAGES, then LANG: "de_DE.UTF-8" is German), and a language the content has no catalogue for
// is English. --lang sets it for one run without saving.
// Needs: the content's lang/ folder (a CODE.json catalogue per language), the prefs, the interface.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rh {

class World;

namespace language {

inline constexpr const char* kLanguage = "Language";
inline constexpr const char* kEnglish = "en";

// The language codes the content has catalogues for, sorted; English always among them.
std::vector<std::string> available(const std::string& contentDir);
// The language the environment asks for ("de" for LANG=de_DE.UTF-8), or "" when none is set (or
// only "C"/"POSIX"). `env` reads a variable (getenv by default).
std::string fromEnvironment(const std::function<const char*(const char*)>& env = nullptr);
// The language a run starts in: `given` (--lang) when set, else the saved choice, else the
// environment's (when `followEnvironment`), each only when the content has it; else English.
std::string chosen(World& world, const std::string& given, bool followEnvironment = true);
// Shows `code` from now on (the interface's catalogue). False when there is no such catalogue.
bool show(World& world, const std::string& code);
// The next language after the one shown, round the available ones, saved and shown (the settings).
std::string next(World& world);

}  // namespace language
}  // namespace rh
