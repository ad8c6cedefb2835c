// SPDX-License-Identifier: MIT
// The preference store: every entry lives in memory for reads and is upserted into saves.sqlite3 as it is
// set, one committed statement per write. Needs libsqlite3 (through engine/saves/sqlite_store.h) and rh::Log.
#include "platform/prefs.h"

#include <chrono>
#include <climits>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/saves/sqlite_store.h"
#include "engine/saves/storage_sync.h"
#include "platform/log.h"

namespace rh {

namespace {

// Getters answer from a map in memory and never touch the database. Setters go through one write
// path that changes the map first and then upserts the row, so a failed save still leaves the new
// value readable. Each entry's saved flag says whether the disk agrees. When the store cannot be
// written, entries pile up unsaved until a retry reopens the file, reloads it, lays the unsaved
// entries over it and writes them. Opening must come before anything can reach the disk, and
// closing finalizes the statement before the connection goes.
const sqlite::TableShape kShape{
    "prefs",
    {"key", "type", "value"},
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type TEXT, value) WITHOUT ROWID"};

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

struct Value {
  bool isInt = false;
  int number = 0;
  std::string text;
  bool saved = false;  // on disk as it is in memory

  // Compares only the field that isInt selects, so the int 5 and the string "5" differ. The saved
  // flag plays no part.
  bool sameAs(const Value& o) const {
    return isInt == o.isInt && (isInt ? number == o.number : text == o.text);
  }
};

}  // namespace

struct Prefs::Impl {
  using Entries = std::map<std::string, Value, std::less<>>;
  explicit Impl(Log& l) : log(l), store(l, "saves", "save store") {}

  Log& log;
  sqlite::Store store;
  sqlite::Statement upsert;  // declared after the store, so it is finalized first
  Entries entries;
  bool anyUnsaved = false;   // some entry is only in memory
  bool memoryNoted = false;  // the log already says nothing is being saved
  bool opened = false;       // open() was called since the last close()
  std::chrono::steady_clock::time_point nextRetry;  // automatic retries at most once a second

  int load(sqlite3* db);
  void write(std::vector<std::pair<std::string_view, Value>> batch);
  bool retry();
  bool retryIfDue();
  void bind(const std::string& key, const Value& value);
  bool persist(const std::vector<Entries::iterator>& rows);
  void saveUnsaved();
};

int Prefs::Impl::load(sqlite3* db) {
  // Filled aside and swapped in whole, so a load that fails half way (on a retry) loses nothing.
  Entries fresh;
  sqlite::Statement all;
  int rc = all.prepare(db, "SELECT key, type, value FROM prefs");
  if (rc != SQLITE_OK) return rc;
  int skipped = 0;
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = all.get();
    const std::string type = sqlite::columnText(row, 1);
    Value v;
    v.saved = true;
    if (type == "int" && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
      const sqlite3_int64 n = sqlite3_column_int64(row, 2);
      v.isInt = true;
      v.number = static_cast<int>(n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : n);
      // A number past 32 bits (edited by hand, or by another program) is clamped, and the clamped
      // value goes back to the file, so the file says what the game shows and a later write of the
      // same value is not skipped as unchanged.
      v.saved = v.number == n;
    } else if (type == "string" && sqlite3_column_type(row, 2) != SQLITE_NULL) {
      v.text = sqlite::columnText(row, 2);
    } else {
      ++skipped;  // written by something else; left in the file untouched
      continue;
    }
    fresh.emplace(sqlite::columnText(row, 0), std::move(v));
  }
  if (rc != SQLITE_DONE) return rc;
  entries = std::move(fresh);
  for (const auto& [key, value] : entries) anyUnsaved = anyUnsaved || !value.saved;
  if (skipped > 0)
    log.warn("saves: skipped " + std::to_string(skipped) + " entries that are neither int nor string in " +
             sqlite::quoted(sqlite3_db_filename(db, "main"), std::string::npos));
  return SQLITE_OK;
}

