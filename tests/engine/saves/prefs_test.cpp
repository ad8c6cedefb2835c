// SPDX-License-Identifier: MIT
// The preference store: defaults, round trips through the file, ordering, surviving a killed process,
// broken files moved aside, and failed writes kept in memory.
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "sdk/analytics/local_analytics.h"
#include "platform/log.h"
#include "tests/engine/saves/store_test_support.h"

namespace rh {
namespace {

using test::fileExists;
using test::filesStartingWith;
using test::readFile;
using test::writeFile;

class PrefsTest : public ::testing::Test {
 protected:
  PrefsTest() { log.setQuiet(true); }

  std::string storePath() const { return dir.file("saves.sqlite3"); }
  std::vector<std::string> brokenFiles() const {
    return filesStartingWith(dir.path(), "saves.sqlite3.broken-");
  }
  bool logged(LogLevel level) const {
    for (const Log::Line& l : log.lines())
      if (l.level == level) return true;
    return false;
  }
  // Writes from a child process, `step(prefs, i)` for i = 1, 2, ..., each reported down a pipe only
  // once it has returned, and kills the child with SIGKILL after at least `atLeast` reports. The
  // number of the last write acknowledged, or -1 when the child could not be run or did not die
  // of the kill.
  int lastAckedBeforeKill(const std::function<void(Prefs&, int)>& step, int atLeast = 300) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      close(fds[0]);
      Log childLog;
      childLog.setQuiet(true);
      Prefs prefs(childLog);
      if (!prefs.open(dir.path())) _exit(1);
      for (int i = 1;; ++i) {
        step(prefs, i);
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
      }
    }
    close(fds[1]);
    int acked = 0, value = 0;
    while (acked < atLeast && read(fds[0], &value, sizeof value) == sizeof value) acked = value;
    kill(pid, SIGKILL);
    while (read(fds[0], &value, sizeof value) == sizeof value) acked = value;
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status)) return -1;
    return acked;
  }

  test::TempDir dir;
  Log log;
};

TEST_F(PrefsTest, AbsentKeysAndOtherTypesReadAsDefaults) {
  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir.path()));
  EXPECT_EQ(prefs.path(), storePath());
  EXPECT_EQ(prefs.getInt("missing"), 0);
  EXPECT_EQ(prefs.getString("missing"), "");
  EXPECT_FALSE(prefs.hasKey("missing"));

  prefs.setString("name", "12");  // a string that looks like a number is still a string
  prefs.setInt("coins", 7);
  // A type mismatch reads as that type's default, just like an absent key, and the checks below
  // require that it logs neither a warning nor an error.
  EXPECT_EQ(prefs.getInt("name"), 0);
  EXPECT_EQ(prefs.getString("coins"), "");
  EXPECT_TRUE(prefs.hasKey("name"));
  EXPECT_FALSE(prefs.hasKey("Name"));  // keys are case-sensitive
  EXPECT_FALSE(logged(LogLevel::Warning));
  EXPECT_FALSE(logged(LogLevel::Error));
}

TEST_F(PrefsTest, ValuesAndAwkwardKeysRoundTripThroughTheFile) {
  // The explicit lengths keep the embedded NUL: 3 + 1 + 3 = 7 bytes here and 6 + 1 + 5 = 12 below.
  // Built from the bare literal, each string would end at the NUL.
  const std::string nulKey("nul\0key", 7);
  const std::string nulValue("before\0after", 12);
  const std::string big(100000, 'x');
  // The keys are chosen to collide if handled loosely. Level and level would merge if case were
  // ignored, and nulKey cut at its NUL would become "nul", a key the string list also uses. The
  // empty key is valid, and the SQL text must be stored as plain data.
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0},  {"minus", -1}, {"max", INT_MAX}, {"min", INT_MIN},
      {"Level", 3}, {"level", 4},  {"", 5},          {"'); DROP TABLE prefs; --", 6},
      {nulKey, 7}};
  // The unicode literal is split before the "e" because a hex escape takes in every hex digit that
  // follows, so \x9f and e in one literal would be read as a single number.
  const std::vector<std::pair<std::string, std::string>> strings = {{"empty", ""},
                                                                    {"plain", "Driver"},
                                                                    {"controls", "tab\there\nnewline"},
                                                                    {"nul", nulValue},
                                                                    {"unicode",
                                                                     "Stra\xc3\x9f"
                                                                     "e \xf0\x9f\x9a\x9a"},
                                                                    {"big", big},
                                                                    {"quote", "it's \"quoted\""}};
  {
    Prefs prefs(log);
    ASSERT_TRUE(prefs.open(dir.path()));
    for (const auto& [k, v] : ints) prefs.setInt(k, v);
    for (const auto& [k, v] : strings) prefs.setString(k, v);
    // These reads go through the object that did the writing. The same checks after the reopen can
    // only pass if the values reached the file.
    for (const auto& [k, v] : ints) EXPECT_EQ(prefs.getInt(k), v) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(prefs.getString(k), v) << k;
  }
  Prefs reopened(log);
  ASSERT_TRUE(reopened.open(dir.path()));
  for (const auto& [k, v] : ints) EXPECT_EQ(reopened.getInt(k), v) << k;
  for (const auto& [k, v] : strings) EXPECT_EQ(reopened.getString(k), v) << k;
  // Nine int keys and seven string keys make 16 entries; fewer would mean two keys had merged.
  EXPECT_EQ(reopened.entries().size(), ints.size() + strings.size());
  EXPECT_FALSE(logged(LogLevel::Warning));
}

