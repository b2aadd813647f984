#include "engine/prefs/player_prefs.h"

#include <sqlite3.h>

#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/application.h"

namespace qz::engine {
namespace {

enum Kind : int { kInt = 1, kFloat = 2, kText = 3 };

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Binds a byte string; an empty view must still bind an empty blob, not NULL.
void BindBytes(sqlite3_stmt* s, int index, std::string_view bytes) {
  static const char kEmpty[1] = {0};
  const char* data = bytes.data() != nullptr ? bytes.data() : kEmpty;
  sqlite3_bind_blob64(s, index, data, bytes.size(), SQLITE_TRANSIENT);
}

// One open database with its prepared statements.
class Store {
 public:
  explicit Store(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    db_.reset(db);
    if (rc != SQLITE_OK) Fail("cannot open");
    sqlite3_busy_timeout(db_.get(), 5000);
    // WAL with NORMAL sync: a committed transaction survives the process dying at any point.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("CREATE TABLE IF NOT EXISTS prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
    put_ = Prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    get_ = Prepare("SELECT kind, value FROM prefs WHERE key = ?1");
    del_ = Prepare("DELETE FROM prefs WHERE key = ?1");
    clear_ = Prepare("DELETE FROM prefs");
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    rollback_ = Prepare("ROLLBACK");
  }

  const std::filesystem::path& path() const { return path_; }
  int depth() const { return depth_; }

  void PutInt(std::string_view key, int kind, sqlite3_int64 v) {
    sqlite3_stmt* s = put_.get();
    BindBytes(s, 1, key);
    sqlite3_bind_int(s, 2, kind);
    sqlite3_bind_int64(s, 3, v);
    Run(s, "cannot write");
  }
  void PutDouble(std::string_view key, double v) {
    sqlite3_stmt* s = put_.get();
    BindBytes(s, 1, key);
    sqlite3_bind_int(s, 2, kFloat);
    sqlite3_bind_double(s, 3, v);
    Run(s, "cannot write");
  }
  void PutText(std::string_view key, std::string_view v) {
    sqlite3_stmt* s = put_.get();
    BindBytes(s, 1, key);
    sqlite3_bind_int(s, 2, kText);
    BindBytes(s, 3, v);
    Run(s, "cannot write");
  }
  void Delete(std::string_view key) {
    BindBytes(del_.get(), 1, key);
    Run(del_.get(), "cannot delete");
  }
  void DeleteAll() { Run(clear_.get(), "cannot delete"); }

  // Calls fn(kind, stmt) with the row of the key; false when there is none.
  template <class Fn>
  bool Read(std::string_view key, Fn&& fn) {
    sqlite3_stmt* s = get_.get();
    BindBytes(s, 1, key);
    int rc = sqlite3_step(s);
    bool found = false;
    if (rc == SQLITE_ROW) {
      found = true;
      fn(sqlite3_column_int(s, 0), s);
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read");
    return found;
  }

  void Begin() {
    if (depth_ == 0) Run(begin_.get(), "cannot begin a transaction");
    ++depth_;
  }
  void Commit() {
    if (depth_ == 1) {
      int rc = sqlite3_step(commit_.get());
      sqlite3_reset(commit_.get());
      if (rc != SQLITE_DONE) {
        depth_ = 0;
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
        Fail("cannot commit");
      }
    }
    --depth_;
  }
  void Rollback() {
    if (--depth_ == 0) {
      sqlite3_step(rollback_.get());
      sqlite3_reset(rollback_.get());
    }
  }

 private:
  struct DbDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };

  [[noreturn]] void Fail(const char* what) const {
    std::string msg = std::string("PlayerPrefs: ") + what + " " + path_.string();
    if (db_) msg += ": " + std::string(sqlite3_errmsg(db_.get()));
    throw std::runtime_error(msg);
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("cannot open");
  }
  Stmt Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
      Fail("cannot prepare");
    }
    return Stmt(s);
  }
  void Run(sqlite3_stmt* s, const char* what) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) Fail(what);
  }

  std::filesystem::path path_;
  std::unique_ptr<sqlite3, DbDeleter> db_;
  Stmt put_, get_, del_, clear_, begin_, commit_, rollback_;
  int depth_ = 0;
};

// guards g_store: the open database, its statements and the batch depth
std::mutex g_mutex;
std::unique_ptr<Store> g_store;

// The store for the current persistent-data folder; the caller holds g_mutex.
Store& Current() {
  std::filesystem::path want = PlayerPrefs::DatabasePath();
  if (!g_store || (g_store->path() != want && g_store->depth() == 0)) {
    g_store.reset();
    g_store = std::make_unique<Store>(std::move(want));
  }
  return *g_store;
}

// A single write outside any batch is its own transaction (SQLite's autocommit).
template <class Fn>
void Write(Fn&& fn) {
  std::lock_guard<std::mutex> lock(g_mutex);
  fn(Current());
}

}  // namespace

std::filesystem::path PlayerPrefs::DatabasePath() {
  return std::filesystem::path(Application::persistentDataPath()) / kFileName;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  Write([&](Store& s) { s.PutInt(key, kInt, value); });
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard<std::mutex> lock(g_mutex);
  int out = defaultValue;
  Current().Read(key, [&](int kind, sqlite3_stmt* s) {
    if (kind == kInt) out = static_cast<int>(sqlite3_column_int64(s, 1));
  });
  return out;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Write([&](Store& s) { s.PutDouble(key, static_cast<double>(value)); });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard<std::mutex> lock(g_mutex);
  float out = defaultValue;
  Current().Read(key, [&](int kind, sqlite3_stmt* s) {
    if (kind != kFloat) return;
    // SQLite keeps a NaN as NULL
    out = sqlite3_column_type(s, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                    : static_cast<float>(sqlite3_column_double(s, 1));
  });
  return out;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Write([&](Store& s) { s.PutText(key, value); });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::optional<std::string> out;
  Current().Read(key, [&](int kind, sqlite3_stmt* s) {
    if (kind != kText) return;
    const void* data = sqlite3_column_blob(s, 1);
    int n = sqlite3_column_bytes(s, 1);
    out.emplace(static_cast<const char*>(data), data != nullptr ? static_cast<size_t>(n) : 0u);
  });
  return out ? std::move(*out) : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Current().Read(key, [](int, sqlite3_stmt*) {});
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Write([&](Store& s) { s.Delete(key); });
}

void PlayerPrefs::DeleteAll() {
  Write([](Store& s) { s.DeleteAll(); });
}

void PlayerPrefs::Save() {}

void PlayerPrefs::Close() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_store && g_store->depth() > 0) throw std::logic_error("PlayerPrefs::Close inside a WriteBatch");
  g_store.reset();
}

PlayerPrefs::WriteBatch::WriteBatch() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Current().Begin();
}

PlayerPrefs::WriteBatch::~WriteBatch() {
  if (done_) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_store) g_store->Rollback();
}

void PlayerPrefs::WriteBatch::Commit() {
  if (done_) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  done_ = true;
  if (!g_store) throw std::runtime_error("PlayerPrefs: the database was closed inside a WriteBatch");
  g_store->Commit();
}

}  // namespace qz::engine