void Prefs::Impl::write(std::vector<std::pair<std::string_view, Value>> batch) {
  std::vector<Entries::iterator> changed;
  for (auto& [key, value] : batch) {
    auto it = entries.find(key);
    if (it != entries.end() && it->second.saved && it->second.sameAs(value)) continue;  // already on disk
    if (it == entries.end()) it = entries.emplace(std::string(key), Value{}).first;
    it->second = std::move(value);
    it->second.saved = false;
    changed.push_back(it);
  }
  if (changed.empty()) return;
  // A retry reloads the entries, which leaves the iterators above behind: keep the name for the log.
  const std::string first = changed.front()->first;
  if (!store.writable() && retryIfDue()) return;  // saved along with everything else kept in memory
  if (!store.writable()) {
    if (!memoryNoted)
      log.warn(std::string(store.db() ? "saves: the save store cannot be written; " : "saves: no save store is open; ") +
               sqlite::quoted(first) + " and later changes are kept in memory until saving works");
    memoryNoted = true;
    anyUnsaved = true;
    return;
  }
  if (!persist(changed)) {
    anyUnsaved = true;
    return;
  }
  for (auto it : changed) it->second.saved = true;
  if (anyUnsaved) saveUnsaved();
}

// The key and the text are an entry's own, which stays put while the write runs: bound without copies.
void Prefs::Impl::bind(const std::string& key, const Value& value) {
  upsert.bindStaticText(1, key);
  upsert.bindStaticText(2, value.isInt ? "int" : "string");
  if (value.isInt)
    sqlite3_bind_int(upsert.get(), 3, value.number);
  else
    upsert.bindStaticText(3, value.text);
}

// One row is one committed statement; several go in one transaction, so a kill keeps all or none.
bool Prefs::Impl::persist(const std::vector<Entries::iterator>& rows) {
  if (rows.size() == 1) {
    bind(rows[0]->first, rows[0]->second);
    return store.write(upsert, sqlite::quoted(rows[0]->first));
  }
  return store.writeAll(
      upsert, rows.size(), [&](size_t i) { bind(rows[i]->first, rows[i]->second); },
      sqlite::quoted(rows[0]->first) + " and " + std::to_string(rows.size() - 1) + " more entries");
}

bool Prefs::Impl::retryIfDue() {
  const auto now = std::chrono::steady_clock::now();
  if (now < nextRetry) return false;
  // Set before the attempt, so a failure also costs the full wait: after a try at 10.0 s, a call
  // at 10.4 s returns false and one at 11.0 s tries again.
  nextRetry = now + std::chrono::seconds(1);
  return retry();
}

bool Prefs::Impl::retry() {
  if (!store.canReopen()) return false;
  // What this run changed wins over what the file holds; the rest comes from the file.
  std::vector<std::pair<std::string, Value>> changed;
  for (const auto& [key, value] : entries)
    if (!value.saved) changed.emplace_back(key, value);
  // A statement left alive would keep the old connection from really closing.
  upsert.finalize();
  if (!store.reopenWritable([this](sqlite3* db) { return load(db); }) ||
      upsert.prepare(store.db(), kUpsert) != SQLITE_OK) {
    // Loading may already have replaced the map before a later step failed, so the unsaved values
    // are put back.
    for (auto& [key, value] : changed) entries[key] = value;
    return false;
  }
  // With a=1, b=2 in the file and an unsaved a=5 in memory, the result is a=5, b=2. The copies
  // still carry saved=false, so the flush below finds them.
  for (auto& [key, value] : changed) entries[key] = std::move(value);
  anyUnsaved = !changed.empty();
  memoryNoted = false;
  if (anyUnsaved) saveUnsaved();
  return true;
}

void Prefs::Impl::saveUnsaved() {
  // Together, so entries set together in one batch while saving failed still land together.
  std::vector<Entries::iterator> rows;
  for (auto it = entries.begin(); it != entries.end(); ++it)
    if (!it->second.saved) rows.push_back(it);
  if (!rows.empty() && !persist(rows)) return;
  for (auto it : rows) it->second.saved = true;
  anyUnsaved = false;
}

Prefs::Prefs(Log& log) : impl_(std::make_unique<Impl>(log)) {}

Prefs::~Prefs() = default;

