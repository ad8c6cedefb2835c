// SPDX-License-Identifier: MIT
// SQLite store files shared by the save store and the analytics queue: open, check, move aside, start fresh.
// Needs libsqlite3, std::filesystem and rh::Log.
#include "engine/saves/sqlite_store.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define RH_WATCH_FILES 1
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#define RH_WATCH_FILES 0
#endif
#include "engine/saves/storage_sync.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/files.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace rh::sqlite {

namespace {

// Side files SQLite keeps next to a database. They belong to it: moving only the main file would let a
// fresh store replay the old file's journal.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool isDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// At its first read, a connection's page cache sets aside room for twenty pages and touches all of
// it; the stores here hold a few pages each, so pages are taken one at a time as they are used. The
// setting only takes before the library starts, so it is made before the first store exists.
void configureLibrary() {
  static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
  (void)configured;
}

std::string utcStamp(const char* format, int* millis) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  if (millis) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    *millis = static_cast<int>(((ms % 1000) + 1000) % 1000);
  }
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[40];
  const size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}

}  // namespace

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    sqlite3_finalize(stmt_);
    stmt_ = o.stmt_;
    o.stmt_ = nullptr;
  }
  return *this;
}

int Statement::prepare(sqlite3* db, std::string_view sql) {
  finalize();
  return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                            nullptr);
}

