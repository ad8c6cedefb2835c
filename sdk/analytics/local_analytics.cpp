// SPDX-License-Identifier: MIT
#include "sdk/analytics/local_analytics.h"

#include <ostream>
#include <utility>

#include "engine/saves/sqlite_store.h"
#include "platform/log.h"
#include "platform/world.h"

namespace rh {

namespace {

// Holds analytics events in memory in logging order and mirrors them into one SQLite table.
// logEvent() appends to the queue first and then writes everything still listed as unsaved, so an
// event whose insert failed is tried again with the next accepted one. open() starts with close(),
// which drops what was queued before, then refills the queue from the table and continues its
// numbering. When no store can be opened the same queue works without a file.
const sqlite::TableShape kShape{
    "events",
    {"seq", "name", "time"},
    "CREATE TABLE IF NOT EXISTS events (seq INTEGER PRIMARY KEY, name TEXT NOT NULL, time TEXT NOT NULL)"};

constexpr size_t kMaxNameLength = 40;

// Compares plain ASCII ranges, so the answer does not depend on the locale and bytes of accented
// letters are refused.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

struct LocalAnalytics::Impl {
  explicit Impl(Log& l) : log(l), store(l, "analytics", "analytics queue") {}

  enum class State { NotOpened, Saving, InMemory };

  Log& log;
  sqlite::Store store;
  sqlite::Statement insert;  // declared after the store, so it is finalized first
  std::vector<Event> queue;
  std::vector<size_t> unsaved;  // indexes into queue, oldest first, of events only in memory
  long long nextSeq = 1;
  State state = State::NotOpened;
  bool collecting = true;
  bool memoryNoted = false;  // the log already says nothing is being saved
  std::vector<std::function<void(bool)>> waiting;

