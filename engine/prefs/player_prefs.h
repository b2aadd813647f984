// The engine's preference store: integer, float and text values by text key, kept in one SQLite
// file ("playerprefs.sqlite3") in Application::persistentDataPath().
//
// Contract:
// - Every write (set, delete, delete all) is committed before the call returns, in its own
//   transaction, so a value that was set survives the process dying right after. Writes made inside
//   a WriteBatch commit together, all or nothing.
// - A missing key reads as the caller's default; so does a key that holds another kind of value
//   (GetInt of a text entry gives the default, as an engine store does).
// - Keys and texts are byte strings: quotes, NUL bytes, invalid UTF-8 and large values are stored
//   and read back unchanged (every key and value is a bound parameter).
// - The database is opened on first use and opened again when the persistent-data folder changes;
//   Close() closes it so that the next call opens the file afresh (tests use it to reopen).
// - Errors of the database (unwritable folder, a file that is not a database, disk full) are thrown
//   as std::runtime_error naming the file.
// - Meant for the main thread; calls from other threads are serialised by one lock, never corrupt.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qz::engine {

class PlayerPrefs {
 public:
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Nothing to do: every write is already on disk. Kept because scripts of an engine call it.
  static void Save();

  // Closes the database; the next call opens it again (from the current persistent-data folder).
  static void Close();
  // The database file in the current persistent-data folder.
  static std::filesystem::path DatabasePath();

  static constexpr const char* kFileName = "playerprefs.sqlite3";

  // Groups the writes made while it lives into one transaction: Commit() makes them durable
  // together; a batch destroyed without Commit() (an exception on the way) rolls them back.
  // Batches nest: only the outermost one commits. Main thread only.
  class WriteBatch {
   public:
    WriteBatch();
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
    void Commit();

   private:
    bool done_ = false;
  };
};

}  // namespace qz::engine
