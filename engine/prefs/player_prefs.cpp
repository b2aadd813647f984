/*
 * Keeps typed preferences in one SQLite table: a write goes to the database at once, and a read is
 * served from a copy in memory after the key's first use. Methods that need the database take
 * g_mutex and reach it through Current(), which opens it on first use. A WriteBatch opens a
 * transaction that later writes join until the batch ends. The connection, its statements, the
 * copy and the batch depth are shared by all threads, so a new entry point must take the lock
 * before touching them.
 */
#include "engine/prefs/player_prefs.h"

#include <sqlite3.h>

#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "engine/application.h"

namespace qz::engine {
namespace {

// These numbers are stored in the table's `kind` column; renumbering them would make existing rows
// read as another type.
enum Kind : int { kNone = 0, kInt = 1, kFloat = 2, kText = 3 };

// One entry as read from the database (kind kNone: no such key).
struct Entry {
  // Tells which field below holds the value; the others keep their defaults.
  int kind = kNone;
  sqlite3_int64 i = 0;
  double d = 0;
  std::string s;
};

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Binds a byte string; an empty view must still bind an empty blob, not NULL.
void BindBytes(sqlite3_stmt* s, int index, std::string_view bytes) {
  static const char kEmpty[1] = {0};
  const char* data = bytes.data() != nullptr ? bytes.data() : kEmpty;
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the bytes need not outlive this call.
  sqlite3_bind_blob64(s, index, data, bytes.size(), SQLITE_TRANSIENT);
}

// One open database with its prepared statements, and a read-through copy of the entries read or
// written so far. The database is opened in exclusive locking mode, so nothing else changes it
// behind the copy; a rolled-back batch drops the copy.
class Store {
 public:
  explicit Store(std::string folder)
      : folder_(std::move(folder)), path_(std::filesystem::path(folder_) / PlayerPrefs::kFileName) {
    std::error_code ec;
    // An error is not reported here; if the folder is still missing, the open below fails and
    // throws.
    std::filesystem::create_directories(path_.parent_path(), ec);
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so calls must be serialised by
    // g_mutex.
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    // Owned before the result is checked, because a failed open can still give a handle, which
    // must be closed and supplies the error message.
    db_.reset(db);
    if (rc != SQLITE_OK) Fail("cannot open");
    sqlite3_busy_timeout(db_.get(), 5000);
    // WAL with NORMAL sync: a committed transaction survives the process dying at any point.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    // The store belongs to this process: holding the file lock saves lock calls per statement.
    Exec("PRAGMA locking_mode=EXCLUSIVE");
    Exec("CREATE TABLE IF NOT EXISTS prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
    // Prepared only after the table exists, since SQLite compiles a statement against the schema.
    put_ = Prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    get_ = Prepare("SELECT kind, value FROM prefs WHERE key = ?1");
    del_ = Prepare("DELETE FROM prefs WHERE key = ?1");
    clear_ = Prepare("DELETE FROM prefs");
    // IMMEDIATE takes the write lock at the start of the batch, not at its first write.
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    rollback_ = Prepare("ROLLBACK");
  }

  const std::string& folder() const { return folder_; }
  int depth() const { return depth_; }

  // Writes the database first and the copy second, so a failed write throws before the new value
  // can be remembered. Text is bound as bytes, so embedded zeros survive.
  void Put(std::string_view key, Entry e) {
    sqlite3_stmt* s = put_.get();
    BindBytes(s, 1, key);
    sqlite3_bind_int(s, 2, e.kind);
    switch (e.kind) {
      case kInt:
        sqlite3_bind_int64(s, 3, e.i);
        break;
      case kFloat:
        sqlite3_bind_double(s, 3, e.d);
        break;
      default:
        BindBytes(s, 3, e.s);
        break;
    }
    Run(s, "cannot write");
    Remember(key, std::move(e));
  }

  void Delete(std::string_view key) {
    BindBytes(del_.get(), 1, key);
    Run(del_.get(), "cannot delete");
    // Remembers the key as absent, which spares the next read a query.
    Remember(key, Entry{});
  }

  void DeleteAll() {
    Run(clear_.get(), "cannot delete");
    cache_.clear();
  }

  // Missing keys are remembered too, with kind kNone. The reference points into the copy, so use
  // it while holding the lock and before another call changes or clears the entries.
  const Entry& Get(std::string_view key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    sqlite3_stmt* s = get_.get();
    BindBytes(s, 1, key);
    Entry e;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      e.kind = sqlite3_column_int(s, 0);
      switch (e.kind) {
        case kInt:
          e.i = sqlite3_column_int64(s, 1);
          break;
        case kFloat:
          // SQLite keeps a NaN as NULL
          e.d = sqlite3_column_type(s, 1) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                         : sqlite3_column_double(s, 1);
          break;
        case kText: {
          // SQLite gives a null pointer for an empty blob; the string then stays empty.
          const void* data = sqlite3_column_blob(s, 1);
          int n = sqlite3_column_bytes(s, 1);
          if (data != nullptr) e.s.assign(static_cast<const char*>(data), static_cast<size_t>(n));
          break;
        }
        default:
          e.kind = kNone;  // a row this store did not write
          break;
      }
    }
    // Reset before the error check, so the statement is ready for reuse even when Fail throws. The
    // column pointers end here, which is why the text was copied above.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read");
    return cache_.insert_or_assign(std::string(key), std::move(e)).first->second;
  }

