// SPDX-License-Identifier: MIT
// SQLite store files, shared by the save store (engine/saves) and the analytics queue (sdk/analytics):
// opens one file in the player's data folder, checks it, moves a file that is not a readable store aside
// (never deletes it) and starts a fresh one. Private to engine/ and sdk/; needs libsqlite3 and rh::Log.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

class Log;

namespace sqlite {

// Owns one prepared statement. Prepared once when the store opens and kept for its lifetime.
class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
  Statement& operator=(Statement&& o) noexcept;

  // Returns the SQLite result code; on failure the statement stays empty.
  int prepare(sqlite3* db, std::string_view sql);
  void finalize();
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

  // Binds text by length, so any bytes are a valid key (nothing is ever spliced into SQL).
  void bindText(int index, std::string_view text);
  // The same without a copy, for text that stays where it is until the statement has run (every run
  // binds its own again).
  void bindStaticText(int index, std::string_view text);
  // Resets after a step and clears the bindings, ready for the next use.
  void reset();

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Reads a text column whole (embedded NULs included).
std::string columnText(sqlite3_stmt* stmt, int column);

// The one table a store keeps. A file whose tables do not match is not ours and is moved aside.
struct TableShape {
  std::string table;                 // e.g. "prefs"
  std::vector<std::string> columns;  // column names in order
  std::string createSql;             // CREATE TABLE IF NOT EXISTS ...
};

// Appends text with backslash, tab, newline, return and other control characters as C escapes (\\, \t,
// \n, \r, \x01), and double quotes as \" when asked, so any text stays on one line.
void appendEscaped(std::string& out, std::string_view text, bool escapeQuotes);

// Quotes text for a log line: control characters escaped, long text cut, so any key stays one line.
std::string quoted(std::string_view text, size_t maxBytes = 80);

// Current UTC time, ISO-8601 with milliseconds: 2024-05-01T12:30:05.123Z.
std::string utcNowIso();

class Store {
 public:
  // `module` opens log lines ("saves"), `what` names the file in them ("save store").
  Store(Log& log, std::string module, std::string what);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Loads every row into the owner's memory; returns a SQLite result code. Called once the file passed its
  // checks, and again on the fresh file if loading found damaged pages; it must start by clearing.
  using Loader = std::function<int(sqlite3* db)>;

  // Opens `dir/fileName`, creating the folder with parents. Runs PRAGMA quick_check and checks the table
  // shape; a file that is not a readable store (garbage, not a database, damaged pages, foreign tables) is
  // renamed to `<file>.broken-<UTC time>[-N]` with its -wal/-shm/-journal side files, a warning names both
  // paths, and a fresh store is created. WAL journal, synchronous=NORMAL. Returns false (and logs it) when
  // no file at all could be opened; db() is then null and the owner keeps its data in memory.
  bool open(const std::string& dir, const std::string& fileName, const TableShape& shape, const Loader& load);
  // The same, but a readable store that cannot be written (its folder or file is read-only, or another
  // process holds it locked) is opened read-only instead of not at all, with a warning: what it holds
  // still loads. writable() then says false, and reopenWritable() tries again. Also when no file could
  // be opened, reopenWritable() tries the same file again later.
  bool openOrRead(const std::string& dir, const std::string& fileName, const TableShape& shape, const Loader& load);
  // Tries to open the file of the last openOrRead() for writing, without waiting on a lock. On success
  // `load` has run on it and writable() is true; on failure what was open stays open.
  bool reopenWritable(const Loader& load);
  // True when the last openOrRead() left the store without a writable file.
  bool canReopen() const { return !retryDir_.empty() && !writable(); }
  bool writable() const { return db_ && !readOnly_; }
  void close();

  sqlite3* db() const { return db_; }
  // The open file, or empty when none is open.
  const std::string& path() const { return path_; }
  std::string errorMessage() const;
  // True once the open file was deleted or renamed under the game: writes would then go nowhere.
  bool fileHasMoved() const;

  // Runs a bound write statement and commits it. A failure (disk full, file gone) is logged once as
  // "<module>: could not save <what> ...", with later failures quiet until a write works again;
  // no transaction is left open. `what` names the entry for the log.
  bool write(Statement& statement, const std::string& what);
  // Runs the bound write statement `count` times in one transaction, `bind(i)` binding the i-th row
  // before each run: after a crash the file holds every row or none of them. Failures are logged as
  // write() logs them, and the transaction is rolled back.
  bool writeAll(Statement& statement, size_t count, const std::function<void(size_t)>& bind, const std::string& what);
  // Forgets a logged failure (the owner closed or reopened the store).
  void resetFailures() { failing_ = false; }

 private:
  enum class Outcome { Ok, NotAStore, Failed };
  bool openFile(const std::string& dir, const std::string& fileName, const TableShape& shape, const Loader& load,
                bool orRead);
  Outcome tryOpen(const std::string& path, const TableShape& shape, const Loader& load, std::string& why);
  Outcome tryOpenReadOnly(const std::string& path, const TableShape& shape, const Loader& load, std::string& why);
  Outcome checkShape(const TableShape& shape, std::string& why);
  Outcome fail(int rc, std::string& why);
  bool moveAside(const std::string& path, std::string& newPath, std::string& why);
  bool wrote(const std::string& what, const std::string& why);
  void closeDb();
  // Keeps a handle on the open file, so that a write can look at the file itself rather than look its
  // path up to know whether it moved (see fileHasMoved). Without one every write asks SQLite.
  void watchFile(const std::string& path);
  void unwatchFile();

  Log& log_;
  std::string module_;
  std::string what_;
  std::string path_;
  sqlite3* db_ = nullptr;
  bool failing_ = false;  // a failed write was logged; quiet until saving works again
  bool readOnly_ = false;  // opened for reading only
  int busyTimeoutMs_ = 2000;
  // What openOrRead() was asked for, so that reopenWritable() can try again.
  std::string retryDir_, retryFile_;
  TableShape retryShape_;
  int watch_ = -1;                  // a handle on the open file, if there is one
  mutable bool lastMoved_ = false;  // what SQLite answered last
  mutable std::chrono::steady_clock::time_point nextFullCheck_{};
  [[maybe_unused]] mutable timespec lastChange_{};  // the file's change time when SQLite was last asked
};

}  // namespace sqlite
}  // namespace rh
