// SPDX-License-Identifier: MIT
// Animators, particles and sounds headless: they keep their state and count what happened.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/asset_library.h"
#include "platform/audio_source.h"
#include "platform/particle_system.h"
#include "platform/world.h"
#include "platform/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rh {
namespace {

// Drives media components through a whole World with no display or sound device and checks the
// state they keep. Each test builds its own World from the fixture content, attaches a component
// to an object, sets its fields, then lets run() step the world at 60 frames a second before
// reading the state back. Setup order matters: an animator needs its controller before it wakes,
// and a source needs its clip before it plays. The last test goes one stage further and pulls
// samples out of the mixer to see whether a source can be heard.
constexpr float kFrame = 1.0f / 60.0f;

WorldOptions fixture() {
  WorldOptions o;
  o.contentDir = std::string(RH_TEST_DIR) + "/fixtures/content";
  o.quietLog = true;
  return o;
}

// Adding 0.5 before the cast rounds to the nearest whole frame, so a quotient just under a whole
// number loses no step: 0.25 s gives 15 steps, 0.1 s gives 6.
void run(World& w, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) w.step(kFrame);
}

TEST(MediaModels, AnimatorStatesMovePartsAndFollowBoolParameters) {
  World w(fixture());
  // The controller is read when the animator wakes: set it up on an inactive object first.
  GameObject* door = w.createObject("Door");
  GameObject* panel = w.createObject("Panel", door);
  GameObject* lamp = w.createObject("Lamp", door);
  door->setActive(false);
  auto* a = door->addComponent<Animator>();
  a->controller = "test_door";
  door->setActive(true);
  // No step has run yet, so waking alone must have put the animator in its first state.
  EXPECT_EQ(a->currentState(), "Closed");
  a->SetBool("open", true);
  run(w, 0.25f);
  EXPECT_EQ(a->currentState(), "Open");
  EXPECT_FALSE(lamp->activeSelf()) << "the lamp comes on half way";
  run(w, 1.0f);
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_NEAR(panel->transform().localEulerAngles().y, 90, 0.5f);
  EXPECT_TRUE(a->stateFinished());
  a->setEnabled(false);
  // The parameter is set while the animator is disabled. It must be remembered without being acted
  // on, since the door closes once the animator is enabled again with no second SetBool.
  a->SetBool("open", false);
  run(w, 0.5f);
  EXPECT_EQ(a->currentState(), "Open") << "a disabled animator stands still";
  a->setEnabled(true);
  run(w, 0.1f);
  EXPECT_EQ(a->currentState(), "Closed");
}

TEST(MediaModels, ParticleEmissionSwitchesOffWhileLiveParticlesFinish) {
  World w(fixture());
  auto* p = w.createObject("Oil")->addComponent<ParticleSystem>();
  p->preset = "oil";
  p->rate = 60;
  p->lifetime = 1;
  run(w, 1);
  int emitted = p->emittedCount();
  EXPECT_GT(emitted, 40);
  p->emissionEnabled = false;
  // Half a second is shorter than the 1 s lifetime, so the youngest particles are still alive. The
  // later 1.5 s takes the total to 2 s, past the end of the last one.
  run(w, 0.5f);
  EXPECT_EQ(p->emittedCount(), emitted);
  EXPECT_FALSE(p->particles().empty()) << "those in the air live on";
  run(w, 1.5f);
  EXPECT_TRUE(p->particles().empty());
}

TEST(MediaModels, SoundsAreCountedAndEndHeadless) {
  World w(fixture());
  auto* s = w.createObject("Horn")->addComponent<AudioSource>();
  s->clip = w.assets().clip("synth:click");
  ASSERT_TRUE(s->clip);
  s->Play();
  // One-shots have a counter of their own: this call must not raise playCount, nor Play raise
  // oneShotCount.
  s->PlayOneShot(w.assets().clip("synth:coin"));
  run(w, 0.1f);
  EXPECT_EQ(s->playCount(), 1);
  EXPECT_EQ(s->oneShotCount(), 1);
  run(w, s->clip->length + 0.2f);
  EXPECT_FALSE(s->isPlaying()) << "a clip that does not loop ends by itself";
  s->loop = true;
  s->Play();
  // Three clip lengths take playback past the end more than once, so a source that ignored loop
  // would have stopped by now.
  run(w, s->clip->length * 3);
  EXPECT_TRUE(s->isPlaying());
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

// The player's music and sound volumes: a source marked as music follows the one, every other
// source the other.
TEST(MediaModels, MusicAndSoundVolumesReachOnlyTheirOwnSources) {
  struct Case { bool music; float musicVolume, soundVolume; bool heard; } cases[] = {
      {true, 0, 1, false}, {true, 1, 0, true}, {false, 0, 1, true}, {false, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << ", volumes " << c.musicVolume << "/" << c.soundVolume);
    World w(fixture());
    w.audioListener().setMusicVolume(c.musicVolume);
    w.audioListener().setSoundVolume(c.soundVolume);
    auto* s = w.createObject("Source")->addComponent<AudioSource>();
    s->clip = w.assets().clip("synth:engine");
    ASSERT_TRUE(s->clip);
    // Headless worlds make silent clips; this one is given the real sound, to be heard.
    s->clip->data = std::make_shared<AudioClipData>(*synthClip("engine"));
    s->loop = true;
    s->music = c.music;
    s->Play();
    run(w, 0.1f);
    AudioSystem* audio = w.system<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    // Two floats for each of 8192 stereo frames. The peak is taken from the second half only,
    // frames 4096 onwards, so the start of the mix has no say in the result.
    std::vector<float> out(2 * 8192);
    audio->mixer().mixInto(out.data(), 8192);
    float peak = 0;
    for (size_t i = out.size() / 2; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
    EXPECT_EQ(peak > 0.01f, c.heard) << peak;
  }
}

}  // namespace
}  // namespace rh
