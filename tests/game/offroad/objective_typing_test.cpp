// The objective panel's typing times, its next and close buttons, and the stand-alone typewriter
// with its start delay, step time and 4 s clear.
#include <gtest/gtest.h>

#include "game/offroad/objective_statement.h"
#include "game/offroad/typing.h"
#include "game/session/ui_manager.h"
#include "platform/audio_source.h"
#include "platform/ui_text.h"
#include "tests/game/session/transport_scene.h"

namespace rh {
namespace {

using test::TransportScene;

TEST(ObjectiveStatement, TypesOneCharacterPerStepThenOffersNext) {
  TransportScene s(0);
  auto& os = s.get<ObjectiveStatement>("ObjectiveStatement");
  os.sentences = {"Drive!", "Park it"};
  os.TypingSpeed = 0.1f;
  Text& label = *os.ObjectiveTxt;
  GameObject& next = os.nextBtn->gameObject();
  auto& sound = s.get<AudioSource>("Canvas/Hud/ObjectivePanel");
  s.step();  // starts: panel on, typing scheduled 1 s later
  EXPECT_TRUE(os.ObjectivePanel->activeSelf());
  EXPECT_FALSE(next.activeSelf());
  float first = s.secondsUntil([&] { return !label.text.empty(); }, 2);
  EXPECT_NEAR(first, 1.0f, s.frame * 1.5f);
  EXPECT_EQ(label.text, "D");
  EXPECT_TRUE(sound.isPlaying());
  float last = s.secondsUntil([&] { return label.text == "Drive!"; }, 2);
  EXPECT_NEAR(last, 5 * 0.1f, s.frame * 1.5f);  // (n - 1) steps after the first character
  float offered = s.secondsUntil([&] { return next.activeSelf(); }, 2);
  EXPECT_NEAR(last + offered, 6 * 0.1f, s.frame * 1.5f);  // n steps after the first character
  EXPECT_FALSE(sound.isPlaying());

  // Next types the following sentence from an empty label.
  os.skip();
  EXPECT_EQ(os.sentenceIndex(), 1);
  EXPECT_EQ(label.text, "P");
  EXPECT_FALSE(next.activeSelf());
  os.skip();  // while typing: ignored
  EXPECT_EQ(os.sentenceIndex(), 1);
  s.run(1);
  EXPECT_EQ(label.text, "Park it");
  // On the last sentence next only empties the text.
  os.skip();
  EXPECT_EQ(label.text, "");
  EXPECT_EQ(os.sentenceIndex(), 1);
  s.run(1);
  EXPECT_EQ(label.text, "");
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
