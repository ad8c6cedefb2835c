// SPDX-License-Identifier: MIT
// Best runs: the stars of a route win by the time left, what a win keeps of a level's best, the
// ghost file read back with every kind of damage refused by name, and a level played with a broken
// or foreign ghost in the player's folder: a message, no ghost, and the level plays and is won.
#include "game/session/best_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/play.h"
#include "game/session/ghost.h"
#include "game/shell/progress_record.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh {
namespace {

using test::TempDir;

TEST(BestRunStars, RouteStarsFollowTheLevelsThresholdsOrTheFallback) {
  // Each level takes two entries, the three-star bound first, so level 1 reads 20 and 10: 15 s
  // left earns 2 stars and 9 s earns 1. A bound counts as reached when met exactly, as 50 s gives
  // 3 stars and 49.9 s gives 2, and a win with 0 s left still earns 1.
  const std::vector<float> table{50, 30, 20, 10};  // level 0: 3 stars from 50 s left, 2 from 30 s
  struct Case {
    int level;
    float left, allowed;
    int stars;
  } cases[] = {{0, 50, 100, 3}, {0, 49.9f, 100, 2}, {0, 30, 100, 2}, {0, 29, 100, 1}, {0, 0, 100, 1},
               {1, 20, 100, 3}, {1, 15, 100, 2}, {1, 9, 100, 1},
               // No thresholds for level 2 (or a hostile index): 40 % and 20 % of the time allowed.
               {2, 40, 100, 3}, {2, 39, 100, 2}, {2, 19, 100, 1}, {-1, 40, 100, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(BestRun::starsForTimeLeft(table, c.level, c.left, c.allowed), c.stars)
        << "level " << c.level << ", " << c.left << " s left";
}

TEST(BestRunRecord, AWinKeepsTheBestOfEachAndSaysWhatItBeat) {
  Log log;
  log.setQuiet(true);
  Prefs prefs(log);
  const progress::ModeInfo& m = *progress::modeInfo(progress::TruckParking);
  // The fields are level, stars, time in milliseconds, the coins kept as a best, and the coins
  // paid into the balance. The last two are independent: the second win below raises BestCoins to
  // 150 but pays 100, so three wins leave a balance of 300.
  progress::Win first{0, 2, 20000, 100, 100};
  progress::WinOutcome o = progress::recordWin(prefs, m, first);
  EXPECT_FALSE(o.newBest()) << "a first win has nothing to beat";
  // The keys end in the mode and the level, so 4_0 is truck parking, level 0.
  EXPECT_EQ(prefs.getInt("BestStars_4_0"), 2);
  EXPECT_EQ(prefs.getInt("BestTime_4_0"), 20000);
  EXPECT_EQ(prefs.getInt("UnlockedLevelsParking"), 1);
  EXPECT_EQ(o.balance, 100);
  // Slower with more stars: the stars rise, the time stays.
  o = progress::recordWin(prefs, m, {0, 3, 25000, 150, 100});
  EXPECT_TRUE(o.newBest());
  EXPECT_TRUE(o.moreStars());
  EXPECT_FALSE(o.fasterTime());
  EXPECT_EQ(prefs.getInt("BestTime_4_0"), 20000);
  EXPECT_EQ(prefs.getInt("BestStars_4_0"), 3);
  EXPECT_EQ(prefs.getInt("BestCoins_4_0"), 150);
  // The line shows the bests as kept, not the drive just made: 20.0 s is from the first win and
  // the third star from the second, whose own 25 s does not appear. The part after WAS is the pair
  // from before this win.
  EXPECT_EQ(progress::bestLine(o), "NEW BEST 20.0 s \u2605\u2605\u2605  (WAS 20.0 s \u2605\u2605\u2606)");
  // Faster with fewer stars: the time drops, the stars stay.
  o = progress::recordWin(prefs, m, {0, 1, 19000, 100, 100});
  EXPECT_TRUE(o.fasterTime());
  EXPECT_EQ(prefs.getInt("BestTime_4_0"), 19000);
  EXPECT_EQ(prefs.getInt("BestStars_4_0"), 3);
  EXPECT_EQ(prefs.getInt("BestCoins_4_0"), 150);
  EXPECT_EQ(prefs.getInt("UnlockedLevelsParking"), 1) << "an earlier level won again opens nothing";
  EXPECT_EQ(prefs.getInt("Coins"), 300);
  // Neither: nothing new.
  o = progress::recordWin(prefs, m, {0, 3, 30000, 0, 100});
  EXPECT_FALSE(o.newBest());
  EXPECT_EQ(progress::bestLine(o), "BEST 19.0 s \u2605\u2605\u2605");
  // The total adds up the best stars of each level, not of each win, so four wins of level 0 count
  // 3.
  EXPECT_EQ(progress::totalStars(prefs, m), 3);
  // A hand-edited save reads into range.
  prefs.setInt("BestStars_4_1", 99);
  // The time is what makes level 1 count as won. With it, the 99 stars are cut down to 3 instead
  // of being thrown away.
  prefs.setInt("BestTime_4_1", 5000);
  prefs.setInt("BestStars_4_2", 3);  // stars without a time are not a win
  // A negative time is treated like a missing one, so level 3 is not won.
  prefs.setInt("BestTime_4_3", -7);
  EXPECT_EQ(progress::best(prefs, m, 1).stars, 3);
  EXPECT_FALSE(progress::best(prefs, m, 2).won());
  EXPECT_EQ(progress::best(prefs, m, 2).stars, 0);
  EXPECT_FALSE(progress::best(prefs, m, 3).won());
  // Level 0 gives 3 and level 1 gives its limited 3, while levels 2 and 3 add nothing because
  // neither has a usable time.
  EXPECT_EQ(progress::totalStars(prefs, m), 6);
  // Tenths are rounded: 75250 ms is 1 min 15.25 s and shows as 15.3, while 9949 ms shows as 9.9.
  EXPECT_EQ(progress::timeLabel(75250), "1:15.3");
  EXPECT_EQ(progress::timeLabel(9949), "9.9 s");
}

ghost::Track sampleTrack(int mode = 4, int level = 0) {
  ghost::Track t;
  t.mode = mode;
  t.level = level;
  t.timeMs = 1500;
  // parse refuses a track of another build, so the sample has to carry the running build's id to
  // be accepted.
  t.buildId = ghost::buildId();
  // 31 samples enclose 30 steps of 0.05 s, which makes the 1500 ms above. z equals the sample's
  // index, so the tests can work out the expected position from a time.
  for (int i = 0; i < 31; ++i)
    t.samples.push_back({{0, 0.5f, static_cast<float>(i)}, Quat::euler(0, static_cast<float>(i), 0)});
  return t;
}

// Writes v over four bytes, lowest byte first, in a copy, so the caller's good file stays intact
// for the next case. The caller keeps at + 3 inside the buffer.
std::vector<unsigned char> withU32(std::vector<unsigned char> b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
  return b;
}

TEST(GhostFile, ReadsBackWhatItWroteAndInterpolates) {
  const ghost::Track t = sampleTrack();
  ghost::Track back;
  std::string why;
  ASSERT_TRUE(ghost::parse(ghost::serialize(t), 4, 0, back, why)) << why;
  EXPECT_EQ(back.samples.size(), t.samples.size());
  EXPECT_EQ(back.timeMs, 1500);
  // Halfway between samples 10 and 11 (0.5 s and 0.55 s): z 10.5.
  EXPECT_NEAR(back.at(0.525).position.z, 10.5f, 1e-4f);
  EXPECT_NEAR(back.at(99).position.z, 30, 1e-4f) << "after its end the ghost stays at its last pose";
  // A time before the start holds the first pose, just as a time past the end holds the last one.
  EXPECT_NEAR(back.at(-3).position.z, 0, 1e-4f);
}

TEST(GhostFile, EveryKindOfBrokenOrForeignFileIsRefusedByName) {
  // The cases below patch this file at fixed header offsets: 8 is the format version, 20 the
  // sample rate, 24 the sample count and 32 the length of the build id. A change to the header
  // layout has to move these offsets too.
  const std::vector<unsigned char> good = ghost::serialize(sampleTrack());
  ghost::Track otherBuild = sampleTrack();
  otherBuild.buildId = "roadhaul 0.0.1";
  ghost::Track badPose = sampleTrack();
  // The bad value goes in before serializing, so the file's checksum matches and only the check of
  // the poses can refuse it. The same holds for farAway.
  badPose.samples[7].position.x = std::numeric_limits<float>::quiet_NaN();
  ghost::Track farAway = sampleTrack();
  farAway.samples[3].position.y = 1e9f;
  std::vector<unsigned char> flipped = good;
  // One changed bit in the middle leaves the length and the header as they were, so the checksum
  // has to catch it.
  flipped[good.size() / 2] ^= 0x40;
  // why is only a piece of the expected message. A count of 30 is a legal header value but does
  // not fit the 31 samples stored, so it is refused by length, while counts of 1 and 0xffffffff
  // are already refused as a broken header.
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* why;
  } cases[] = {
      {"empty", {}, "is not a ghost file"},
      {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "is not a ghost file"},
      {"magic only", std::vector<unsigned char>(good.begin(), good.begin() + 8), "is not a ghost file"},
      {"truncated", std::vector<unsigned char>(good.begin(), good.end() - 9), "bytes long, its header says"},
      {"longer", [&] { auto b = good; b.push_back(0); return b; }(), "bytes long, its header says"},
      {"newer format", withU32(good, 8, 2), "format version 2"},
      {"other rate", withU32(good, 20, 30), "30 samples a second"},
      {"huge count", withU32(good, 24, 0xffffffffu), "broken header"},
      {"one sample", withU32(good, 24, 1), "broken header"},
      {"no build id", withU32(good, 32, 0), "broken header"},
      {"huge build id", withU32(good, 32, 1u << 30), "broken header"},
      {"count disagrees", withU32(good, 24, 30), "bytes long, its header says"},
      {"flipped byte", flipped, "checksum"},
      {"other build", ghost::serialize(otherBuild), "another build (\"roadhaul 0.0.1\""},
      {"other level", ghost::serialize(sampleTrack(4, 3)), "mode 4 level 3, not of mode 4 level 0"},
      {"other mode", ghost::serialize(sampleTrack(5, 0)), "mode 5 level 0, not of mode 4 level 0"},
      {"not a number", ghost::serialize(badPose), "impossible pose in sample 7"},
      {"far away", ghost::serialize(farAway), "impossible pose in sample 3"},
  };
  for (const Case& c : cases) {
    // The track starts as mode 1, which no case contains, so a parse that filled it in before
    // refusing the file would show.
    ghost::Track out = sampleTrack(1, 1);
    std::string why;
    EXPECT_FALSE(ghost::parse(c.bytes, 4, 0, out, why)) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    EXPECT_EQ(out.mode, 1) << c.name << ": a refused file leaves the track as it was";
  }
}

TEST(GhostFile, SavedAtomicallyAndTooLargeFilesAreNotRead) {
  TempDir dir;
  const std::string path = ghost::fileFor(dir.path(), 4, 0);
  std::string why;
  ASSERT_TRUE(ghost::save(path, sampleTrack(), why)) << why;
  // A temporary file named after the target with something appended would match this prefix too,
  // so the list must hold exactly the one name.
  EXPECT_EQ(test::filesStartingWith(dir.path(), "ghost-4-0.rhghost"), std::vector<std::string>{"ghost-4-0.rhghost"})
      << "no temporary file left behind";
  ghost::Track back;
  EXPECT_TRUE(ghost::load(path, 4, 0, back, why)) << why;
  EXPECT_FALSE(ghost::load(dir.file("missing"), 4, 0, back, why));
  EXPECT_EQ(why, "cannot be read");
  // 3 MiB of text is no ghost file either. That the reason names the size shows that the size is
  // judged before the content.
  test::writeFile(path, std::string(3 << 20, 'x'));
  EXPECT_FALSE(ghost::load(path, 4, 0, back, why));
  EXPECT_EQ(why, "is too large for a ghost file");
  // save does not create missing folders; it returns false and gives the reason.
  EXPECT_FALSE(ghost::save(dir.file("no/such/folder/g.rhghost"), sampleTrack(), why));
  EXPECT_NE(why.find("cannot be created"), std::string::npos) << why;
}

// Wins truck parking level 0 with the autopilot in a game world over `data`; returns the BestRun's
// message about the ghost and whether a ghost drove along.
std::string playLevel0(const std::string& data, bool& ghostShown, std::string& result) {
  auto w = test::gameWorld(data);
  PlaySession session(*w, 4, 0, PlaySession::Pilot::Auto, 120);
  session.begin();
  ghostShown = false;
  std::string message;
  while (!w->quitRequested()) {
    w->step(test::kFrame);
    // The instance can be empty in a frame, so the message is copied while there is a run to ask.
    // ghostShown is latched: one frame with a ghost is enough to report it.
    if (BestRun* run = BestRun::instance.get()) {
      ghostShown = ghostShown || run->ghostShown;
      message = run->ghostMessage;
    }
    if (session.afterFrame(test::kFrame)) break;
  }
  result = session.result();
  return message;
}

TEST(GhostInPlay, ABrokenOrForeignGhostGivesAMessageAndTheLevelPlaysWithout) {
  const std::vector<unsigned char> good = ghost::serialize(sampleTrack());
  std::vector<unsigned char> damaged = good;
  // A single bit changes and the length stays right, so the file gets as far as the checksum.
  damaged[40] ^= 1;
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* why;
  } cases[] = {{"damaged", damaged, "checksum"},
               {"of level 3", ghost::serialize(sampleTrack(4, 3)), "level 3"},
               {"garbage", std::vector<unsigned char>(500, 0xab), "is not a ghost file"}};
  for (const Case& c : cases) {
    TempDir data;
    const std::string path = ghost::fileFor(data.path(), 4, 0);
    test::writeFile(path, std::string(c.bytes.begin(), c.bytes.end()));
    bool shown = true;
    std::string result;
    const std::string message = playLevel0(data.path(), shown, result);
    EXPECT_EQ(result, PlaySession::kSuccess) << c.name;
    EXPECT_FALSE(shown) << c.name;
    // The message must name the file as well as the reason, so that the player can tell which
    // ghost was refused.
    EXPECT_NE(message.find(path), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find(c.why), std::string::npos) << c.name << ": " << message;
    // The win was the level's first: its drive replaced the broken file.
    ghost::Track kept;
    std::string why;
    EXPECT_TRUE(ghost::load(path, 4, 0, kept, why)) << c.name << ": " << why;
    // At 20 samples a second, more than 20 samples means at least one second of driving, so a file
    // with a bare start pose would not pass.
    EXPECT_GT(kept.samples.size(), 20u);
  }
  // And with the level's own ghost, it drives along.
  TempDir data;
  bool shown = false;
  std::string result;
  // The folder is empty, so this first drive has nothing to race. Its win writes the ghost that
  // the next call meets.
  playLevel0(data.path(), shown, result);
  EXPECT_FALSE(shown);
  // A ghost that loads without trouble leaves the message empty.
  EXPECT_EQ(playLevel0(data.path(), shown, result), "");
  EXPECT_TRUE(shown);
  // Switched off in the settings, it does not.
  {
    // This world ends with the block, so the setting can reach the world of the next drive only
    // through the data folder.
    auto w = test::gameWorld(data.path());
    w->prefs().setInt(progress::kGhostOff, 1);
  }
  playLevel0(data.path(), shown, result);
  EXPECT_FALSE(shown);
}

TEST(GhostInPlay, TheCommandLineRacesAGivenGhostAndRefusesABadOne) {
  // The ghost is recorded in one folder and raced from the other, which starts empty, so it can
  // only come from the command line.
  TempDir data, other;
  // A best drive of level 0 from another player's folder.
  test::GameRun first = test::runGame("--play 4:0 --autopilot --data-dir " + other.path());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string theirs = ghost::fileFor(other.path(), 4, 0);
  test::GameRun race = test::runGame("--play 4:0 --autopilot --verbose --data-dir " + data.path() + " --ghost " + theirs);
  EXPECT_EQ(race.exitCode, 0) << race.output;
  EXPECT_NE(race.output.find("ghost: racing \"" + theirs + "\""), std::string::npos) << race.output;
  // The same file is offered to level 1. It is turned down by its own header, and the level goes
  // on without a ghost.
  test::GameRun wrong = test::runGame("--play 4:1 --autopilot --data-dir " + data.path() + " --ghost " + theirs);
  EXPECT_NE(wrong.output.find("is the ghost of mode 4 level 0, not of mode 4 level 1; playing without a ghost"),
            std::string::npos)
      << wrong.output;
  // Without a level to play, the option is a usage error, and the program ends with exit code 2.
  test::GameRun noPlay = test::runGame("--ghost " + theirs);
  EXPECT_EQ(noPlay.exitCode, 2) << noPlay.output;
  EXPECT_NE(noPlay.output.find("--ghost races a level"), std::string::npos) << noPlay.output;
}

}  // namespace
}  // namespace rh
