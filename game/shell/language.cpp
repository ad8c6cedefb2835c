// SPDX-License-Identifier: MIT
#include "game/shell/language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/ui_language.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh::language {

namespace {
// Two or three lower-case ASCII letters. It filters both catalogue file names and the
// environment's value, so a file such as "notes.json" is not offered as a language.
bool isCode(const std::string& s) {
  return s.size() >= 2 && s.size() <= 3 && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}
bool has(const std::vector<std::string>& list, const std::string& code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}
}  // namespace

std::vector<std::string> available(const std::string& contentDir) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a missing lang directory gives an empty loop instead of an exception, and
  // the list is then English alone.
  for (const auto& e : std::filesystem::directory_iterator(contentDir + "/lang", ec)) {
    const auto& p = e.path();
    if (p.extension() == ".json" && isCode(p.stem().string())) out.push_back(p.stem().string());
  }
  if (!has(out, kEnglish)) out.push_back(kEnglish);
  // Directory order is unspecified; sorting makes the list the same on each run.
  std::sort(out.begin(), out.end());
  return out;
}

// English first, then the others by code: the order the settings go round.
static std::vector<std::string> settingsOrder(const std::string& contentDir) {
  auto list = available(contentDir);
  // The stable partition keeps the others in code order: de, en, fr becomes en, de, fr.
  std::stable_partition(list.begin(), list.end(), [](const std::string& c) { return c == kEnglish; });
  return list;
}

// The first variable that isn't empty decides, even when it gives no usable code; later ones are
// not tried. "de_DE.UTF-8" is cut at the underscore and gives "de", while "C.UTF-8" gives an empty
// string.
std::string fromEnvironment(const std::function<const char*(const char*)>& env) {
  auto get = [&](const char* name) -> const char* { return env ? env(name) : std::getenv(name); };
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = get(name);
    if (!v || !*v) continue;  // an empty variable is as good as unset
    std::string s(v);
    if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return "";
    // language[_territory][.codeset][@modifier]
    s = s.substr(0, s.find_first_of("_.@"));
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return isCode(s) ? s : "";
  }
  return "";
}

// Tries the given code, then the saved one, then the environment's. Each must be in the available
// list, so a saved language whose catalogue is gone falls through to the next source. English is
// in that list even without a catalogue, so the last return needs no test.
std::string chosen(World& world, const std::string& given, bool followEnvironment) {
  const auto list = available(world.contentDir());
  if (!given.empty() && has(list, given)) return given;
  if (const std::string saved = world.prefs().getString(kLanguage); has(list, saved)) return saved;
  if (followEnvironment)
    if (const std::string env = fromEnvironment(); has(list, env)) return env;
  return kEnglish;
}

bool show(World& world, const std::string& code) {
  // Content without catalogues is shown as it is written, in English.
  std::error_code ec;
  if (code == kEnglish && !std::filesystem::exists(world.contentDir() + "/lang/" + code + ".json", ec)) return true;
  return ui::setLanguage(world, code);
}

std::string next(World& world) {
  const auto list = settingsOrder(world.contentDir());
  auto it = std::find(list.begin(), list.end(), ui::language(world));
  // The end test comes before it + 1, which would be invalid on the end iterator. A current
  // language outside the list and the last one in it both lead to the front, English.
  std::string code = it == list.end() || it + 1 == list.end() ? list.front() : *(it + 1);
  // Saved only once it could be shown, so a catalogue that fails to load doesn't become the choice
  // for the next start.
  if (show(world, code)) world.prefs().setString(kLanguage, code);
  return code;
}

}  // namespace rh::language
