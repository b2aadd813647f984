// Tools::QZFileTools: whole-file read, write and delete, an in-use probe, and sprites loaded
// through a local file cache.
//
// The static file operations are stateless and run on any thread. ReadFile holds a shared lock
// (flock) on the file while it reads and WriteFile an exclusive one on the file it writes, so
// IsFileInUse, which asks for an exclusive lock without waiting, sees files that these helpers
// (or other processes locking the same way) have open. No operation waits for a lock: ReadFile of
// a file that another writer holds locked fails at once.
//
// `instance`, SaveLocalData and the sprite routine touch engine objects: main thread only. The
// component lives on a scene object of its own ("QZFileTools") that a scene change destroys; the
// next use of `instance` makes a new one.
//
// Sprite cache: the file at `localPath` caches `url`. A file there that decodes as PNG or JPEG is
// used at once (the callback runs inside the routine's first step); otherwise the image is
// downloaded (GET), and only a 200 answer that decodes as an image makes a sprite, whose texture
// is then saved as PNG at `localPath`. Anything else calls back with a null sprite and writes
// nothing.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/component.h"
#include "engine/coroutine.h"
#include "engine/handle.h"
#include "foundation/call_back.h"

namespace Tools {

class QZFileTools : public qz::engine::Component {
 public:
  using SpriteCallback = CallBackArg<std::shared_ptr<qz::engine::Sprite>, std::any>;

  // The component; made (with its scene object "QZFileTools") when none is alive.
  static qz::engine::Handle<QZFileTools> instance();

  // The whole file; nothing when no file (or a folder) exists at `path`. Any other failure throws
  // std::system_error naming the path, a pipe or device at `path` and a file locked exclusively
  // by another writer included (neither is waited on).
  static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path);
  // Replaces the file at `path` with exactly `data`: the bytes are written to a new file in the
  // same folder, which is renamed over `path` once complete, so a failed write leaves the old file
  // untouched. The folder must exist; failures throw std::system_error naming `path` and leave
  // no file of their own behind.
  static void WriteFile(const std::string& path, std::span<const std::uint8_t> data);
  // True after deleting an existing file, false when there is none; throws std::system_error
  // when an existing file cannot be deleted.
  static bool DelFile(const std::string& path);
  // False when the file can be opened for reading and locked exclusively at once (it is closed
  // again); true otherwise, a missing file, a folder or a pipe included.
  static bool IsFileInUse(const std::string& fileName);

  // Creates the folder part of `path` (up to its last "/") with its parents, then WriteFile.
  // Throws std::invalid_argument when `path` has no "/" (nothing is written).
  void SaveLocalData(const std::string& path, std::span<const std::uint8_t> data);

  // The sprite routine, for the caller to start on a component; nothing happens before it runs.
  // Throws std::invalid_argument for an empty callback.
  std::shared_ptr<qz::engine::Routine> LoadSprite(const std::string& localPath, const std::string& url,
                                                  SpriteCallback callback, std::any extParam);
  // Starts LoadSprite on this component at once.
  qz::engine::Coroutine StartLoadSprite(const std::string& localPath, const std::string& url,
                                        SpriteCallback callback, std::any extParam);

 private:
  static qz::engine::Handle<QZFileTools> _instance;
};

}  // namespace Tools
