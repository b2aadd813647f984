// Application facts and paths. Readers are safe from any thread (they copy under a lock); setters
// are for the host program and tests, before the scripts start.
//
// Paths (no trailing "/"):
//   dataPath()             the app folder (SetAppFolder); "" when none was set
//   streamingAssetsPath()  <app folder>/StreamingAssets; "" when no app folder was set
//   persistentDataPath()   SetPersistentDataPath when set; else <app folder>/data when that folder
//                          exists; else a fresh temporary folder made on first use
//   temporaryCachePath()   a fresh temporary folder made on first use
// Temporary folders made here are removed by Engine::Reset and at process exit.
#pragma once

#include <string>

namespace qz::engine {

class Application {
 public:
  // The device model name ("<system> <machine>" from uname, e.g. "Linux x86_64", unless the host
  // or a test set another). Any thread; Engine::Reset keeps it.
  static std::string deviceModel();
  static void SetDeviceModel(const std::string& model);

  static std::string persistentDataPath();
  static std::string dataPath();
  static std::string streamingAssetsPath();
  static std::string temporaryCachePath();
  static std::string identifier();
  static std::string version();
  // "Android" unless a test set another name (SetPlatform), so that code with a branch for other
  // platforms can be exercised.
  static std::string platform();
  static bool isEditor() { return false; }

  static void SetAppFolder(const std::string& path);
  static std::string appFolder();
  static void SetPersistentDataPath(const std::string& path);
  static void SetIdentifier(const std::string& id);
  static void SetVersion(const std::string& version);
  // Tests: the name platform() gives; Engine::Reset restores "Android".
  static void SetPlatform(const std::string& name);

  // Engine internals (Engine::Reset).
  static void ResetForTests();

  static constexpr const char* kDefaultIdentifier = "com.qz.client";
  static constexpr const char* kDefaultVersion = "1.0.0";
  static constexpr const char* kDefaultPlatform = "Android";
};

}  // namespace qz::engine