void Statement::finalize() {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

void Statement::bindText(int index, std::string_view text) {
  // A null pointer would bind NULL; an empty key is still text.
  sqlite3_bind_text64(stmt_, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                      SQLITE_UTF8);
}

void Statement::bindStaticText(int index, std::string_view text) {
  sqlite3_bind_text64(stmt_, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int bytes = sqlite3_column_bytes(stmt, column);
  return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

void appendEscaped(std::string& out, std::string_view text, bool escapeQuotes) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const char* named = c == '\\'   ? "\\\\"
                        : c == '\n' ? "\\n"
                        : c == '\t' ? "\\t"
                        : c == '\r' ? "\\r"
                                    : nullptr;
    if (c == '"' && escapeQuotes) named = "\\\"";
    if (named) {
      out += named;
    } else if (u < 0x20 || u == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
}

std::string quoted(std::string_view text, size_t maxBytes) {
  bool cut = false;
  if (text.size() > maxBytes) {
    size_t end = maxBytes;
    // Back up to a character boundary so the cut never splits a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text = text.substr(0, end);
    cut = true;
  }
  std::string out = "\"";
  appendEscaped(out, text, true);
  out += '"';
  if (cut) out += "...";
  return out;
}

std::string utcNowIso() {
  int millis = 0;
  std::string stamp = utcStamp("%Y-%m-%dT%H:%M:%S", &millis);
  char frac[8];
  std::snprintf(frac, sizeof frac, ".%03dZ", millis);
  return stamp + frac;
}

Store::Store(Log& log, std::string module, std::string what)
    : log_(log), module_(std::move(module)), what_(std::move(what)) {
  configureLibrary();
}

Store::~Store() { close(); }

void Store::close() {
  closeDb();
  path_.clear();
  readOnly_ = false;
  retryDir_.clear();
}

void Store::closeDb() {
  unwatchFile();
  // close_v2 waits for any statement still alive instead of failing with SQLITE_BUSY.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Store::watchFile(const std::string& path) {
  unwatchFile();
#if RH_WATCH_FILES
  watch_ = ::open(path.c_str(), O_PATH | O_CLOEXEC);
#else
  (void)path;
#endif
  lastMoved_ = false;
  nextFullCheck_ = {};  // the first write asks SQLite
}

void Store::unwatchFile() {
#if RH_WATCH_FILES
  if (watch_ >= 0) ::close(watch_);
#endif
  watch_ = -1;
}

std::string Store::errorMessage() const { return db_ ? sqlite3_errmsg(db_) : "no store file is open"; }

// SQLite answers by looking the file's path up, a tenth of a write's cost. A look at the open file
// itself is half as dear and tells of an unlink or a replacement (no links left), and of a rename or
// anything else done to it (its change time moves on; writes go to the journal, so that is rare):
// then, and once a second for a folder further up that moved, SQLite is asked; and on every write
// while its last answer was yes.
bool Store::fileHasMoved() const {
  if (!db_) return false;
#if RH_WATCH_FILES
  if (watch_ >= 0 && !lastMoved_) {
    const auto now = std::chrono::steady_clock::now();
    struct stat st {};
    const bool looked = fstat(watch_, &st) == 0;
    const bool same = looked && st.st_nlink > 0 && st.st_ctim.tv_sec == lastChange_.tv_sec &&
                      st.st_ctim.tv_nsec == lastChange_.tv_nsec;
    if (same && now < nextFullCheck_) return false;
    if (looked) lastChange_ = st.st_ctim;
    nextFullCheck_ = now + std::chrono::seconds(1);
  }
#endif
  int moved = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
  lastMoved_ = moved != 0;
  return lastMoved_;
}

bool Store::open(const std::string& dir, const std::string& fileName, const TableShape& shape,
                 const Loader& load) {
  return openFile(dir, fileName, shape, load, false);
}

bool Store::openOrRead(const std::string& dir, const std::string& fileName, const TableShape& shape,
                       const Loader& load) {
  return openFile(dir, fileName, shape, load, true);
}

bool Store::reopenWritable(const Loader& load) {
  if (!canReopen()) return writable();
  const std::string path = (fs::path(retryDir_) / retryFile_).string();
  std::error_code ec;
  fs::create_directories(retryDir_, ec);
  // The read-only connection goes first: SQLite shares one journal index per file within a process,
  // and the one it opened read-only would keep the new connection from writing.
  const bool hadReader = db_ != nullptr;
  closeDb();
  // Side files made while the file was read-only took its permissions; they follow it again.
  const fs::perms mode = fs::status(path, ec).permissions();
  for (const char* side : kSideFiles)
    if (!ec && exists(path + side)) fs::permissions(path + side, mode, ec);
  ec.clear();
  std::string why;
  busyTimeoutMs_ = 0;  // a retry never holds up a frame waiting on another process
  const Outcome outcome = tryOpen(path, retryShape_, load, why);
  busyTimeoutMs_ = 2000;
  if (outcome != Outcome::Ok || sqlite3_db_readonly(db_, "main") == 1) {
    closeDb();
    if (hadReader) tryOpenReadOnly(path, retryShape_, [](sqlite3*) { return SQLITE_OK; }, why);
    return false;
  }
  readOnly_ = false;
  path_ = path;
  log_.info(module_ + ": " + quoted(path, std::string::npos) + " can be written again");
  return true;
}

bool Store::openFile(const std::string& dir, const std::string& fileName, const TableShape& shape,
                     const Loader& load, bool orRead) {
  close();
  if (orRead) {
    retryDir_ = dir;
    retryFile_ = fileName;
    retryShape_ = shape;
  }
  const std::string inMemory = "; keeping the " + what_ + " in memory for this run";
  if (dir.empty()) {
    log_.error(module_ + ": no data folder given" + inMemory);
    return false;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    log_.error(module_ + ": could not create the data folder " + quoted(dir, std::string::npos) + " (" +
               ec.message() + ")" + inMemory);
    return false;
  }
  const std::string path = (fs::path(dir) / fileName).string();
  const std::string shown = quoted(path, std::string::npos);
  std::string why = fileKindProblem(path);
  if (!why.empty()) {
    // Not moved aside: it is not a store that went bad but something else that was put there.
    log_.error(module_ + ": " + shown + " " + why + "; leaving it as it is" + inMemory);
    return false;
  }
  Outcome outcome = tryOpen(path, shape, load, why);
  if (outcome == Outcome::NotAStore) {
    closeDb();
    std::string moved, moveWhy;
    if (!moveAside(path, moved, moveWhy)) {
      log_.error(module_ + ": " + shown + " is not a readable " + what_ + " (" + why +
                 ") and moving it aside failed (" + moveWhy + ")" + inMemory);
      return false;
    }
    log_.warn(module_ + ": " + shown + " is not a readable " + what_ + " (" + why + "); moved it to " +
              quoted(moved, std::string::npos) + " and starting fresh");
    outcome = tryOpen(path, shape, load, why);
  }
  if (outcome == Outcome::Ok && orRead && sqlite3_db_readonly(db_, "main") == 1) {
    outcome = Outcome::Failed;
    why = "the file is read-only";
  }
  if (outcome != Outcome::Ok && orRead && exists(path)) {
    // A store that cannot be written may still be read: progress shows, and changes wait in memory.
    closeDb();
    std::string readWhy;
    if (tryOpenReadOnly(path, shape, load, readWhy) == Outcome::Ok) {
      readOnly_ = true;
      path_ = path;
      log_.warn(module_ + ": cannot write to " + shown + " (" + why + "); reading what it holds and keeping changes in memory until it can be written");
      return true;
    }
    closeDb();
    why += "; reading it failed too (" + readWhy + ")";
  }
  if (outcome != Outcome::Ok) {
    closeDb();
    log_.error(module_ + ": could not open " + shown + " (" + why + ")" + inMemory);
    return false;
  }
  path_ = path;
  storage::committed();  // a fresh store, or one moved aside, is kept as it now stands
  return true;
}

Store::Outcome Store::tryOpenReadOnly(const std::string& path, const TableShape& shape, const Loader& load,
                                      std::string& why) {
  why = fileKindProblem(path);
  if (!why.empty()) return Outcome::Failed;
  // A plain read-only open needs the journal's side files, which an unwritable folder cannot hold; an
  // immutable one reads the file as it lies, without them and without locks.
  std::string uriPath;
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      uriPath += hex;
    } else {
      uriPath += c;
    }
  }
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    closeDb();
    const std::string uri = "file:" + uriPath + mode;
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
      fail(rc, why);
      continue;
    }
    sqlite3_busy_timeout(db_, 0);
    Statement check;
    rc = check.prepare(db_, "PRAGMA quick_check(1)");
    if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW || columnText(check.get(), 0) != "ok") {
      if (rc != SQLITE_ROW) fail(rc, why);
      else why = "quick_check: " + columnText(check.get(), 0);
      continue;
    }
    check.finalize();
    if (checkShape(shape, why) != Outcome::Ok) continue;
    rc = load(db_);
    if (rc == SQLITE_OK) return Outcome::Ok;
    fail(rc, why);
  }
  return Outcome::Failed;
}

