// SPDX-License-Identifier: MIT
// Interface languages: catalogue files and the lookup of what the player reads.
#include "engine/ui/text_catalogue.h"

#include <algorithm>
#include <mutex>

#include "engine/core/json_file.h"

namespace rh {

namespace {
// Turns a language file into an exact lookup and a list of patterns, then translates English texts
// with them. Parsing splits each text that has holes into its literal parts and sorts the
// patterns; lookups try the exact map first and then the patterns in that order. Loaded catalogues
// are shared through a cache guarded by a mutex.
constexpr std::string_view kHole = "{}";

// Gives one part more than there are holes, with empty strings at the edges: "LEVEL {}" becomes
// "LEVEL " and "". The result is never empty, so match() can use front() and back().
std::vector<std::string> split(std::string_view s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = s.find(kHole, start);
    out.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + kHole.size();
  }
}

size_t literalSize(const std::vector<std::string>& parts) {
  size_t n = 0;
  for (const auto& p : parts) n += p.size();
  return n;
}
}  // namespace

int TextCatalogue::placeholders(std::string_view text) {
  int n = 0;
  // The search resumes after the whole hole, as split() does, so the count is one less than the
  // number of parts.
  for (size_t at = text.find(kHole); at != std::string_view::npos; at = text.find(kHole, at + kHole.size())) ++n;
  return n;
}

bool TextCatalogue::hasWords(std::string_view text) {
  int letters = 0;
  for (unsigned char c : text)
    // ASCII letters, and the lead bytes of the Latin, Greek and Cyrillic letters (U+00C0 to U+052F);
    // arrows, stars and other symbols start with 0xE2 and up.
    letters += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC3 && c <= 0xD4);
  return letters >= 2;
}

bool TextCatalogue::read(const std::string& file, std::string& error) {
  std::string text;
  if (!readTextFile(file, text, error)) return false;
  return parse(std::move(text), file, error);
}

bool TextCatalogue::parse(std::string text, const std::string& name, std::string& error) {
  JsonFile doc;
  if (!doc.parse(std::move(text), name, error)) return false;
  const Json& root = doc.root();
  if (!root.is_object() || !root["name"].is_string() || !root["texts"].is_object()) {
    error = name + ": expected an object with \"name\" (the language's own name) and \"texts\" (English: translation)";
    return false;
  }
  name_ = root["name"].get<std::string>();
  // Old entries go only once the header is accepted. A bad entry further down returns false with
  // the catalogue partly filled, so it must not be used after a failure.
  texts_.clear();
  patterns_.clear();
  const Json& texts = root["texts"];
  for (auto it = texts.begin(); it != texts.end(); ++it) {
    const std::string english(it.key());
    if (!it->is_string()) {
      error = doc.at(*it) + ": \"" + english + "\": expected the translation as a string, found " + describeJson(*it);
      return false;
    }
    std::string translation = it->get<std::string>();
    // Equal counts are what lets translate() index the translation's parts by the number of the
    // hole.
    if (placeholders(english) != placeholders(translation)) {
      error = doc.at(*it) + ": \"" + english + "\" has " + std::to_string(placeholders(english)) +
              " {} but its translation \"" + translation + "\" has " + std::to_string(placeholders(translation));
      return false;
    }
    // Split before the translation is moved into the map on the next line.
    if (placeholders(english) > 0) patterns_.push_back({split(english), split(translation)});
    texts_.emplace(english, std::move(translation));
  }
  // Patterns with equally long literals keep the order they were read in.
  std::stable_sort(patterns_.begin(), patterns_.end(), [](const Pattern& a, const Pattern& b) {
    return literalSize(a.english) > literalSize(b.english);
  });
  return true;
}

const std::string* TextCatalogue::exact(std::string_view english) const {
  auto it = texts_.find(english);
  return it == texts_.end() ? nullptr : &it->second;
}

// Literal parts in order, each "{}" taking at least one character; an inner literal is taken at its
// first place after the part before it, the last one at the very end.
bool TextCatalogue::match(const Pattern& p, std::string_view s, std::vector<std::string_view>& parts) const {
  const auto& lit = p.english;
  parts.clear();
  // The literals plus one character for each hole is the shortest possible match. This also keeps
  // the first and last literals from overlapping in the checks below.
  if (s.size() < literalSize(lit) + (lit.size() - 1)) return false;
  if (s.substr(0, lit.front().size()) != lit.front()) return false;
  const std::string& last = lit.back();
  if (s.substr(s.size() - last.size()) != last) return false;
  size_t at = lit.front().size();
  const size_t end = s.size() - last.size();
  for (size_t i = 1; i + 1 < lit.size(); ++i) {
    // Searching from at + 1 leaves the hole at least one character. For "{} of {}" on "3 of 10", "
    // of " is found at 1, so the first part is "3" and at becomes 5; the rest, "10", goes to the
    // last hole.
    size_t found = s.find(lit[i], at + 1);
    // An inner literal may not reach into the characters already claimed by the last one.
    if (found == std::string_view::npos || found + lit[i].size() > end) return false;
    parts.push_back(s.substr(at, found - at));
    at = found + lit[i].size();
  }
  if (end <= at) return false;
  parts.push_back(s.substr(at, end - at));
  return true;
}

std::string TextCatalogue::translate(std::string_view english) const {
  if (const std::string* t = exact(english)) return *t;
  // The parts are views into `english`, so they are copied into the result before returning.
  std::vector<std::string_view> parts;
  for (const Pattern& p : patterns_) {
    if (!match(p, english, parts)) continue;
    std::string out = p.translation.front();
    // Hole i is followed by literal i + 1: "3" from "LEVEL 3" goes between "LEVEL " and the empty
    // last part.
    for (size_t i = 0; i < parts.size(); ++i) out += std::string(parts[i]) + p.translation[i + 1];
    return out;
  }
  return std::string(english);
}

bool TextCatalogue::knows(std::string_view english) const {
  if (exact(english)) return true;
  std::vector<std::string_view> parts;
  return std::any_of(patterns_.begin(), patterns_.end(), [&](const Pattern& p) { return match(p, english, parts); });
}

bool TextCatalogue::knowsStartOf(std::string_view text) const {
  if (knows(text)) return true;
  return std::any_of(texts_.begin(), texts_.end(), [&](const auto& t) {
    // Patterns are compared here with their "{}" as written, so a half-typed text with a part
    // filled in is not recognised.
    return std::string_view(t.first).substr(0, text.size()) == text ||
           std::string_view(t.second).substr(0, text.size()) == text;
  });
}

std::shared_ptr<const TextCatalogue> textCatalogue(const std::string& contentDir, const std::string& code,
                                                   std::string& error) {
  static std::mutex m;
  // Keyed by the full path, so the same language code in two content directories gives two
  // catalogues.
  static std::map<std::string, std::shared_ptr<const TextCatalogue>> read;
  const std::string file = contentDir + "/lang/" + code + ".json";
  // Held while the file is read, so two worlds asking at once do not both load it.
  std::lock_guard lock(m);
  if (auto it = read.find(file); it != read.end()) return it->second;
  auto c = std::make_shared<TextCatalogue>();
  if (!c->read(file, error)) return nullptr;  // not kept: a mended file is read again
  return read[file] = std::move(c);
}

}  // namespace rh
