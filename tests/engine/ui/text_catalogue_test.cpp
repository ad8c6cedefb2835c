// SPDX-License-Identifier: MIT
// Interface languages: the catalogue format (exact texts and patterns with "{}"), its errors, and
// the layout showing a Text through the world's language while the component keeps its English.
#include <gtest/gtest.h>

#include "engine/ui/text_catalogue.h"
#include "ui_test_support.h"

namespace rh::test {
namespace {

// Takes only the entries, without braces, and wraps them in a complete catalogue. A parse failure
// is reported but does not stop the caller, which then goes on with whatever the catalogue holds.
TextCatalogue catalogue(const std::string& texts) {
  TextCatalogue c;
  std::string error;
  EXPECT_TRUE(c.parse(R"({"name": "Deutsch", "texts": {)" + texts + "}}", "de.json", error)) << error;
  return c;
}

TEST(TextCatalogue, ExactTextsPatternsAndFallback) {
  const TextCatalogue c = catalogue(R"(
    "PLAY": "SPIELEN", "LEVEL {}": "LEVEL {}", "LEVEL COMPLETE!": "LEVEL GESCHAFFT!",
    "{} LEVELS": "{} LEVEL", "Reward in {} s - closing now forfeits it": "Belohnung in {} s",
    "{} of {} done": "{} von {} fertig", "FREE COINS  +{}": "GRATIS  +{}")");
  EXPECT_EQ(c.name(), "Deutsch");
  struct Case {
    const char* english;
    const char* shown;
  } cases[] = {
      {"PLAY", "SPIELEN"},
      {"LEVEL 3", "LEVEL 3"},
      {"LEVEL COMPLETE!", "LEVEL GESCHAFFT!"},  // the exact text before any pattern
      {"15 LEVELS", "15 LEVEL"},
      {"Reward in 12 s - closing now forfeits it", "Belohnung in 12 s"},
      {"3 of 10 done", "3 von 10 fertig"},
      {"FREE COINS  +200", "GRATIS  +200"},
      {"LEVEL ", "LEVEL "},     // a "{}" stands for one character or more
      {"PLAY ", "PLAY "},       // exact means exact
      {"00:42", "00:42"},       // not in the catalogue: shown as it is
      {"", ""},
  };
  // Placeholders are filled in order: "3 of 10 done" matches "{} of {} done" with 3 and 10, which
  // go into "{} von {} fertig". "LEVEL COMPLETE!" also fits "LEVEL {}", which would leave it in
  // English, so its row proves that exact texts win.
  for (const Case& k : cases) EXPECT_EQ(c.translate(k.english), k.shown) << k.english;
  // A text matched only by a pattern counts as known too.
  EXPECT_TRUE(c.knows("LEVEL 12"));
  EXPECT_FALSE(c.knows("00:42"));
  EXPECT_EQ(TextCatalogue::placeholders("{} of {} done"), 2);
  EXPECT_EQ(TextCatalogue::placeholders("100%"), 0);
  // Two letters in a row are enough, in any of these alphabets. Single letters, digits and symbols
  // are not words, so "W, ↑" and "X" need no translation.
  for (const char* words : {"GO", "Español", "ÄU", "Ошибка"}) EXPECT_TRUE(TextCatalogue::hasWords(words)) << words;
  for (const char* none : {"W, ↑", "★★★", "01:28", "+200", "X", ""}) EXPECT_FALSE(TextCatalogue::hasWords(none)) << none;
}

TEST(TextCatalogue, BrokenFilesAreRefusedWithTheirReason) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"texts": {}})", "de.json: expected an object with \"name\""},
      {R"({"name": "Deutsch"})", "expected an object with \"name\""},
      {R"({"name": "Deutsch", "texts": {"PLAY": 1}})", "\"PLAY\": expected the translation as a string, found"},
      {R"({"name": "Deutsch", "texts": {"LEVEL {}": "LEVEL"}})", "\"LEVEL {}\" has 1 {} but its translation \"LEVEL\" has 0"},
      {R"({"name": "Deutsch", "texts": {"PLAY": "A", "PLAY": "B"}})", "de.json:1"},
      {R"({"name": "Deutsch", "texts": )", "de.json"},
  };
  // The message is searched for as a part of the error, so a row may give just the piece that
  // matters, such as the file name and line for a repeated key.
  for (const Case& k : cases) {
    TextCatalogue c;
    std::string error;
    EXPECT_FALSE(c.parse(k.text, "de.json", error)) << k.text;
    EXPECT_NE(error.find(k.message), std::string::npos) << error;
  }
  std::string error;
  // A missing language gives a null catalogue and an error naming the file that was looked for.
  EXPECT_EQ(textCatalogue(std::string(RH_TEST_DIR) + "/fixtures/content", "zz", error), nullptr);
  EXPECT_NE(error.find("lang/zz.json"), std::string::npos) << error;
}

TEST(TextCatalogue, LayoutShowsTheLanguageAndTheTextKeepsItsEnglish) {
  World w(uiFixtureOptions());
  useEstimatedMetrics(w);
  GameObject* canvas = makeCanvas(w, "Canvas");
  auto* play = makeRect(w, "Play", canvas, {0, 100}, {600, 60})->gameObject().addComponent<Text>();
  play->text = "PLAY";
  play->fontSize = 20;
  // The same 200 by 40 box is used in the last check, so the two must change together.
  auto* fit = makeRect(w, "Fit", canvas, {0, -100}, {200, 40})->gameObject().addComponent<Text>();
  fit->text = "Go";
  fit->resizeTextForBestFit = true;
  fit->resizeTextMinSize = 4;
  fit->resizeTextMaxSize = 40;
  // Measured before any language is set, as the baseline for the translated size.
  const int englishSize = fit->resolvedFontSize();

  EXPECT_EQ(ui(w).language(), "en");
  // A failed switch must change nothing, so the language is read again right after it.
  EXPECT_FALSE(ui(w).setLanguage("zz")) << "no such catalogue";
  EXPECT_EQ(ui(w).language(), "en") << "a language that cannot be read leaves the one shown";
  ASSERT_TRUE(ui(w).setLanguage("xx"));
  EXPECT_EQ(ui(w).language(), "xx");

  const auto canvases = ui(w).layout();
  ASSERT_EQ(canvases.size(), 1u);
  // Elements follow creation order under the canvas: 0 is Play, 1 is Fit.
  const UiElement& shown = canvases[0].elements.at(0);
  ASSERT_EQ(shown.lines.size(), 1u);
  EXPECT_EQ(shown.lines[0].text, "SPIELEN");
  EXPECT_EQ(play->text, "PLAY") << "the component keeps what the game set";
  EXPECT_EQ(ui(w).shownText(*play), "SPIELEN");
  // Best fit measures the text that is drawn.
  const int shownSize = fit->resolvedFontSize();
  // Holds only while the fixture's translation of "Go" is too long for the box at the English
  // size, so a shorter one there would break this check.
  EXPECT_LT(shownSize, englishSize);
  EXPECT_EQ(canvases[0].elements.at(1).fontSize, shownSize);
  // Wraps the translated text again at the chosen size and 200 wide, to show that the size really
  // fits and is not merely smaller.
  SimpleTextMeasurer m;
  EXPECT_TRUE(wrapText(m, ui(w).shownText(*fit), shownSize, 200).fits({200, 40}));
}

}  // namespace
}  // namespace rh::test
