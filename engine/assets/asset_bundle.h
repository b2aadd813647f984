// AssetBundle: named assets packed in one file of our own layout, loaded from memory, a file or a
// stream. The index is read when the bundle loads; an asset's bytes are read from the stream when
// it is loaded, so a stream is read with random access in any order.
//
// Layout (little-endian): "QZAB", u32 version (1), u32 count, then per asset: u16 name length,
// name (UTF-8), u16 type length, type, u64 offset from the start of the file, u64 size; then the
// asset bytes. Every length and range is checked against the file before use.
//
// Asset types: "TextAsset" (bytes), "Texture2D" (PNG or JPEG), "Sprite" (PNG or JPEG; a sprite of
// the whole image, pivot at the centre), "Shader" (registers a shader of the asset's name),
// "GameObject" (a scene-object description, JSON as in scene files). Names are matched exactly,
// else without regard to case, else by the file name without folder and extension.
//
// Main-thread use, like every engine asset.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/shader.h"
#include "engine/assets/sprite.h"
#include "engine/assets/stream.h"
#include "engine/assets/texture2d.h"
#include "engine/coroutine.h"
#include "engine/text_asset.h"

namespace qz::engine {

// Bytes that are no bundle.
class BundleFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};


// A scene-object description held by a bundle; it is data, not an object of the scene.
struct GameObjectAsset {
  std::string name;
  std::string json;
};

class AssetBundle {
 public:
  struct Entry {
    std::string name;
    std::string type;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
  };

  // Throw BundleFormatError for bytes that are no bundle; LoadFromFile throws FileMissingError
  // (file_stream.h) for a missing file.
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes);
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  static std::shared_ptr<AssetBundle> LoadFromStream(std::shared_ptr<Stream> stream);

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(const std::string& name) const;
  // The entry of `name` (matching as described above), of any type.
  std::optional<Entry> Find(const std::string& name) const;
  // The name an asset of that entry carries once loaded: the entry's file name without folder
  // and extension ("ui/Icon.png" gives "Icon"), whatever its type.
  static std::string AssetName(const std::string& entryName);

  // The asset `name` when it has the asked type; null otherwise (also once unloaded). Throws
  // BundleFormatError when its bytes cannot be read.
  std::shared_ptr<TextAsset> LoadTextAsset(const std::string& name) const;
  std::shared_ptr<Texture2D> LoadTexture(const std::string& name) const;
  std::shared_ptr<Sprite> LoadSprite(const std::string& name) const;
  std::shared_ptr<Shader> LoadShader(const std::string& name) const;
  std::shared_ptr<GameObjectAsset> LoadGameObject(const std::string& name) const;
  // The raw bytes of an asset of any type.
  std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& name) const;

  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& name) const;

  // Releases the stream; later loads give null.
  void Unload(bool unloadAllLoadedObjects = false);
  bool unloaded() const { return !stream_; }

 private:
  std::optional<Entry> FindTyped(const std::string& name, std::initializer_list<const char*> types) const;
  std::vector<std::uint8_t> ReadEntry(const Entry& e) const;
  std::shared_ptr<Stream> stream_;
  std::vector<Entry> entries_;
  std::string name_;
};

template <>
inline std::shared_ptr<TextAsset> AssetBundle::LoadAsset<TextAsset>(const std::string& n) const {
  return LoadTextAsset(n);
}
template <>
inline std::shared_ptr<Texture2D> AssetBundle::LoadAsset<Texture2D>(const std::string& n) const {
  return LoadTexture(n);
}
template <>
inline std::shared_ptr<Sprite> AssetBundle::LoadAsset<Sprite>(const std::string& n) const {
  return LoadSprite(n);
}
template <>
inline std::shared_ptr<Shader> AssetBundle::LoadAsset<Shader>(const std::string& n) const {
  return LoadShader(n);
}
template <>
inline std::shared_ptr<GameObjectAsset> AssetBundle::LoadAsset<GameObjectAsset>(const std::string& n) const {
  return LoadGameObject(n);
}

// The asynchronous form of a bundle load: done once the bundle has loaded; `assetBundle()` is the
// bundle, or null with `error()` set when loading failed.
class AssetBundleCreateRequest : public AsyncOperation {
 public:
  const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
  const std::string& error() const { return error_; }
  // Loads from `stream` (at once; the request is done when it returns).
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromStreamAsync(std::shared_ptr<Stream> stream);

 private:
  std::shared_ptr<AssetBundle> bundle_;
  std::string error_;
};

// Builds bundle files (tests and tools).
class AssetBundleWriter {
 public:
  AssetBundleWriter& Add(std::string name, std::string type, std::vector<std::uint8_t> bytes);
  AssetBundleWriter& AddText(std::string name, const std::string& text);
  std::vector<std::uint8_t> Build() const;
  // Throws std::runtime_error when the file cannot be written.
  void WriteTo(const std::string& path) const;

 private:
  std::vector<std::pair<AssetBundle::Entry, std::vector<std::uint8_t>>> items_;
};

}  // namespace qz::engine
