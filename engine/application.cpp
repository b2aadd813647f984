/*
 * Holds the application's facts and paths in one process-wide AppState, with each accessor taking
 * its mutex and returning a copy. Paths are worked out when asked for, from the override, the app
 * folder or a temporary folder that is created on the first request. ResetForTests puts the
 * defaults back and drops the temporary folders, so paths handed out earlier may no longer exist.
 */
#include "engine/application.h"

#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qz::engine {
namespace {

namespace fs = std::filesystem;

// A folder made by mkdtemp, removed with its contents when dropped.
class TempFolder {
 public:
  TempFolder() = default;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() { Drop(); }

  // mkdtemp replaces the X's in place, hence the writable string. path_ is set only after success,
  // so after a failure the next call tries again.
  const std::string& Path(const char* prefix) {
    if (path_.empty()) {
      std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
      if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder in " + pattern);
      path_ = pattern;
    }
    return path_;
  }
  void Drop() {
    if (path_.empty()) return;
    // With an error code remove_all does not throw for file system errors, which matters because
    // the destructor comes through here. The path is forgotten even if removal failed.
    std::error_code ec;
    fs::remove_all(path_, ec);
    path_.clear();
  }

 private:
  std::string path_;
};

struct AppState {
  std::mutex mutex;  // guards every member below
  std::string appFolder;
  std::string persistentOverride;
  std::string identifier = Application::kDefaultIdentifier;
  std::string version = Application::kDefaultVersion;
  std::string platform = Application::kDefaultPlatform;
  TempFolder persistentTemp;
  TempFolder cacheTemp;
};

// Built on first use, and destroyed at normal process exit, which is when the TempFolder members
// remove what is left.
AppState& S() {
  static AppState state;
  return state;
}

// Stops at one character so that the root "/" survives; "/srv/app//" becomes "/srv/app".
std::string Trimmed(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

std::string Application::persistentDataPath() {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  // The choice is made anew on each call, so a data folder that appears after a temporary path was
  // given out takes over from it.
  if (!s.persistentOverride.empty()) return s.persistentOverride;
  if (!s.appFolder.empty()) {
    std::error_code ec;
    const fs::path data = fs::path(s.appFolder) / "data";
    if (fs::is_directory(data, ec)) return data.string();
  }
  return s.persistentTemp.Path("qz-data-");
}

std::string Application::dataPath() {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  return s.appFolder;
}

std::string Application::streamingAssetsPath() {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  return s.appFolder.empty() ? std::string() : s.appFolder + "/StreamingAssets";
}

std::string Application::temporaryCachePath() {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  return s.cacheTemp.Path("qz-cache-");
}

std::string Application::identifier() {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  return s.identifier;
}

std::string Application::version() {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  return s.version;
}

std::string Application::platform() {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  return s.platform;
}

void Application::SetAppFolder(const std::string& path) {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  s.appFolder = path.empty() ? std::string() : Trimmed(path);
}

// dataPath takes the lock itself, and the mutex is not recursive, so don't call this with the lock
// held.
std::string Application::appFolder() { return dataPath(); }

void Application::SetPersistentDataPath(const std::string& path) {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  s.persistentOverride = path.empty() ? std::string() : Trimmed(path);
}

void Application::SetIdentifier(const std::string& id) {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  s.identifier = id;
}

void Application::SetVersion(const std::string& version) {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  s.version = version;
}

void Application::SetPlatform(const std::string& name) {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  s.platform = name;
}

void Application::ResetForTests() {
  AppState& s = S();
  std::lock_guard lock(s.mutex);
  s.appFolder.clear();
  s.persistentOverride.clear();
  s.identifier = kDefaultIdentifier;
  s.version = kDefaultVersion;
  s.platform = kDefaultPlatform;
  // The next request for either path creates a new folder.
  s.persistentTemp.Drop();
  s.cacheTemp.Drop();
}

}  // namespace qz::engine