TEST_F(PrefsTest, OverwriteReplacesValueAndType) {
  {
    Prefs prefs(log);
    ASSERT_TRUE(prefs.open(dir.path()));
    prefs.setInt("best", 10);
    prefs.setInt("best", 25);
    EXPECT_EQ(prefs.getInt("best"), 25);
    prefs.setString("best", "none");
    prefs.setInt("volume", 3);
    prefs.setInt("volume", 3);  // unchanged
  }
  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir.path()));
  // A key holds one value of one type. Setting the string dropped the integer 25, so the integer
  // read falls back to 0 instead of finding an older row.
  EXPECT_EQ(prefs.getInt("best"), 0);
  EXPECT_EQ(prefs.getString("best"), "none");
  // Two keys were written five times in all, leaving two entries. "best" sorts before "volume", so
  // it is entry 0.
  ASSERT_EQ(prefs.entries().size(), 2u);
  EXPECT_EQ(prefs.entries()[0].type, "string");
  EXPECT_EQ(prefs.getInt("volume"), 3);
}

TEST_F(PrefsTest, EntriesAreSortedByBytesAndPrintOneLineEach) {
  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir.path()));
  prefs.setInt("b", 2);
  prefs.setString("\xc3\xa9t\xc3\xa9", "summer");  // high bytes sort after ASCII
  prefs.setInt("a", 1);
  prefs.setString("a\tb", "x\\y\nz");
  prefs.setInt("B", -3);
  prefs.setInt("_", 0);
  prefs.setInt("ab", 12);

  std::vector<std::string> keys;
  for (const Prefs::Entry& e : prefs.entries()) keys.push_back(e.key);
  // The order follows byte values: B is 0x42, _ is 0x5f, a is 0x61. "a" comes before its own
  // extensions, and the tab (0x09) puts "a\tb" before "ab". The bytes must compare as unsigned, or
  // 0xc3 would sort first.
  const std::vector<std::string> expected = {"B", "_", "a", "a\tb", "ab", "b", "\xc3\xa9t\xc3\xa9"};
  EXPECT_EQ(keys, expected);

  std::ostringstream out;
  printEntries(prefs, out);
  // Tab separates the fields and newline ends the entry, so both are escaped inside keys and
  // values, as is the backslash itself. The value x, backslash, y, newline, z prints as x\\y\nz on
  // one line, while UTF-8 bytes pass through unchanged.
  EXPECT_EQ(out.str(),
            "B\tint\t-3\n"
            "_\tint\t0\n"
            "a\tint\t1\n"
            "a\\tb\tstring\tx\\\\y\\nz\n"
            "ab\tint\t12\n"
            "b\tint\t2\n"
            "\xc3\xa9t\xc3\xa9\tstring\tsummer\n");
}

