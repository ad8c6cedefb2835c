// SPDX-License-Identifier: MIT
// The offroad session controller in a fixture scene: the typed objective's timing (appended to
// what the label holds, the sound stopping one step after the last character, an empty sentence),
// and the typewriter's characters.
#include <gtest/gtest.h>

#include "game/offroad/game_manager_offroad.h"
#include "game/session/typewriter.h"
#include "platform/audio_source.h"
#include "platform/ui_text.h"
#include "tests/game/missions/fixture_scene.h"

namespace rh {
namespace {

using test::FixtureScene;

TEST(OffroadObjective, TypesOneCharacterPerStepAndStopsTheSoundOneStepAfterTheLast) {
  struct Case {
    std::string statement;
    float step;
  } cases[] = {{"Go!", 0.1f}, {"Haul it", 0.05f}, {"\xc3\xa9t\xc3\xa9", 0.2f}, {"", 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE('"' + c.statement + '"');
    FixtureScene s("offroad/route");
    auto& gm = s.get<GameManagerOffroad>("GameManager");
    gm.statement = c.statement;
    gm.TypingSpeed = c.step;
    Text& label = s.get<Text>("Canvas/Objective/Text");
    label.text = "> ";  // kept: the sentence is appended
    AudioSource& sound = s.get<AudioSource>("Canvas/Objective");
    // The intro (0.5 s here), the fade (1.5 s), then the panel.
    float t = 0;
    while (!s.active("Canvas/Objective") && t < 5) {
      s.frames(1);
      t += FixtureScene::kFrame;
    }
    EXPECT_NEAR(t, 2.0f, 0.05f);
    std::vector<std::string> chars = typewriter::characters(c.statement);
    if (chars.empty()) {
      EXPECT_EQ(sound.playCount(), 1);
      EXPECT_FALSE(sound.isPlaying());
      EXPECT_EQ(label.text, "> ");
      continue;
    }
    std::string shown = "> ";
    for (size_t i = 0; i < chars.size(); ++i) {
      shown += chars[i];
      EXPECT_EQ(label.text, shown) << "character " << i;
      EXPECT_TRUE(sound.isPlaying());
      s.run(c.step);
    }
    // One step after the last character the sound stops.
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(label.text, "> " + c.statement);
  }
}

// A press while the statement types shows all of it; the next press gives the player the controls.
TEST(OffroadObjective, APressWhileTypingShowsTheWholeStatementTheNextDrives) {
  FixtureScene s("offroad/route");
  auto& gm = s.get<GameManagerOffroad>("GameManager");
  gm.statement = "A long sentence to type";
  s.run(2.05f);
  ASSERT_TRUE(s.active("Canvas/Objective"));
  Text& label = s.get<Text>("Canvas/Objective/Text");
  AudioSource& sound = s.get<AudioSource>("Canvas/Objective");
  ASSERT_LT(label.text.size(), gm.statement.size());
  gm.OffPanal();
  EXPECT_EQ(label.text, gm.statement);
  EXPECT_FALSE(sound.isPlaying());
  EXPECT_TRUE(s.active("Canvas/Objective"));
  EXPECT_FALSE(s.active("Canvas/Controls"));
  s.run(0.5f);
  EXPECT_EQ(label.text, gm.statement);  // typed once, not again
  gm.OffPanal();
  EXPECT_TRUE(s.active("Canvas/Controls"));
  EXPECT_FALSE(s.active("Canvas/Objective"));
}

TEST(OffroadResult, TheFirstResultIsFinal) {
  struct Case {
    const char* first;
    const char* then;
    const char* panel;
    session::LevelResult result;
  } cases[] = {{"OnFail", "SuccessPannel", "Canvas/Fail", session::LevelResult::Fail},
               {"OnTimesUp", "OnFail", "Canvas/Fail", session::LevelResult::TimeUp},
               {"SuccessPannel", "OnTimesUp", "Canvas/Complete", session::LevelResult::Success}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.then);
    FixtureScene s("offroad/route");
    auto& gm = s.get<GameManagerOffroad>("GameManager");
    for (const char* m : {c.first, c.then}) gm.type().method(m)->call(&gm, {});
    EXPECT_EQ(gm.result, c.result);
    EXPECT_TRUE(s.active(c.panel));
    EXPECT_FALSE(s.active(c.panel == std::string("Canvas/Fail") ? "Canvas/Complete" : "Canvas/Fail"));
    EXPECT_FALSE(s.active("Level"));
    EXPECT_EQ(s.w.time().timeScale(), 1.0f);
  }
}

TEST(Typewriter, SplitsUtf8IntoCharacters) {
  using V = std::vector<std::string>;
  EXPECT_EQ(typewriter::characters(""), V{});
  EXPECT_EQ(typewriter::characters("ab"), (V{"a", "b"}));
  EXPECT_EQ(typewriter::characters("\xc3\xa9x\xe2\x98\x85"), (V{"\xc3\xa9", "x", "\xe2\x98\x85"}));
  // A cut-short sequence is taken a byte at a time rather than swallowing what follows.
  EXPECT_EQ(typewriter::characters("\xe2\x98z"), (V{"\xe2", "\x98", "z"}));
}

TEST(Typewriter, SplitsATextIntoPagesAtEmptyLines) {
  using V = std::vector<std::string>;
  EXPECT_EQ(typewriter::pages(""), V{});
  EXPECT_EQ(typewriter::pages("One page.\nTwo lines."), V{"One page.\nTwo lines."});
  EXPECT_EQ(typewriter::pages("First.\n\nSecond."), (V{"First.", "Second."}));
  // Extra blank lines make no empty page.
  EXPECT_EQ(typewriter::pages("\n\nFirst.\n\n\n\nSecond.\n\n"), (V{"First.", "Second."}));
}

}  // namespace
}  // namespace rh
