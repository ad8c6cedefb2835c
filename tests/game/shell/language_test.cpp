// SPDX-License-Identifier: MIT
// The interface languages over the shipped content: every catalogue has every English text with as
// many "{}", every text of the scenes and templates is in the English one, the environment's
// language is read as the C library reads it, and the settings' choice is saved and wins.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/json_file.h"
#include "game/ads/ads_consent_first_controller.h"
#include "engine/ui/text_catalogue.h"
#include "engine/ui/ui_system.h"
#include "game/shell/controls_page.h"
#include "game/shell/key_layout.h"
#include "game/shell/language.h"
#include "platform/prefs.h"
#include "platform/ui_language.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

namespace fs = std::filesystem;
const std::string kContent = std::string(RH_TEST_DIR) + "/../content";

std::shared_ptr<const TextCatalogue> shipped(const std::string& code) {
  std::string error;
  auto c = textCatalogue(kContent, code, error);
  EXPECT_TRUE(c) << error;
  return c;
}

// Texts the game shows in English in every language (set by name by the game's rules).
const char* const kKeptInEnglish[] = {"LOADING", "LOADING.", "LOADING..", "LOADING...", "Loading Resources... ",
                                      "Time's Up You Are Late ", "Hello World"};

TEST(Languages, EveryCatalogueHasEveryEnglishText) {
  const auto languages = language::available(kContent);
  ASSERT_GE(languages.size(), 3u);
  auto en = shipped("en");
  ASSERT_TRUE(en);
  for (const auto& [english, shown] : en->texts()) EXPECT_EQ(english, shown) << "en.json shows the text as written";
  for (const std::string& code : languages) {
    auto c = shipped(code);
    ASSERT_TRUE(c) << code;
    EXPECT_FALSE(c->name().empty()) << code;
    for (const auto& [english, shown] : en->texts()) {
      auto it = c->texts().find(english);
      if (it == c->texts().end()) {
        ADD_FAILURE() << "lang/" << code << ".json has no translation of \"" << english << "\"";
        continue;
      }
      EXPECT_EQ(TextCatalogue::placeholders(it->second), TextCatalogue::placeholders(english)) << code << ": " << english;
      EXPECT_FALSE(it->second.empty()) << code << ": " << english;
    }
    for (const auto& [english, shown] : c->texts())
      EXPECT_TRUE(en->texts().count(english)) << "lang/" << code << ".json translates \"" << english
                                              << "\", which en.json does not have";
    for (const char* kept : kKeptInEnglish) EXPECT_EQ(c->translate(kept), kept) << code;
    // Each language's own name is shown as it is in every language (the settings list them).
    EXPECT_EQ(en->translate(c->name()), c->name()) << "en.json lacks the name " << c->name();
  }
}

// The fields of the content that hold what a player reads: a Text's text, a drop-down's options,
// the objective panels' sentences.
const std::pair<const char*, const char*> kReadFields[] = {
    {"Text", "text"}, {"Dropdown", "options"}, {"ObjectiveStatement", "sentences"}, {"LevelManager", "levelStatement"}};

// Every text of those fields in a content file, with where it is.
void collectTexts(const JsonFile& doc, const Json& v, std::map<std::string, std::string>& out) {
  if (v.is_object()) {
    for (const auto& [type, field] : kReadFields) {
      if (!v["type"].is_string() || v["type"].get<std::string>() != type) continue;
      const Json& f = v[field];
      if (f.is_string()) out.emplace(f.get<std::string>(), doc.at(f));
      for (const Json& item : f)
        if (f.is_array() && item.is_string()) out.emplace(item.get<std::string>(), doc.at(item));
    }
    for (const Json& m : v) collectTexts(doc, m, out);
  } else if (v.is_array()) {
    for (const Json& m : v) collectTexts(doc, m, out);
  }
}

TEST(Languages, EveryTextOfTheContentIsInTheEnglishCatalogue) {
  auto en = shipped("en");
  ASSERT_TRUE(en);
  std::map<std::string, std::string> texts;  // text -> where first seen
  for (const char* dir : {"scenes", "templates"})
    for (const auto& e : fs::recursive_directory_iterator(kContent + "/" + dir)) {
      if (e.path().extension() != ".json") continue;
      JsonFile doc;
      std::string error;
      ASSERT_TRUE(doc.read(e.path().string(), error)) << error;
      collectTexts(doc, doc.root(), texts);
    }
  EXPECT_GT(texts.size(), 180u);
  for (const auto& [text, where] : texts) {
    if (!TextCatalogue::hasWords(text)) continue;  // key caps, numbers, timers
    EXPECT_TRUE(en->knows(text)) << where << ": \"" << text << "\" is not in content/lang/en.json";
  }
}

