// SPDX-License-Identifier: MIT
// The player's preference store: integer and string entries under text keys, kept in one file
// (saves.sqlite3) in the player's data folder. Every write is on disk when the call returns, so a crash or a
// killed process loses nothing that was set. Reads come from memory and never touch the disk.
// Call from the main thread only.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rh {

class Log;

class Prefs {
 public:
  struct Entry {
    std::string key;
    std::string type;   // "int" or "string"
    std::string value;  // the string, or the integer in decimal
  };

  // The log receives a warning when a broken file is moved aside and an error when saving fails.
  explicit Prefs(Log& log);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // Opens (or creates) `dataDir/saves.sqlite3`, creating the folder with its parents, and loads every entry.
  // A file that is not a readable store is moved aside to `saves.sqlite3.broken-<UTC time>` (never deleted),
  // with a warning, and play starts fresh. A store that can be read but not written (a read-only folder or
  // file, another process holding it locked) is opened read-only with a warning: its entries load, and
  // changes wait in memory until writing works (see writesFailing()). Returns false only when no file at
  // all could be opened: the store then works in memory and the log says so; the file is tried again
  // later as well. Replaces whatever was in memory.
  bool open(const std::string& dataDir);
  // Releases the file (everything is already saved) and forgets the entries.
  void close();
  // The file in use; empty before open(), after close() and when working in memory.
  const std::string& path() const;

  // Absent keys read as 0 / ""; an entry of the other type reads the same way. Keys are case-sensitive and
  // may hold any bytes.
  int getInt(std::string_view key) const;
  std::string getString(std::string_view key) const;
  // Saved before returning. When saving fails (disk full, file deleted) the error is logged and the value
  // is kept in memory, so reads in this run still see it; it is saved again once writing works.
  void setInt(std::string_view key, int value);
  void setString(std::string_view key, std::string_view value);
  // Several integers saved together, in one transaction: after a crash or a killed process the file
  // holds every one of them or none (a purchase: the coins and what was bought). Later entries of the
  // same key win. When saving fails they are kept in memory as setInt keeps them, and saved together later.
  void setInts(std::initializer_list<std::pair<std::string_view, int>> values);
  // The same for a batch made at run time (a win's unlock and bests, whose keys name the level).
  void setInts(const std::vector<std::pair<std::string, int>>& values);
  // True while changes made in this run are not reaching the save file (the store is read-only or locked,
  // could not be opened, or the last write failed); they are kept in memory and retried on the next write.
  // False before open() and after close(). The game shows the player that progress is not being saved.
  bool writesFailing() const;
  // Tries at once to reach the file for writing again when writes are failing; the entries of the file
  // then load, under the changes of this run, which are saved. True when writes reach the file now.
  // Each write tries the same by itself, at most once a second.
  bool retry();
  // retry(), at most once a second and only while writes are failing: the frame loop calls it, so a
  // store that was locked at start-up is picked up once it is free.
  void retryIfFailing();
  // For tools and tests: the game itself reads absent keys as their default.
  bool hasKey(std::string_view key) const;

  // Every entry, sorted by key in byte order.
  std::vector<Entry> entries() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One line per entry, `key<TAB>type<TAB>value`, sorted by key (what `roadhaul --saves` prints). Backslash,
// tab, newline and other control characters in keys and values are written as C escapes (\\, \t, \n,
// \x01), so every entry stays on one line.
void printEntries(const Prefs& prefs, std::ostream& out);

}  // namespace rh
