// SPDX-License-Identifier: MIT
// The texts of one interface language. Content and code write English; what the player reads is
// looked up here when a text is laid out, so a scene, a template or a component never changes for a
// language, and the English a component set stays what checks and saves see.
//
// A catalogue file (content/lang/CODE.json) maps each English text to its translation:
//
//   {"name": "Deutsch", "texts": {"PLAY": "SPIELEN", "LEVEL {}": "LEVEL {}", ...}}
//
// An English text with "{}" is a pattern for texts built at run time: each "{}" stands for a part
// of one or more characters ("LEVEL {}" matches "LEVEL 3"), and the translation puts the parts back
// in order at its own "{}"s. Exact texts are tried before patterns; a text found in neither is shown
// as it is (a number, a timer, a key cap).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rh {

class TextCatalogue {
 public:
  // Reads `file`. False, with `error` naming the file and what is wrong, on bad syntax, a missing
  // "name" or "texts", a text that is not a string, or a translation whose "{}"s are not as many as
  // its English text's.
  bool read(const std::string& file, std::string& error);
  // The same from text in memory (tests); `name` stands for the file in messages.
  bool parse(std::string text, const std::string& name, std::string& error);

  // The language's own name ("Deutsch"), shown where it is chosen.
  const std::string& name() const { return name_; }
  // What the player reads for `english`: its translation, or `english` itself.
  std::string translate(std::string_view english) const;
  // Whether `english` is known (exactly or by a pattern).
  bool knows(std::string_view english) const;
  // Whether `text` is the start of a known text or of its translation: a sentence being typed out
  // (the objective panels type theirs in the language shown).
  bool knowsStartOf(std::string_view text) const;
  // Every English text (sorted), with its translation.
  const std::map<std::string, std::string, std::less<>>& texts() const { return texts_; }

  // How many "{}" a text holds.
  static int placeholders(std::string_view text);
  // Whether a text has words to translate: two letters or more. A key cap ("W"), a number, a timer
  // or a row of stars is shown as it is in every language and needs no entry.
  static bool hasWords(std::string_view text);

 private:
  struct Pattern {
    std::vector<std::string> english;      // the literal parts around the "{}"s (one more than them)
    std::vector<std::string> translation;  // the same of the translation
  };
  bool match(const Pattern& p, std::string_view s, std::vector<std::string_view>& parts) const;
  const std::string* exact(std::string_view english) const;

  std::string name_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::vector<Pattern> patterns_;  // longest literal text first, so the most specific wins
};

// The catalogue of `code` in `contentDir`/lang/, read once per process and shared by every world.
// Null, with `error` set, when the file is missing or broken.
std::shared_ptr<const TextCatalogue> textCatalogue(const std::string& contentDir, const std::string& code,
                                                   std::string& error);

}  // namespace rh
