// SPDX-License-Identifier: MIT
// The objective panel's typing times, its next and close buttons, and the stand-alone typewriter
// with its start delay, step time and 4 s clear.
#include <gtest/gtest.h>

#include "game/session/objective_statement.h"
#include "game/offroad/typing.h"
#include "game/truck_transport/ui_manager.h"
#include "platform/audio_source.h"
#include "platform/ui_text.h"
#include "tests/game/session/transport_scene.h"

namespace rh {
namespace {

using test::TransportScene;

TEST(ObjectiveStatement, TypesTheLevelsPagesOneCharacterPerStep) {
  TransportScene s(0);
  auto& os = s.get<ObjectiveStatement>("ObjectiveStatement");
  // Level 0's text has two pages; level 1's sentence must never show in level 0.
  os.sentences = {"Drive!\n\nPark it", "Level two's goal"};
  os.TypingSpeed = 0.1f;
  Text& label = *os.ObjectiveTxt;
  GameObject& next = os.nextBtn->gameObject();
  auto& sound = s.get<AudioSource>("Canvas/Hud/ObjectivePanel");
  s.step();  // starts: panel on, typing scheduled 1 s later
  EXPECT_TRUE(os.ObjectivePanel->activeSelf());
  EXPECT_TRUE(next.activeSelf());  // offered while typing: a press shows the rest
  EXPECT_EQ(os.pageCount(), 2);
  float first = s.secondsUntil([&] { return !label.text.empty(); }, 2);
  EXPECT_NEAR(first, 1.0f, s.frame * 1.5f);
  EXPECT_EQ(label.text, "D");
  EXPECT_TRUE(sound.isPlaying());
  float last = s.secondsUntil([&] { return label.text == "Drive!"; }, 2);
  EXPECT_NEAR(last, 5 * 0.1f, s.frame * 1.5f);  // (n - 1) steps after the first character
  float quiet = s.secondsUntil([&] { return !sound.isPlaying(); }, 2);
  EXPECT_NEAR(last + quiet, 6 * 0.1f, s.frame * 1.5f);  // n steps after the first character

  // Next types the level's next page from an empty label.
  os.skip();
  EXPECT_EQ(os.pageIndex(), 1);
  EXPECT_EQ(label.text, "P");
  // A press while it types shows the whole page at once and stops the sound.
  os.skip();
  EXPECT_EQ(label.text, "Park it");
  EXPECT_FALSE(os.isRoutineRunning("Chating"));
  EXPECT_FALSE(sound.isPlaying());
  s.run(1);
  EXPECT_EQ(label.text, "Park it");
  // After the level's last page next closes the panel: it never walks into level 1's sentence.
  os.skip();
  EXPECT_FALSE(os.ObjectivePanel->activeSelf());
  EXPECT_EQ(os.sentenceIndex(), 0);
  s.run(2);
  EXPECT_EQ(label.text, "");
}

TEST(ObjectiveStatement, StartsAtTheLevelsOwnSentence) {
  TransportScene s(2);
  auto& os = s.get<ObjectiveStatement>("ObjectiveStatement");
  os.sentences = {"zero", "one", "two", "three"};
  os.TypingSpeed = 0.01f;
  s.run(2);
  EXPECT_EQ(os.sentenceIndex(), 2);
  EXPECT_EQ(os.ObjectiveTxt->text, "two");
  os.skip();
  s.run(2);
  EXPECT_EQ(os.ObjectiveTxt->text, "");
  EXPECT_FALSE(os.ObjectivePanel->activeSelf());
}

// Typed a character at a time, never a byte at a time: every step shows whole UTF-8 characters.
TEST(ObjectiveStatement, TypesWholeUtf8Characters) {
  TransportScene s(0);
  auto& os = s.get<ObjectiveStatement>("ObjectiveStatement");
  const std::string sentence = "\xc3\x96l \xe2\x86\x92 \xf0\x9f\x9a\x9a!";  // "Öl → 🚚!"
  os.sentences = {sentence};
  os.TypingSpeed = 0.1f;
  std::vector<std::string> seen;
  for (float t = 0; t < 3; t += s.frame) {
    if (seen.empty() || seen.back() != os.ObjectiveTxt->text) seen.push_back(os.ObjectiveTxt->text);
    s.step();
  }
  EXPECT_EQ(seen.back(), sentence);
  EXPECT_EQ(seen.size(), 7u + 1u);  // the empty label, then seven characters
  for (const std::string& shown : seen) {
    // A prefix that ends inside a character would end on a lead or continuation byte.
    EXPECT_EQ(sentence.compare(0, shown.size(), shown), 0);
    if (!shown.empty() && shown.size() < sentence.size()) {
      EXPECT_NE(static_cast<unsigned char>(sentence[shown.size()]) & 0xC0, 0x80) << shown.size();
    }
  }
}

TEST(ObjectiveStatement, SayOpensThePanelWithTheNewText) {
  TransportScene s(0);
  auto& os = s.get<ObjectiveStatement>("ObjectiveStatement");
  os.sentences = {"First truck"};
  os.TypingSpeed = 0.01f;
  s.run(2);
  os.offPanal();
  os.Say("Now drive the blue truck.");
  EXPECT_TRUE(os.ObjectivePanel->activeSelf());
  s.run(1);
  EXPECT_EQ(os.ObjectiveTxt->text, "Now drive the blue truck.");
  os.skip();
  EXPECT_FALSE(os.ObjectivePanel->activeSelf());
}

TEST(ObjectiveStatement, CloseClicksAndHidesThePanelWhileTypingGoesOn) {
  TransportScene s(0);
  auto& os = s.get<ObjectiveStatement>("ObjectiveStatement");
  os.sentences = {"A long objective sentence"};
  os.TypingSpeed = 0.1f;
  auto& click = s.get<AudioSource>("SoundFx");
  s.run(1.3f);
  int clicks = click.playCount();
  os.offPanal();
  EXPECT_EQ(click.playCount(), clicks + 1);
  EXPECT_FALSE(os.ObjectivePanel->activeSelf());
  EXPECT_TRUE(os.isRoutineRunning("Chating"));
  s.run(3);
  EXPECT_EQ(os.ObjectiveTxt->text, "A long objective sentence");
}

// A label inside a panel with a typewriter, in a world of its own.
struct TypingFixture {
  World w{[] {
    WorldOptions o;
    o.quietLog = true;
    return o;
  }()};
  GameObject* panel = w.createObject("Panel");
  GameObject* labelObject = w.createObject("Label", panel);
  Text* label = labelObject->addComponent<Text>();
  Typing* typing = labelObject->addComponent<Typing>();
  static constexpr float kFrame = 0.002f;
  float until(const std::function<bool()>& done, float limit) {
    for (float t = 0; t < limit; t += kFrame) {
      if (done()) return t;
      w.step(kFrame);
    }
    return -1;
  }
};

TEST(Typing, TyperShowsTheMessageAfterTheDelayAndClearsFourSecondsLater) {
  TypingFixture f;
  EXPECT_EQ(f.typing->message, "Hello World");
  EXPECT_FLOAT_EQ(f.typing->startdelay, 2);
  EXPECT_FLOAT_EQ(f.typing->typingDelay, 0.01f);
  EXPECT_EQ(f.typing->textComp.get(), f.label);
  f.label->text = "old";
  f.typing->Typer("Hello World", 2);
  float emptied = f.until([&] { return f.label->text.empty(); }, 3);
  EXPECT_NEAR(emptied, 2.0f, 2 * TypingFixture::kFrame);  // the empty text is the first step
  float full = f.until([&] { return f.label->text == "Hello World"; }, 1);
  EXPECT_NEAR(emptied + full, 2.0f + 11 * 0.01f, 2 * TypingFixture::kFrame);
  float cleared = f.until([&] { return !f.panel->activeSelf(); }, 5);
  EXPECT_NEAR(cleared, 0.01f + Typing::kHold, 2 * TypingFixture::kFrame);
  EXPECT_EQ(f.label->text, "");
}

TEST(Typing, AnEmptyMessageClearsRightAfterTheDelay) {
  TypingFixture f;
  f.typing->Typer("", 0.5f);
  float cleared = f.until([&] { return !f.panel->activeSelf(); }, 6);
  EXPECT_NEAR(cleared, 0.5f + 0.01f + Typing::kHold, 2 * TypingFixture::kFrame);
}

TEST(Typing, TypeOffRemovesOneCharacterPerStep) {
  TypingFixture f;
  f.typing->message = "abc";
  f.typing->startRoutine("TypeOff", f.typing->TypeOff());
  EXPECT_EQ(f.label->text, "abc");
  float gone = f.until([&] { return f.label->text.empty(); }, 1);
  EXPECT_NEAR(gone, 3 * 0.01f, 2 * TypingFixture::kFrame);
}

}  // namespace
}  // namespace rh