  int load(sqlite3* db);
  void saveUnsaved();
  bool persist(const Event& e);
};

// Returns an SQLite result code, and SQLITE_OK only when every row was read. The sort by seq
// matters: the last row then holds the highest number.
int LocalAnalytics::Impl::load(sqlite3* db) {
  // Rows left by an attempt that stopped partway must not be appended to twice.
  queue.clear();
  sqlite::Statement all;
  int rc = all.prepare(db, "SELECT seq, name, time FROM events ORDER BY seq");
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW)
    queue.push_back({sqlite3_column_int64(all.get(), 0), sqlite::columnText(all.get(), 1),
                     sqlite::columnText(all.get(), 2)});
  // Stepping ends with SQLITE_DONE after the last row; another code means the read broke off.
  if (rc != SQLITE_DONE) return rc;
  // Rows 1, 2 and 5 give 6 next, so a new event cannot collide with a stored primary key.
  nextSeq = queue.empty() ? 1 : queue.back().seq + 1;
  return SQLITE_OK;
}

bool LocalAnalytics::Impl::persist(const Event& e) {
  sqlite3_bind_int64(insert.get(), 1, e.seq);
  insert.bindText(2, e.name);
  insert.bindText(3, e.time);
  return store.write(insert, "event \"" + e.name + "\"");
}

// Writes oldest first and stops at the first failure, so no event reaches the file ahead of an
// earlier unsaved one. With indexes 4, 5, 6 and a failure on 5, done is 1 and 5, 6 stay listed.
void LocalAnalytics::Impl::saveUnsaved() {
  size_t done = 0;
  while (done < unsaved.size() && persist(queue[unsaved[done]])) ++done;
  unsaved.erase(unsaved.begin(), unsaved.begin() + static_cast<std::ptrdiff_t>(done));
}

LocalAnalytics::LocalAnalytics(Log& log) : impl_(std::make_unique<Impl>(log)) {}

LocalAnalytics::~LocalAnalytics() = default;

std::shared_ptr<LocalAnalytics> LocalAnalytics::attach(World& world) {
  auto queue = std::make_shared<LocalAnalytics>(world.log());
  if (!world.options().dataDir.empty()) queue->open(world.options().dataDir);
  world.setAnalytics(queue);
  return queue;
}

bool LocalAnalytics::open(const std::string& dataDir) {
  close();
  Impl& m = *impl_;
  bool opened = m.store.open(dataDir, "analytics.sqlite3", kShape, [&m](sqlite3* db) { return m.load(db); });
  if (opened && m.insert.prepare(m.store.db(), "INSERT INTO events (seq, name, time) VALUES (?1, ?2, ?3)") !=
                    SQLITE_OK) {
    m.log.error("analytics: could not prepare writes to " +
                sqlite::quoted(m.store.path(), std::string::npos) + " (" + m.store.errorMessage() +
                "); keeping the analytics queue in memory for this run");
    m.store.close();
    opened = false;
  }
  if (!opened) {
    // load() may have filled the queue before the insert failed to prepare, so those rows are
    // dropped and numbering restarts at 1.
    m.queue.clear();
    m.nextSeq = 1;
    m.memoryNoted = true;  // the store already said it works in memory
  }
  // Set before the callbacks run, so a nested checkDependencies() is answered at once.
  m.state = opened ? Impl::State::Saving : Impl::State::InMemory;
  // Answer from a moved-out list: a callback may well call checkDependencies() again.
  auto waiting = std::exchange(m.waiting, {});
  for (auto& done : waiting) done(opened);
  return opened;
}

// The statement is finalized before its connection closes. The waiting callbacks and the
// collecting switch are kept, so callbacks registered before open() survive the close() inside it.
void LocalAnalytics::close() {
  Impl& m = *impl_;
  m.insert.finalize();
  m.store.close();
  m.queue.clear();
  m.unsaved.clear();
  m.nextSeq = 1;
  m.state = Impl::State::NotOpened;
  m.store.resetFailures();
  m.memoryNoted = false;
}

void LocalAnalytics::checkDependencies(std::function<void(bool ok)> done) {
  // Calling an empty std::function would throw.
  if (!done) return;
  Impl& m = *impl_;
  if (m.state == Impl::State::NotOpened)
    m.waiting.push_back(std::move(done));
  else
    done(m.state == Impl::State::Saving);
}

void LocalAnalytics::setCollectionEnabled(bool enabled) {
  Impl& m = *impl_;
  if (m.collecting != enabled)
    m.log.info(enabled ? "analytics: collection enabled" : "analytics: collection disabled");
  m.collecting = enabled;
}

bool Analytics::isValidEventName(std::string_view name) {
  // The empty test comes first because name[0] is read last. "level_1" passes, "1level" does not.
  if (name.empty() || name.size() > kMaxNameLength || !isLetter(name[0])) return false;
  for (const char c : name)
    if (!isLetter(c) && !isDigit(c) && c != '_') return false;
  return true;
}

void LocalAnalytics::logEvent(std::string_view name) {
  Impl& m = *impl_;
  // Names are checked even while collection is off, so a bad one still gives its warning.
  if (!isValidEventName(name)) {
    m.log.warn("analytics: dropped event " + sqlite::quoted(name) +
               ": a name is 1 to 40 letters, digits or underscores, starting with a letter");
    return;
  }
  if (!m.collecting) return;
  m.queue.push_back({m.nextSeq++, std::string(name), sqlite::utcNowIso()});
  // An index stays valid when the vector grows and moves its events; a pointer would not.
  m.unsaved.push_back(m.queue.size() - 1);
  if (m.store.db()) {
    m.saveUnsaved();
  } else if (!m.memoryNoted) {
    m.log.warn("analytics: no analytics queue is open; events are kept in memory for this run only");
    m.memoryNoted = true;
  }
  m.log.info("analytics: logged \"" + std::string(name) + "\"");
}

std::vector<Analytics::Event> LocalAnalytics::events() const { return impl_->queue; }

void LocalAnalytics::printEvents(std::ostream& out) const {
  for (const Event& e : impl_->queue) out << e.seq << '\t' << e.time << '\t' << e.name << '\n';
}

// Counts all events held, including those loaded from the file, not just the unsaved ones.
size_t LocalAnalytics::pendingCount() const { return impl_->queue.size(); }

}  // namespace rh