bool Prefs::open(const std::string& dataDir) {
  close();
  Impl& m = *impl_;
  m.opened = true;
  m.entries.clear();
  const bool opened =
      m.store.openOrRead(dataDir, "saves.sqlite3", kShape, [&m](sqlite3* db) { return m.load(db); });
  if (opened && !m.store.writable()) return true;  // read-only: progress shows, changes wait in memory
  if (opened && m.upsert.prepare(m.store.db(), kUpsert) != SQLITE_OK) {
    m.log.error("saves: could not prepare writes to " + sqlite::quoted(m.store.path(), std::string::npos) +
                " (" + m.store.errorMessage() + "); keeping the save store in memory for this run");
    m.store.close();
  }
  if (!m.store.db()) {
    m.entries.clear();
    m.memoryNoted = true;  // the store already said it works in memory
    return false;
  }
  if (m.anyUnsaved) m.saveUnsaved();  // numbers clamped on reading
  return true;
}

void Prefs::close() {
  Impl& m = *impl_;
  m.upsert.finalize();
  m.store.close();
  // Drops unsaved changes too; no last write is attempted.
  m.entries.clear();
  m.anyUnsaved = false;
  m.store.resetFailures();
  m.memoryNoted = false;
  m.opened = false;
}

const std::string& Prefs::path() const { return impl_->store.path(); }

// No conversion between types: a missing key and one holding the string "5" both give 0.
int Prefs::getInt(std::string_view key) const {
  const auto it = impl_->entries.find(key);
  return it != impl_->entries.end() && it->second.isInt ? it->second.number : 0;
}

std::string Prefs::getString(std::string_view key) const {
  const auto it = impl_->entries.find(key);
  return it != impl_->entries.end() && !it->second.isInt ? it->second.text : std::string();
}

namespace {
Value intValue(int number) {
  Value v;
  v.isInt = true;
  v.number = number;
  return v;
}
}  // namespace

void Prefs::setInt(std::string_view key, int value) {
  std::vector<std::pair<std::string_view, Value>> batch;
  batch.emplace_back(key, intValue(value));
  impl_->write(std::move(batch));
}

void Prefs::setInts(std::initializer_list<std::pair<std::string_view, int>> values) {
  std::vector<std::pair<std::string_view, Value>> batch;
  batch.reserve(values.size());
  for (const auto& [key, value] : values) batch.emplace_back(key, intValue(value));
  impl_->write(std::move(batch));
}

void Prefs::setInts(const std::vector<std::pair<std::string, int>>& values) {
  std::vector<std::pair<std::string_view, Value>> batch;
  batch.reserve(values.size());
  for (const auto& [key, value] : values) batch.emplace_back(key, intValue(value));
  impl_->write(std::move(batch));
}

void Prefs::setString(std::string_view key, std::string_view value) {
  Value v;
  v.text = std::string(value);
  std::vector<std::pair<std::string_view, Value>> batch;
  batch.emplace_back(key, std::move(v));
  impl_->write(std::move(batch));
}

bool Prefs::writesFailing() const {
  return impl_->opened && (!impl_->store.writable() || impl_->anyUnsaved || storage::refused());
}

bool Prefs::retry() { return impl_->retry(); }

void Prefs::retryIfFailing() {
  if (writesFailing()) impl_->retryIfDue();
}

// Tells a stored 0 or empty string from a missing key, which the getters cannot.
bool Prefs::hasKey(std::string_view key) const { return impl_->entries.find(key) != impl_->entries.end(); }

// Returns copies in key order, the order of the map, with ints turned into decimal text.
std::vector<Prefs::Entry> Prefs::entries() const {
  std::vector<Entry> out;
  out.reserve(impl_->entries.size());
  for (const auto& [key, v] : impl_->entries)
    out.push_back({key, v.isInt ? "int" : "string", v.isInt ? std::to_string(v.number) : v.text});
  return out;
}

void printEntries(const Prefs& prefs, std::ostream& out) {
  std::string line;
  for (const Prefs::Entry& e : prefs.entries()) {
    line.clear();
    // Escaping tabs and newlines keeps each entry to one line of three tab-separated fields: a tab
    // inside a key prints as \t. Double quotes stay as they are.
    sqlite::appendEscaped(line, e.key, false);
    line += '\t' + e.type + '\t';
    sqlite::appendEscaped(line, e.value, false);
    out << line << '\n';
  }
}

}  // namespace rh