// Texts the code writes rather than the scenes: the Controls page's messages, what each game key
// does, and the names of the keys.
TEST(Languages, EveryTextTheControlsPageWritesIsInTheEnglishCatalogue) {
  auto en = shipped("en");
  ASSERT_TRUE(en);
  std::vector<std::string> texts(std::begin(ControlsPage::kTexts), std::end(ControlsPage::kTexts));
  for (const keys::Bindable& b : keys::kBindable) texts.emplace_back(b.text);
  for (const KeyName& k : kKeyNames) texts.emplace_back(k.label);
  for (const std::string& text : texts)
    if (TextCatalogue::hasWords(text)) {
      EXPECT_TRUE(en->knows(text)) << "\"" << text << "\" is not in content/lang/en.json";
    }
}

TEST(Languages, TheEnvironmentNamesTheLanguage) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* language;
  } cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "es_ES@euro"}}, "es"},
      {{{"LANG", "pt_BR.UTF-8"}}, "pt"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_MX.UTF-8"}}, "es"},
      {{{"LC_ALL", "de_AT"}, {"LC_MESSAGES", "es_MX.UTF-8"}, {"LANG", "en_GB"}}, "de"},
      {{{"LC_ALL", ""}, {"LANG", "ES_es"}}, "es"},  // empty is unset; case does not matter
      {{{"LANG", "C.UTF-8"}}, ""},
      {{{"LANG", "POSIX"}}, ""},
      {{{"LANG", "de;rm -rf"}}, ""},
      {{}, ""},
  };
  for (const Case& k : cases) {
    auto env = [&](const char* name) -> const char* {
      auto it = k.env.find(name);
      return it == k.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(language::fromEnvironment(env), k.language) << (k.env.empty() ? "" : k.env.begin()->second);
  }
}

TEST(Languages, TheSettingsCycleSavesAndTheSavedChoiceWins) {
  auto w = gameWorld();
  EXPECT_EQ(language::available(w->contentDir()), (std::vector<std::string>{"de", "en", "es"}));
  EXPECT_EQ(language::chosen(*w, "", false), "en");
  w->prefs().setString(language::kLanguage, "es");
  EXPECT_EQ(language::chosen(*w, "", false), "es") << "the saved choice";
  EXPECT_EQ(language::chosen(*w, "de", false), "de") << "--lang for one run";
  w->prefs().setString(language::kLanguage, "../../etc/passwd");
  EXPECT_EQ(language::chosen(*w, "", false), "en") << "a saved language the content lacks";

  // The settings button: English first, then the others; each pick is shown and saved.
  ASSERT_TRUE(language::show(*w, "en"));
  EXPECT_EQ(language::next(*w), "de");
  EXPECT_EQ(ui::language(*w), "de");
  EXPECT_EQ(ui::languageName(*w), "Deutsch");
  EXPECT_EQ(w->prefs().getString(language::kLanguage), "de");
  EXPECT_EQ(ui::translate(*w, "PLAY"), "SPIELEN");
  EXPECT_EQ(language::next(*w), "es");
  EXPECT_EQ(ui::translate(*w, "PLAY"), "JUGAR");
  EXPECT_EQ(language::next(*w), "en");
  EXPECT_EQ(ui::translate(*w, "PLAY"), "PLAY");
}

// The consent card's words are in its picture: each language has its own, English the shipped one.
TEST(Languages, TheConsentPictureIsTheLanguagesOwn) {
  auto w = gameWorld();
  auto* consent = w->createObject("Startup")->addComponent<AdsConsentFirstController>();
  for (const auto& [lang, tail] : {std::pair<const char*, const char*>{"de", "/shipped/lang/de/ConsentS1.jpg"},
                                   {"es", "/shipped/lang/es/ConsentS1.jpg"}, {"en", "/shipped/ConsentS1.jpg"}}) {
    ASSERT_TRUE(language::show(*w, lang));
    const std::string at = consent->pictureLocation("ConsentS1.jpg");
    EXPECT_EQ(at.substr(at.size() - std::string(tail).size()), tail) << lang << ": " << at;
  }
  // A language without a picture of its own shows the English one.
  ASSERT_TRUE(language::show(*w, "de"));
  EXPECT_EQ(consent->pictureLocation("UserSplash.jpg").find("/shipped/lang/"), std::string::npos);
}

}  // namespace
}  // namespace rh::test