TEST_F(PrefsTest, WritesSurviveTheProcessBeingKilled) {
  const bool killed = test::runKilledChild([&] {
    Log childLog;
    childLog.setQuiet(true);
    Prefs prefs(childLog);
    // Returning here skips the raise below, so a store that fails to open does not end in the
    // expected kill.
    if (!prefs.open(dir.path())) return;
    prefs.setInt("coins", 1234);
    prefs.setString("name", "Driver");
    prefs.setInt("coins", 1250);
    // SIGKILL cannot be caught, so no destructor runs and the store gets no chance to close or
    // flush.
    raise(SIGKILL);
  });
  ASSERT_TRUE(killed);
  // The killed writer never closed: its writes sit in the WAL, not yet in the main file.
  EXPECT_TRUE(fileExists(storePath() + "-wal"));

  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir.path()));
  // The later of the two writes to "coins" must win when SQLite replays the WAL on open.
  EXPECT_EQ(prefs.getInt("coins"), 1250);
  EXPECT_EQ(prefs.getString("name"), "Driver");
  EXPECT_TRUE(brokenFiles().empty());
  EXPECT_FALSE(logged(LogLevel::Warning));
}

// setInts is one transaction: when one of its writes fails, the file keeps none of them (a win's
// unlock never lands without its best time), memory keeps all, and all are saved together later.
TEST_F(PrefsTest, ABatchOfIntegersLandsWholeOrNotAtAll) {
  {
    Prefs prefs(log);
    ASSERT_TRUE(prefs.open(dir.path()));
    prefs.setInt("UnlockedLevelsParking", 0);
    // Another program makes the file refuse one of the batch's keys.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'BestTime_4_0' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    prefs.setInts({{"UnlockedLevelsParking", 1}, {"BestTime_4_0", 9000}, {"BestStars_4_0", 3}});
    EXPECT_TRUE(prefs.writesFailing());
    EXPECT_EQ(prefs.getInt("UnlockedLevelsParking"), 1) << "kept in memory";
    EXPECT_EQ(prefs.getInt("BestTime_4_0"), 9000);
    {
      Log other;
      other.setQuiet(true);
      Prefs reader(other);
      ASSERT_TRUE(reader.open(dir.path()));
      EXPECT_EQ(reader.getInt("UnlockedLevelsParking"), 0) << "the unlock was rolled back with the refused write";
      EXPECT_FALSE(reader.hasKey("BestStars_4_0"));
    }
    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    prefs.setInts({{"Coins", 100}});
    EXPECT_FALSE(prefs.writesFailing());
  }
  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir.path()));
  EXPECT_EQ(prefs.getInt("UnlockedLevelsParking"), 1);
  EXPECT_EQ(prefs.getInt("BestTime_4_0"), 9000);
  EXPECT_EQ(prefs.getInt("BestStars_4_0"), 3);
  EXPECT_EQ(prefs.getInt("Coins"), 100);
}

TEST_F(PrefsTest, KillDuringAStreamOfWritesKeepsEveryAcknowledgedOne) {
  const int acked = lastAckedBeforeKill([](Prefs& prefs, int i) { prefs.setInt("counter", i); });
  ASSERT_GE(acked, 300);

  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir.path()));
  // The write in flight at the kill may or may not have landed; none before it may be lost.
  EXPECT_GE(prefs.getInt("counter"), acked);
  EXPECT_LE(prefs.getInt("counter"), acked + 1);
  EXPECT_TRUE(brokenFiles().empty());
}

TEST_F(PrefsTest, EntriesSetTogetherLandTogetherOrNotAtAll) {
  // A balance and what it paid for: the two must never be seen apart.
  const int acked = lastAckedBeforeKill(
      [](Prefs& prefs, int i) { prefs.setInts({{"spent", i}, {"owned", i}, {"unchanged", 7}}); });
  ASSERT_GE(acked, 300);

  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir.path()));
  EXPECT_EQ(prefs.getInt("spent"), prefs.getInt("owned"));
  EXPECT_GE(prefs.getInt("spent"), acked);
  EXPECT_LE(prefs.getInt("spent"), acked + 1);
  EXPECT_EQ(prefs.getInt("unchanged"), 7);
}

// Bytes of a healthy store holding `count` entries, closed cleanly.
std::string healthyStoreBytes(int count) {
  test::TempDir other;
  Log quiet;
  quiet.setQuiet(true);
  {
    // The inner scope closes the store before the file is read. Closing the last connection moves
    // the WAL's contents into the main file, which is the only file returned.
    Prefs prefs(quiet);
    prefs.open(other.path());
    // Values repeat every 26 entries, so key0 and key26 both hold 100 times "a".
    for (int i = 0; i < count; ++i)
      prefs.setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  }
  return readFile(other.file("saves.sqlite3"));
}

