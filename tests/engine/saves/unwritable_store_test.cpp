// SPDX-License-Identifier: MIT
// A save store that cannot be written still shows its progress: it opens read-only, changes wait in
// memory, the store says writes are failing, and once the file can be written (permissions mended, a
// lock released) the changes reach it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/engine/saves/store_test_support.h"

namespace rh {
namespace {

namespace fs = std::filesystem;

// Seeds a store with one integer and one string, and closes it so no connection from here is left
// when a test locks the file or changes its permissions. A failed ASSERT_TRUE returns from this
// helper only; the calling test runs on.
void writeStore(const std::string& dir, int coins) {
  Log log;
  log.setQuiet(true);
  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir));
  prefs.setInt("Coins", coins);
  prefs.setString("GameId", "driver");
  prefs.close();
}

// Runs `body` as a user who is not root (root writes through any permission), in a child process.
int asPlayer(const std::string& dir, const std::function<int()>& body) {
  // The user switch happens in a child because a process that gives up root this way cannot take
  // it back. Results 90 to 92 mean the switch failed, 100 that the body threw, -1 that the child
  // did not exit normally; anything else is the body's own code.
  return test::runInChild([&] {
    if (geteuid() == 0) {
      // Ownership has to change while still root. The body later calls chmod on the folder and the
      // store file, which only their owner or root may do.
      if (chown(dir.c_str(), 65534, 65534) != 0) return 90;
      for (const auto& f : fs::directory_iterator(dir))
        if (chown(f.path().c_str(), 65534, 65534) != 0) return 91;
      // The group goes first: after setuid the process is no longer root and setgid would be
      // refused.
      if (setgid(65534) != 0 || setuid(65534) != 0) return 92;
    }
    return body();
  });
}

TEST(UnwritableStore, ReadOnlyStoreShowsProgressKeepsChangesAndSavesThemOnceWritable) {
  // A read-only folder blocks writes even when the file itself is writable, because SQLite has to
  // create its journal beside the database.
  struct Case {
    const char* name;
    bool folderReadOnly;
    bool fileReadOnly;
  } cases[] = {{"folder read-only", true, false}, {"file read-only", false, true}, {"both", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    chmod(dir.path().c_str(), 0755);
    writeStore(dir.path(), 1000);
    const std::string file = dir.file("saves.sqlite3");
    // Each step returns its own code, since a gtest failure recorded in the child would never
    // reach the parent. For example, 17 means retry() succeeded while the store was still
    // read-only.
    const int code = asPlayer(dir.path(), [&] {
      if (c.fileReadOnly && chmod(file.c_str(), 0444) != 0) return 10;
      if (c.folderReadOnly && chmod(dir.path().c_str(), 0555) != 0) return 11;
      Log log;
      log.setQuiet(true);
      Prefs prefs(log);
      if (!prefs.open(dir.path())) return 12;
      if (prefs.getInt("Coins") != 1000 || prefs.getString("GameId") != "driver") return 13;
      if (!prefs.writesFailing()) return 14;
      if (!log.contains("cannot write to \"" + file + "\"")) return 15;
      prefs.setInt("Coins", 1100);
      if (prefs.getInt("Coins") != 1100 || !prefs.writesFailing()) return 16;
      if (prefs.retry()) return 17;  // still read-only
      // Both modes are restored in every case, which changes nothing for the one that was already
      // writable.
      chmod(dir.path().c_str(), 0755);
      chmod(file.c_str(), 0644);
      if (!prefs.retry() || prefs.writesFailing()) return 18;
      if (prefs.getInt("Coins") != 1100 || prefs.getString("GameId") != "driver") return 19;
      prefs.setInt("Level", 3);
      return prefs.writesFailing() ? 20 : 0;
    });
    ASSERT_EQ(code, 0);
    // The child and its Prefs are gone by now, so the values read here can only come from the
    // file.
    Log log;
    log.setQuiet(true);
    Prefs prefs(log);
    ASSERT_TRUE(prefs.open(dir.path()));
    EXPECT_EQ(prefs.getInt("Coins"), 1100) << "the change made while read-only reached the file";
    EXPECT_EQ(prefs.getInt("Level"), 3);
    EXPECT_EQ(prefs.getString("GameId"), "driver");
    EXPECT_TRUE(test::filesStartingWith(dir.path(), "saves.sqlite3.broken-").empty()) << "nothing was moved aside";
  }
}

TEST(UnwritableStore, StoreLockedAtStartIsReadAndWrittenOnceTheLockGoes) {
  test::TempDir dir;
  writeStore(dir.path(), 1000);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("saves.sqlite3").c_str(), &other), SQLITE_OK);
  // The update leaves the data as it was but makes this a real write transaction. With
  // locking_mode=EXCLUSIVE the lock outlives COMMIT, so the connection must also be closed before
  // retry() can succeed.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value WHERE key = 'GameId';", nullptr, nullptr, nullptr), SQLITE_OK);

  Log log;
  log.setQuiet(true);
  Prefs prefs(log);
  EXPECT_TRUE(prefs.open(dir.path()));
  EXPECT_EQ(prefs.getInt("Coins"), 1000) << "what the locked file holds shows";
  EXPECT_TRUE(prefs.writesFailing());
  prefs.setInt("Coins", 1200);
  EXPECT_FALSE(prefs.retry());
  EXPECT_EQ(prefs.getInt("Coins"), 1200);

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(prefs.retry());
  EXPECT_FALSE(prefs.writesFailing());
  // Reopening drops what was held in memory, so 1200 must come from the file.
  prefs.close();
  ASSERT_TRUE(prefs.open(dir.path()));
  EXPECT_EQ(prefs.getInt("Coins"), 1200);
  EXPECT_FALSE(prefs.writesFailing());
}

TEST(UnwritableStore, IntegersBeyondTheIntRangeReadAtItsLimits) {
  test::TempDir dir;
  writeStore(dir.path(), 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("saves.sqlite3").c_str(), &db), SQLITE_OK);
  // Both numbers have all of their low 32 bits zero (4294967296 is 2^32), so plain truncation to
  // int would read 0 instead of the limits expected below.
  ASSERT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES ('Coins', 'int', 4294967296), "
                             "('SelectedLevelIndexParking', 'int', -9223372036854775808)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  Log log;
  log.setQuiet(true);
  Prefs prefs(log);
  ASSERT_TRUE(prefs.open(dir.path()));
  EXPECT_EQ(prefs.getInt("Coins"), INT_MAX);
  EXPECT_EQ(prefs.getInt("SelectedLevelIndexParking"), INT_MIN);
}

TEST(UnwritableStore, AStoreNeverOpenedOrInMemoryByChoiceIsNotFailing) {
  Log log;
  log.setQuiet(true);
  Prefs prefs(log);
  EXPECT_FALSE(prefs.writesFailing()) << "before open";
  test::TempDir dir;
  ASSERT_TRUE(prefs.open(dir.path()));
  prefs.setInt("a", 1);
  EXPECT_FALSE(prefs.writesFailing());
  prefs.close();
  EXPECT_FALSE(prefs.writesFailing()) << "after close";
}

}  // namespace
}  // namespace rh