Store::Outcome Store::fail(int rc, std::string& why) {
  why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  return isDamaged(rc) ? Outcome::NotAStore : Outcome::Failed;
}

Store::Outcome Store::tryOpen(const std::string& path, const TableShape& shape, const Loader& load,
                              std::string& why) {
  closeDb();
  why = fileKindProblem(path);
  if (!why.empty()) return Outcome::Failed;
  int rc = sqlite3_open_v2(path.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, why);
  sqlite3_busy_timeout(db_, busyTimeoutMs_);
  // Until the file has passed its checks, closing must not checkpoint into it: keep a broken file as found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Opening is lazy: garbage only shows on the first statement, damaged pages only in the check.
  {
    Statement check;
    rc = check.prepare(db_, "PRAGMA quick_check(1)");
    if (rc != SQLITE_OK) return fail(rc, why);
    rc = sqlite3_step(check.get());
    if (rc == SQLITE_ROW) {
      std::string verdict = columnText(check.get(), 0);
      if (verdict != "ok") {
        for (char& c : verdict)
          if (c == '\n') c = ' ';
        why = "quick_check: " + verdict;
        return Outcome::NotAStore;
      }
    } else if (rc != SQLITE_DONE) {
      return fail(rc, why);
    }
  }
  const Outcome shaped = checkShape(shape, why);
  if (shaped != Outcome::Ok) return shaped;

  {
    Statement mode;
    rc = mode.prepare(db_, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW) {
      if (isDamaged(rc)) return fail(rc, why);
      // Still a working store, only slower: a rollback journal is kept instead.
      log_.info(module_ + ": could not switch " + quoted(path, std::string::npos) + " to WAL (" +
                sqlite3_errmsg(db_) + ")");
    }
  }
  rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, why);
  rc = sqlite3_exec(db_, shape.createSql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, why);
  rc = load(db_);
  if (rc != SQLITE_OK) return fail(rc, why);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  watchFile(path);
  return Outcome::Ok;
}