// A valid SQLite file that holds another store's table.
std::string foreignDatabaseBytes() {
  test::TempDir other;
  Log quiet;
  quiet.setQuiet(true);
  {
    // Scoped like the store above, so that the table is in the main file by the time it is read.
    LocalAnalytics analytics(quiet);
    analytics.open(other.path());
    analytics.logEvent("level_start");
  }
  return readFile(other.file("analytics.sqlite3"));
}

// The content comes from a function, so each case builds its bytes only when the loop reaches it.
struct BrokenCase {
  const char* name;
  std::function<std::string()> bytes;
};

TEST_F(PrefsTest, FileThatIsNotAStoreIsMovedAsideAndPlayStartsFresh) {
  // The cases fail at different depths: no SQLite header at all, a header with no page content
  // after it, a good start with one overwritten block further in, and a sound database with the
  // wrong tables.
  const std::vector<BrokenCase> cases = {
      {"garbage",
       [] {
         return std::string(
             "this is not a save store, only text that is long enough to look like "
             "a file header and then some more............................");
       }},
      {"truncated header", [] { return healthyStoreBytes(1).substr(0, 100); }},
      {"damaged page",
       [] {
         // 600 values of 100 bytes take at least 60,000 bytes, so the overwritten range, 24,576 to
         // 28,671, lies inside the file. The header at the start stays intact, so checking the
         // header alone would not reveal the damage.
         std::string bytes = healthyStoreBytes(600);
         std::memset(bytes.data() + 4096 * 6, 0x5a, 4096);
         return bytes;
       }},
      {"foreign tables", foreignDatabaseBytes},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir caseDir;
    const std::string path = caseDir.file("saves.sqlite3");
    const std::string original = c.bytes();
    const std::string walBytes = "stale side file";
    writeFile(path, original);
    writeFile(path + "-wal", walBytes);
    log.clear();
    {
      Prefs prefs(log);
      // Moving a broken file aside still counts as a successful open, because the fresh store is
      // backed by a file.
      ASSERT_TRUE(prefs.open(caseDir.path()));
      EXPECT_EQ(prefs.getInt("coins"), 0);
      prefs.setInt("coins", 5);
    }
    // The file moves with its side files (opening it may have added a -shm index); nothing is left behind.
    const auto broken = filesStartingWith(caseDir.path(), "saves.sqlite3.broken-");
    // The main file and its -wal make two; a -shm may be a third. The checks below need the bare
    // name at index 0, which is where it sorts, being a prefix of the other two.
    ASSERT_GE(broken.size(), 2u);
    const std::string moved = caseDir.file(broken[0]);
    for (size_t i = 1; i < broken.size(); ++i)
      EXPECT_TRUE(caseDir.file(broken[i]) == moved + "-wal" || caseDir.file(broken[i]) == moved + "-shm")
          << broken[i];
    // The moved file must match byte for byte, so the store may not alter a file before deciding
    // that it is broken.
    EXPECT_EQ(readFile(moved), original);
    EXPECT_EQ(readFile(moved + "-wal"), walBytes);

    ASSERT_EQ(log.lines().size(), 1u);
    const Log::Line& warning = log.lines()[0];
    EXPECT_EQ(warning.level, LogLevel::Warning);
    // The text stops at the opening parenthesis because the reason that follows differs from case
    // to case.
    EXPECT_NE(warning.text.find("saves: \"" + path + "\" is not a readable save store ("), std::string::npos)
        << warning.text;
    EXPECT_NE(warning.text.find("moved it to \"" + moved + "\" and starting fresh"), std::string::npos)
        << warning.text;

    // The fresh store is a real one: it keeps what was written and is not moved aside again.
    log.clear();
    Prefs reopened(log);
    ASSERT_TRUE(reopened.open(caseDir.path()));
    EXPECT_EQ(reopened.getInt("coins"), 5);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(filesStartingWith(caseDir.path(), "saves.sqlite3.broken-"), broken);
  }
}

