// Saved preferences: QZDataSave.SetString + GetString of a 100-byte value (value, check and salt
// index written in one transaction, then read and verified) against a bare SQLite insert + select
// of the same row, on a database opened with the same settings as the preference store.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/bench_main.h"
#include "engine/application.h"
#include "engine/prefs/player_prefs.h"
#include "storage/qz_data_save.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one benchmark, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "qzbench-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place with the name it picks, so it needs a
    // writable buffer, and the path is taken from tmpl only afterwards.
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = tmpl;
  }
  ~TempFolder() {
    // The error_code overload reports a failed removal through ec, where the other one would throw
    // out of a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string Value100() {
  std::string v;
  // The letters repeat every 26 bytes, so the last byte, i = 99, is 'a' + 21 = 'v'.
  for (int i = 0; i < 100; ++i) v.push_back(static_cast<char>('a' + i % 26));
  return v;
}

void BM_DataSaveSetGetString(benchmark::State& state) {
  TempFolder dir;
  qz::engine::Application::SetPersistentDataPath(dir.path().string());
  Tools::QZDataSave save;
  const std::string value = Value100();
  for (auto _ : state) {
    save.SetString("bench_key", value);
    std::string got = save.GetString("bench_key");
    benchmark::DoNotOptimize(got);
    if (got.size() != value.size()) state.SkipWithError("value lost");
  }
  // Runs while dir still exists: the folder is removed only when the locals are destroyed at the
  // closing brace.
  qz::engine::PlayerPrefs::Close();
}
BENCHMARK(BM_DataSaveSetGetString);

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

void BM_SqliteInsertSelect(benchmark::State& state) {
  TempFolder dir;
  sqlite3* db = nullptr;
  sqlite3_open_v2((dir.path() / "bare.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Exec(db, "PRAGMA journal_mode=WAL");
  // Under WAL this mode does not sync the log at every commit, so the loop does not mainly time
  // the disk.
  Exec(db, "PRAGMA synchronous=NORMAL");
  Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
  Exec(db, "CREATE TABLE t(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* get = nullptr;
  // No BEGIN is issued, so each insert commits on its own. REPLACE keeps the table at one row
  // however many iterations run.
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t(key, kind, value) VALUES(?1, 3, ?2)", -1, &put, nullptr);
  sqlite3_prepare_v2(db, "SELECT value FROM t WHERE key = ?1", -1, &get, nullptr);
  const std::string key = "bench_key";
  const std::string value = Value100();
  for (auto _ : state) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because key and
    // value outlive both statements.
    sqlite3_bind_blob(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob(put, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if (sqlite3_step(put) != SQLITE_DONE) state.SkipWithError("insert failed");
    sqlite3_reset(put);
    sqlite3_bind_blob(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(get) != SQLITE_ROW) state.SkipWithError("select failed");
    // The blob pointer is valid only until the statement is stepped or reset, so the bytes are
    // copied before the reset below.
    std::string got(static_cast<const char*>(sqlite3_column_blob(get, 0)), static_cast<size_t>(sqlite3_column_bytes(get, 0)));
    benchmark::DoNotOptimize(got);
    // The select stopped on its row, so the reset is what ends its read before the next insert and
    // lets it be bound again.
    sqlite3_reset(get);
  }
  // Both statements go first, since sqlite3_close refuses with SQLITE_BUSY while one is left.
  sqlite3_finalize(put);
  sqlite3_finalize(get);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteInsertSelect);

}  // namespace

// The store may take up to twice the bare time: 20 us against 10 us gives exactly 0.5.
QZ_BENCH_SPEED_GOAL(datasave_string_vs_sqlite, "BM_DataSaveSetGetString", "BM_SqliteInsertSelect", ">=", 0.5);
QZ_BENCH_MAIN();