Store::Outcome Store::checkShape(const TableShape& shape, std::string& why) {
  Statement count;
  int rc = count.prepare(db_, "SELECT count(*) FROM sqlite_master");
  if (rc == SQLITE_OK) rc = sqlite3_step(count.get());
  if (rc != SQLITE_ROW) return fail(rc, why);
  if (sqlite3_column_int64(count.get(), 0) == 0) return Outcome::Ok;  // an empty database: ours to fill

  Statement info;
  rc = info.prepare(db_, "SELECT name FROM pragma_table_info(?1)");
  if (rc != SQLITE_OK) return fail(rc, why);
  info.bindText(1, shape.table);
  std::vector<std::string> columns;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) columns.push_back(columnText(info.get(), 0));
  if (rc != SQLITE_DONE) return fail(rc, why);
  if (columns == shape.columns) return Outcome::Ok;

  auto list = [](const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return "(" + s + ")";
  };
  if (columns.empty())
    why = "no table \"" + shape.table + "\"";
  else
    why = "table \"" + shape.table + "\" has columns " + list(columns) + " instead of " + list(shape.columns);
  return Outcome::NotAStore;
}

bool Store::moveAside(const std::string& path, std::string& newPath, std::string& why) {
  const std::string base = path + ".broken-" + utcStamp("%Y%m%dT%H%M%SZ", nullptr);
  auto taken = [](const std::string& candidate) {
    if (exists(candidate)) return true;
    for (const char* side : kSideFiles)
      if (exists(candidate + side)) return true;
    return false;
  };
  newPath.clear();
  for (int n = 1; n < 10000 && newPath.empty(); ++n) {
    const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    if (!taken(candidate)) newPath = candidate;
  }
  if (newPath.empty()) {
    why = "no free name next to it";
    return false;
  }
  std::error_code ec;
  fs::rename(path, newPath, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  for (const char* side : kSideFiles) {
    if (!exists(path + side)) continue;
    fs::rename(path + side, newPath + side, ec);
    if (ec) {
      why = "moving " + quoted(path + side, std::string::npos) + " failed: " + ec.message();
      return false;
    }
  }
  return true;
}

bool Store::write(Statement& statement, const std::string& what) {
  std::string why;
  if (fileHasMoved()) {
    statement.reset();
    why = "the file was deleted or moved while the game ran";
  } else {
    const int rc = sqlite3_step(statement.get());
    statement.reset();
    if (rc == SQLITE_DONE) return wrote(what, {});
    why = errorMessage();
    // An I/O error can leave the statement's transaction open; end it so the next write starts clean.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return wrote(what, why);
}

bool Store::writeAll(Statement& statement, size_t count, const std::function<void(size_t)>& bind,
                     const std::string& what) {
  if (fileHasMoved()) return wrote(what, "the file was deleted or moved while the game ran");
  // IMMEDIATE takes the write lock first, so no other connection can slip in between the rows.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return wrote(what, errorMessage());
  std::string why;
  for (size_t i = 0; i < count && why.empty(); ++i) {
    bind(i);
    const int rc = sqlite3_step(statement.get());
    statement.reset();
    if (rc != SQLITE_DONE) why = errorMessage();
  }
  if (why.empty() && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) why = errorMessage();
  if (!why.empty() && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return wrote(what, why);
}

// Logs the outcome of a write: the first failure, and the first success after failures.
bool Store::wrote(const std::string& what, const std::string& why) {
  if (why.empty()) {
    if (failing_) log_.info(module_ + ": saving to " + quoted(path_, std::string::npos) + " works again");
    failing_ = false;
    // Inside a caller's transaction the write is kept once the caller commits.
    if (sqlite3_get_autocommit(db_)) storage::committed();
    return true;
  }
  if (!failing_)
    log_.error(module_ + ": could not save " + what + " to " + quoted(path_, std::string::npos) + " (" + why +
               "); keeping it in memory for this run (further failures are not logged until saving works again)");
  failing_ = true;
  return false;
}

}  // namespace rh::sqlite