TEST_F(PrefsTest, EmptyFileIsAFreshStoreNotABrokenOne) {
  // SQLite takes a zero-length file for a new, empty database, so nothing needs to be rescued from
  // it.
  writeFile(storePath(), "");
  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir.path()));
  prefs.setInt("coins", 1);
  EXPECT_TRUE(brokenFiles().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsTest, MovingAsideNeverOverwritesEarlierBrokenFiles) {
  // Take every name the next seconds could produce, so the store has to count past them.
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> placeholders;
  // Five stamps, from one second before now to three after, leave room for the clock to tick while
  // the test runs.
  for (std::time_t t = now - 1; t <= now + 3; ++t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    // The stamp has to match the store's own naming exactly, or the placeholders would block
    // nothing. 03:04:05 UTC ends in T030405Z.
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    placeholders.push_back(storePath() + ".broken-" + stamp);
    writeFile(placeholders.back(), "placeholder " + std::to_string(t));
  }
  // The second round must avoid the placeholders and also the file that the first round moved
  // aside.
  for (const std::string round : {"first garbage", "second garbage"}) {
    writeFile(storePath(), round + std::string(200, '#'));
    Prefs prefs(log);
    ASSERT_TRUE(prefs.open(dir.path()));
  }
  // Placeholder i was written for second now - 1 + i, so index 0 holds now - 1 and index 4 holds
  // now + 3.
  for (size_t i = 0; i < placeholders.size(); ++i)
    EXPECT_EQ(readFile(placeholders[i]),
              "placeholder " + std::to_string(now - 1 + static_cast<std::time_t>(i)));
  int found = 0;
  for (const std::string& name : brokenFiles()) {
    const std::string bytes = readFile(dir.file(name));
    // rfind with position 0 tests for a prefix. It picks out the two moved files and skips the
    // placeholders, whose names also match brokenFiles().
    if (bytes.rfind("first garbage", 0) == 0 || bytes.rfind("second garbage", 0) == 0) {
      ++found;
      // A plain stamp ends in Z, so a dash after it shows that a suffix was added to get past a
      // taken name.
      EXPECT_NE(name.find("Z-"), std::string::npos) << name;  // a counted name
    }
  }
  EXPECT_EQ(found, 2);
}

// Numbers another program wrote past 32 bits: the game shows them clamped, and the file is brought
// to say the same, so that a later write of that value is not skipped as unchanged.
TEST_F(PrefsTest, IntegersPastThirtyTwoBitsAreClampedAndWrittenBackClamped) {
  {
    Prefs prefs(log);
    ASSERT_TRUE(prefs.open(dir.path()));
    prefs.setInt("seed", 1);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Coins', 'int', 1099511627776), ('Debt', 'int', -1099511627776)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  {
    Prefs prefs(log);
    ASSERT_TRUE(prefs.open(dir.path()));
    EXPECT_EQ(prefs.getInt("Coins"), INT_MAX);
    EXPECT_EQ(prefs.getInt("Debt"), INT_MIN);
  }
  ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key IN ('Coins', 'Debt') ORDER BY key", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(st, 1), INT_MAX);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(st, 1), INT_MIN);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(PrefsTest, NoUsableFileMeansWorkingInMemory) {
  writeFile(dir.file("plainfile"), "x");
  const struct {
    const char* name;
    std::string dataDir;
  } cases[] = {
      {"folder cannot be created", dir.file("plainfile") + "/sub"},
      {"store path is a folder", dir.file("blocked")},
      {"no folder given", ""},
      {"store path is a FIFO, which would block SQLite for good", dir.file("fifo")},
  };
  std::filesystem::create_directories(dir.file("blocked") + "/saves.sqlite3");
  std::filesystem::create_directories(dir.file("fifo"));
  ASSERT_EQ(mkfifo(dir.file("fifo/saves.sqlite3").c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    Prefs prefs(log);
    EXPECT_FALSE(prefs.open(c.dataDir));
    EXPECT_TRUE(prefs.path().empty());
    EXPECT_TRUE(log.contains("in memory for this run")) << (log.lines().empty() ? "" : log.lines()[0].text);
    prefs.setInt("coins", 9);
    prefs.setString("name", "Driver");
    EXPECT_EQ(prefs.getInt("coins"), 9);
    EXPECT_EQ(prefs.getString("name"), "Driver");
  }
  // What is in the way is never moved or removed.
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("blocked") + "/saves.sqlite3"));
  EXPECT_TRUE(filesStartingWith(dir.file("blocked"), "saves.sqlite3.broken-").empty());
}

