// SPDX-License-Identifier: MIT
// Cost of one committed save: Prefs::setInt against a bare SQLite upsert with the same pragmas and a prepared
// statement, in the same run on the same disk. Read the _median rows (a WAL checkpoint now and then makes
// single writes far slower, which the median ignores). Files go to a fresh folder under $RH_BENCH_DIR, else
// /tmp. Needs libsqlite3 for the bare baseline and Google Benchmark.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/prefs.h"

namespace {

// A fresh folder for one benchmark run, removed afterwards.
class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("RH_BENCH_DIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/roadhaul-bench-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void prefsSetInt(benchmark::State& state) {
  BenchDir dir;
  rh::Log log;
  rh::Prefs prefs(log);
  if (!prefs.open(dir.path())) {
    state.SkipWithError("could not open the save store");
    return;
  }
  int value = 0;
  // Each call writes a new value, so every iteration is a real commit.
  for (auto _ : state) prefs.setInt("best_time", ++value);
  if (prefs.getInt("best_time") != value) state.SkipWithError("the last value did not read back");
}

void bareUpsert(benchmark::State& state) {
  BenchDir dir;
  const std::string path = dir.path() + "/bare.sqlite3";
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                   "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value) WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db,
                         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                         -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  int value = 0;
  for (auto _ : state) {
    sqlite3_bind_text(upsert, 1, "best_time", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 3, ++value);
    if (sqlite3_step(upsert) != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
    sqlite3_reset(upsert);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}

BENCHMARK(prefsSetInt)->Name("PrefsSetInt")->Repetitions(5)->MinTime(0.2)->ReportAggregatesOnly(true);
BENCHMARK(bareUpsert)->Name("BareSqliteUpsert")->Repetitions(5)->MinTime(0.2)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
