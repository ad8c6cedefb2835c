// SPDX-License-Identifier: MIT
// The emoji burst: every enabling shows one of its faces on the effect's material and plays exactly
// one of its clips once; the same face can come twice; an empty list is reported, naming the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/shell/emoji_change.h"
#include "platform/asset_library.h"
#include "platform/audio_source.h"
#include "platform/log.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

// Each test wires a fresh component to a material and an audio source it can inspect, then toggles
// the parent panel, so enabling reaches the component through its parent. The shared material
// shows which face was set, the source's counters show what was played, and the world's log holds
// any report.
struct Burst {
  std::unique_ptr<World> w = gameWorld();
  GameObject* panel = w->createObject("Panel");
  GameObject* object = w->createObject("EmojiBurst", panel);
  AudioSource* fx = object->addComponent<AudioSource>();
  std::shared_ptr<Material> material = std::make_shared<Material>();
  EmojiChange* emoji;

  Burst(std::vector<std::string> faces, std::vector<std::string> clips) {
    // The panel goes off before the component is added, so the lists, material and source are all
    // filled in before its first enabling.
    panel->setActive(false);
    emoji = object->addComponent<EmojiChange>();
    for (const auto& f : faces) emoji->emojis.push_back(w->assets().texture(f));
    for (const auto& c : clips) emoji->clips.push_back(w->assets().clip(c));
    emoji->emojiParticle = material;
    emoji->effectFx = fx;
  }
  // The panel opens (the burst is enabled) and closes again.
  void open() {
    panel->setActive(true);
    w->step(kFrame);
    panel->setActive(false);
  }
};

TEST(EmojiChange, EachEnablingShowsOneFaceAndPlaysOneClip) {
  Burst b({"gen:emoji_smile", "gen:emoji_cool"}, {"synth:emoji_pop", "synth:emoji_boing"});
  std::set<const Texture*> faces;
  for (const auto& t : b.emoji->emojis) faces.insert(t.get());
  std::set<const Texture*> seen;
  bool repeated = false;
  // Null at first, so the opening pass cannot count as a repeat once a face is shown.
  const Texture* last = nullptr;
  for (int i = 1; i <= 40; ++i) {
    b.panel->setActive(true);
    // Looked at before the step, while the clip still waits in the queue; a size of 1 on later
    // passes also shows that the previous clip has left it.
    ASSERT_EQ(b.fx->pendingOneShots.size(), 1u) << "enabling " << i;
    EXPECT_TRUE(std::ranges::any_of(b.emoji->clips, [&](auto& c) { return c == b.fx->pendingOneShots[0].clip; }));
    b.w->step(kFrame);
    EXPECT_EQ(b.fx->oneShotCount(), i);
    const Texture* shown = b.material->mainTexture.get();
    EXPECT_TRUE(faces.contains(shown));
    repeated |= shown == last;
    last = shown;
    seen.insert(shown);
    b.panel->setActive(false);
    b.w->step(kFrame);
  }
  // With two faces picked evenly and independently, 40 enablings would miss one with a chance of 2
  // x 0.5^40, and 39 neighbouring pairs would never repeat with the same chance.
  EXPECT_EQ(seen, faces) << "every face comes up";
  EXPECT_TRUE(repeated) << "the same face can come twice in a row";
  EXPECT_FALSE(b.w->log().contains("EmojiChange"));
}

TEST(EmojiChange, AnEmptyListIsReportedWithTheObjectAndPlaysNothing) {
  struct Case {
    std::vector<std::string> faces, clips;
  } cases[] = {{{}, {"synth:emoji_pop"}}, {{"gen:emoji_smile"}, {}}, {{}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.faces.size()) + " faces, " + std::to_string(c.clips.size()) + " clips");
    Burst b(c.faces, c.clips);
    b.open();
    EXPECT_EQ(b.fx->oneShotCount(), 0);
    EXPECT_EQ(b.material->mainTexture, nullptr);
    ASSERT_TRUE(b.w->log().contains("EmojiChange on \"Panel/EmojiBurst\""));
    // The assertion above guarantees a match, so the iterator can be dereferenced.
    const auto& line = *std::ranges::find_if(b.w->log().lines(), [](auto& l) { return l.text.find("EmojiChange") != std::string::npos; });
    EXPECT_EQ(line.level, LogLevel::Error);
  }
}

}  // namespace
}  // namespace rh::test