TEST_F(PrefsTest, WriteAfterTheFileVanishedIsLoggedAndKeptInMemory) {
  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir.path()));
  prefs.setInt("coins", 1);
  // On POSIX systems an open file stays writable after its name is removed, so a write could
  // appear to succeed and still be lost. The store has to report the failure instead.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(storePath() + suffix);
  prefs.setInt("coins", 2);
  prefs.setString("name", "Driver");
  EXPECT_EQ(prefs.getInt("coins"), 2);
  EXPECT_EQ(prefs.getString("name"), "Driver");
  ASSERT_TRUE(logged(LogLevel::Error));
  // The message names "coins" because that is the first write after the removal.
  EXPECT_TRUE(log.contains("saves: could not save \"coins\" to \"" + storePath() + "\""));
}

// A write looks at the open file itself, not its path: a rename, a file put in its place, or its
// folder moved away must still stop the very next write, which then stays in memory.
TEST_F(PrefsTest, WriteAfterTheFileWasRenamedReplacedOrItsFolderMovedIsKeptInMemory) {
  struct Case {
    const char* name;
    std::function<void(const std::string& store, const std::string& folder)> change;
  };
  const Case cases[] = {
      {"renamed", [](const std::string& store, const std::string&) { std::filesystem::rename(store, store + ".old"); }},
      {"replaced", [](const std::string& store, const std::string&) {
         std::ofstream(store + ".new") << "another file";
         std::filesystem::rename(store + ".new", store);
       }},
      {"folder moved", [](const std::string&, const std::string& folder) { std::filesystem::rename(folder, folder + "-moved"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir.file(std::string("case-") + c.name);
    log.clear();
    Prefs prefs(log);
    ASSERT_TRUE(prefs.open(folder));
    prefs.setInt("coins", 1);
    c.change(folder + "/saves.sqlite3", folder);
    // A folder further up is looked for once a second: the write after that second must be refused.
    if (std::string(c.name) == "folder moved") std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    prefs.setInt("coins", 2);
    EXPECT_EQ(prefs.getInt("coins"), 2);
    EXPECT_TRUE(log.contains("saves: could not save \"coins\"")) << (log.lines().empty() ? "" : log.lines()[0].text);
  }
}

TEST_F(PrefsTest, FullDiskIsLoggedValuesStayReadableAndAreSavedOnceThereIsRoom) {
  // A file size limit in a child process stands in for a full disk: writes past it fail.
  const int code = test::runInChild([&] {
    // By default SIGXFSZ kills the process when it exceeds the limit. Ignored, it lets the write
    // fail with an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    Log childLog;
    childLog.setQuiet(true);
    Prefs prefs(childLog);
    // The child reports through its exit code: 10 for a failed open, 11 for no logged failure, 12
    // for an unreadable value, 13 for no recovery and 0 for success.
    if (!prefs.open(dir.path())) return 10;
    prefs.setInt("before", 1);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The original limits are kept for later. Only the soft limit is lowered, so the process may
    // raise it again without privileges.
    const rlimit roomy = limit;
    limit.rlim_cur = 256 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    int written = 0;
    // Sixteen values of 16 KiB already equal the 256 KiB limit, so a write should fail long before
    // the cap of 200, which only keeps the loop from running forever.
    while (!childLog.contains("could not save") && written < 200) {
      prefs.setString("track" + std::to_string(written), std::string(16 * 1024, 'a' + written % 26));
      ++written;
    }
    if (!childLog.contains("saves: could not save \"track")) return 11;
    // This includes the value whose write failed, which must be readable from memory.
    for (int i = 0; i < written; ++i)
      if (prefs.getString("track" + std::to_string(i)) != std::string(16 * 1024, 'a' + i % 26)) return 12;
    setrlimit(RLIMIT_FSIZE, &roomy);
    prefs.setInt("after", 2);  // writing works again and takes the values kept in memory along
    if (!childLog.contains("works again")) return 13;
    // The count travels in the store itself, since the child's variables are not visible to the
    // parent.
    prefs.setInt("count", written);
    return 0;
  });
  ASSERT_EQ(code, 0);
  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir.path()));
  const int written = prefs.getInt("count");
  // A missing count would read as 0 and let the loop below pass without checking anything.
  ASSERT_GT(written, 0);
  EXPECT_EQ(prefs.getInt("before"), 1);
  EXPECT_EQ(prefs.getInt("after"), 2);
  // Reading from a new process state proves that the values once held only in memory reached the
  // file as well.
  for (int i = 0; i < written; ++i)
    EXPECT_EQ(prefs.getString("track" + std::to_string(i)), std::string(16 * 1024, 'a' + i % 26)) << i;
  EXPECT_TRUE(brokenFiles().empty());
}

}  // namespace
}  // namespace rh