  // Only the outermost batch starts a transaction. The depth rises after BEGIN succeeds, so a
  // failure leaves it at 0.
  void Begin() {
    if (depth_ == 0) Run(begin_.get(), "cannot begin a transaction");
    ++depth_;
  }
  // With two nested batches the inner Commit only takes the depth from 2 to 1; the outer one runs
  // COMMIT and reaches 0.
  void Commit() {
    if (depth_ == 1) {
      int rc = sqlite3_step(commit_.get());
      sqlite3_reset(commit_.get());
      if (rc != SQLITE_DONE) {
        // Set here because Fail throws past the decrement below.
        depth_ = 0;
        RollbackNow();
        Fail("cannot commit");
      }
    }
    --depth_;
  }
  void Rollback() {
    if (--depth_ == 0) RollbackNow();
  }

 private:
  struct DbDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };

  void Remember(std::string_view key, Entry e) {
    auto it = cache_.find(key);
    if (it != cache_.end()) {
      it->second = std::move(e);
    } else {
      cache_.emplace(std::string(key), std::move(e));
    }
  }
  void RollbackNow() {
    // The result is not checked: after some errors SQLite has already ended the transaction, and
    // ROLLBACK then has nothing to undo.
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
    cache_.clear();  // it may hold writes that were just undone
  }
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
  // For statements that return no rows: anything but SQLITE_DONE is a failure. Reset and cleared
  // either way, so no binding is left for the next use.
  void Run(sqlite3_stmt* s, const char* what) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) {
      cache_.clear();  // a failed statement may have ended the transaction
      Fail(what);
    }
  }

  std::string folder_;
  std::filesystem::path path_;
  // Declared before the statements, so they are finalized first and the connection is closed last.
  std::unique_ptr<sqlite3, DbDeleter> db_;
  Stmt put_, get_, del_, clear_, begin_, commit_, rollback_;
  // Number of nested batches open; at 0 each write commits by itself.
  int depth_ = 0;
  // The transparent comparison lets a string_view be looked up without building a string.
  std::map<std::string, Entry, std::less<>> cache_;
};

// guards g_store: the open database, its statements, its copy of the entries and the batch depth
std::mutex g_mutex;
std::unique_ptr<Store> g_store;

// The store for the current persistent-data folder; the caller holds g_mutex.
Store& Current() {
  std::string folder = Application::persistentDataPath();
  // While a batch is open the store is kept even if the folder changes, so the batch ends in the
  // database where it began.
  if (!g_store || (g_store->folder() != folder && g_store->depth() == 0)) {
    // The old database is closed before the next is opened. If opening throws, g_store stays empty
    // and the next call tries again.
    g_store.reset();
    g_store = std::make_unique<Store>(std::move(folder));
  }
  return *g_store;
}

// Outside a batch a single write is its own transaction (SQLite's autocommit).
void Put(std::string_view key, Entry e) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Current().Put(key, std::move(e));
}

}  // namespace

std::filesystem::path PlayerPrefs::DatabasePath() {
  return std::filesystem::path(Application::persistentDataPath()) / kFileName;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  Entry e;
  e.kind = kInt;
  e.i = value;
  Put(key, std::move(e));
}

// A value stored as another kind counts as missing: after SetFloat on a key, GetInt gives the
// default. The other getters follow the same rule.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const Entry& e = Current().Get(key);
  return e.kind == kInt ? static_cast<int>(e.i) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Entry e;
  e.kind = kFloat;
  // Every float fits a double exactly, so GetFloat gives back the number that was set.
  e.d = static_cast<double>(value);
  Put(key, std::move(e));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const Entry& e = Current().Get(key);
  return e.kind == kFloat ? static_cast<float>(e.d) : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Entry e;
  e.kind = kText;
  e.s.assign(value);
  Put(key, std::move(e));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const Entry& e = Current().Get(key);
  return e.kind == kText ? e.s : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Current().Get(key).kind != kNone;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Current().Delete(key);
}

void PlayerPrefs::DeleteAll() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Current().DeleteAll();
}

// Nothing is left to do: outside a batch, a write is committed by the time its call returns.
void PlayerPrefs::Save() {}

// Refused while a batch is open, as its transaction lives in this connection. The next access
// opens the database again.
void PlayerPrefs::Close() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_store && g_store->depth() > 0) throw std::logic_error("PlayerPrefs::Close inside a WriteBatch");
  g_store.reset();
}

// The lock is held just for Begin, not for the life of the batch, so the setters can take it in
// between.
PlayerPrefs::WriteBatch::WriteBatch() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Current().Begin();
}

PlayerPrefs::WriteBatch::~WriteBatch() {
  // Commit sets done_ even when it then throws, so the depth is not lowered a second time here.
  if (done_) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_store) g_store->Rollback();
}

void PlayerPrefs::WriteBatch::Commit() {
  if (done_) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  // Set before the attempt, because a failed COMMIT has already rolled back and put the depth at
  // 0.
  done_ = true;
  if (!g_store) throw std::runtime_error("PlayerPrefs: the database was closed inside a WriteBatch");
  g_store->Commit();
}

}  // namespace qz::engine
