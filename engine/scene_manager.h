// SceneManager: scenes by name. A scene named NAME is the app folder's "scenes/NAME.json" (the
// start scene stays the folder's "scene.json", loaded by the host program).
//
// LoadScene(name) loads at once (Engine::LoadScene). LoadSceneAsync(name) returns an operation
// that the engine advances once per frame, from the frame after the request on:
//   - the frame after the request the file is read: progress becomes 0.9;
//   - while allowSceneActivation is false the operation stays there (progress 0.9, not done);
//   - in the first frame (the same one, when allowed already) in which activation is allowed, the
//     scene replaces the loaded ones (objects not marked to survive are destroyed) and the
//     operation is done with progress 1.
// Loads run during the update phase, in the order requested. A name without a scene file (or one
// that leaves the scenes folder) is logged as an error and gives no operation; a scene file that
// turns out bad when the scene activates is logged as an error and the operation ends done.
//
// Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/coroutine.h"

namespace qz::engine {

class SceneLoadOperation : public AsyncOperation {
 public:
  explicit SceneLoadOperation(std::string sceneName) : scene_name_(std::move(sceneName)) {}
  bool allowSceneActivation() const { return allow_activation_; }
  void SetAllowSceneActivation(bool allow) { allow_activation_ = allow; }
  const std::string& sceneName() const { return scene_name_; }

  // Engine internals (the scene pump).
  struct Pending {
    std::filesystem::path file;
    int requestFrame = 0;
    bool read = false;
    std::string text;
  };
  Pending& pending() { return pending_; }

 private:
  std::string scene_name_;
  bool allow_activation_ = true;
  Pending pending_;
};

class SceneManager {
 public:
  SceneManager() = delete;

  // The file of the scene `name`; nothing when there is none (no app folder, no such regular
  // file, an empty name, or a name that is absolute or has a ".." part).
  static std::optional<std::filesystem::path> ScenePath(const std::string& name);

  // Loads the scene now. An unknown name is logged as an error and changes nothing; a bad file
  // throws SceneError (nothing changed).
  static void LoadScene(const std::string& name);

  // Starts an asynchronous load (see above); null, with an error logged, for an unknown name.
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

  // The text of the error logged for an unknown scene name.
  static std::string UnknownSceneMessage(const std::string& name);
};

}  // namespace qz::engine
