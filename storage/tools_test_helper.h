// Tools_test: static asset helpers the scripts call (find an object by name, add a component by
// class name, load assets from bundle files of the persistent-data folder).
//
// Bundle loads are off unless `useAB` is set (nothing in the system sets it): LoadAsset then logs
// its line and gives null. A bundle is read whole from persistentDataPath + "/" + name and loaded
// from memory on every load.
//
// Main thread only, like the engine objects it touches.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/sprite.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/math/vector2.h"
#include "foundation/call_back.h"

namespace DG::Tweening {
class Sequence;
}

class Tools_test {
 public:
  Tools_test() = delete;

  static inline bool useAB = false;

  // `parent` itself when its name equals `name`; else the first descendant, depth first (a child,
  // then its own subtree, then the next child), of that exact name, inactive ones and ones pending
  // destruction included; null when either is absent or nothing matches.
  static qz::engine::ObjectHandle GetSceneObjectByName(const qz::engine::ObjectHandle& parent,
                                                       const std::optional<std::string>& name);

  // Adds the component class registered under `className`. Throws std::runtime_error for an
  // unknown class or an absent object.
  static qz::engine::Handle<qz::engine::Component> AddComponent(const qz::engine::ObjectHandle& go,
                                                                const std::string& className);

  // Logs "LoadAsset abname={0},assetname={1},type={2} "; with useAB, the asset of bundle `abname`
  // (in lower case); null otherwise.
  template <class T>
  static std::shared_ptr<T> LoadAsset(const std::string& abname, const std::string& assetname) {
    LogLoad(abname, assetname, TypeName<T>());
    if (!useAB) return nullptr;
    return LoadAssetBundle(Lower(abname))->template LoadAsset<T>(assetname);
  }

  // LoadAsset of a scene-object description; `callback` (when given) gets the result at once.
  static std::shared_ptr<qz::engine::GameObjectAsset> LoadTemplateAsSceneObject(
      const std::string& Path, const std::string& abName,
      const Tools::CallBackArg<std::shared_ptr<qz::engine::GameObjectAsset>>& callback);
  // LoadAsset of a sprite; `callback` is not called.
  static std::shared_ptr<qz::engine::Sprite> LoadSprite(
      const std::string& Path, const std::string& abName,
      const Tools::CallBackArg<std::shared_ptr<qz::engine::Sprite>>& callback);
  // Always null.
  static std::shared_ptr<qz::engine::Sprite> LoadSpriteFormTPsheet(const std::string& Path, const std::string& tpName);

  // The bundle read whole from persistentDataPath + "/" + abname. Throws
  // Tools::FileNotFoundException for a missing file, qz::engine::BundleFormatError for bytes that
  // are no bundle.
  static std::shared_ptr<qz::engine::AssetBundle> LoadAssetBundle(const std::string& abname);

  // Where go2 appears inside go1's interface rectangle: go2's world position projected to the
  // screen with `cam` (null: an overlay canvas, the x and y as they stand), then into go1's
  // rectangle's local coordinates seen through the same camera. Placing a child of go1 at the
  // result puts it over go2. The zero vector when go1's plane cannot be reached from that screen
  // point. Throws std::invalid_argument when go1 or go2 is absent or go1 has no rectangle.
  static qz::engine::Vector2 GoConvertToGoPosition(const qz::engine::ObjectHandle& go1,
                                                   const qz::engine::ObjectHandle& go2,
                                                   const qz::engine::Handle<qz::engine::Camera>& cam);

  // --- developer checks, not offered to scripts ---
  // Destroys `go` at once and logs "TestDestroy OK" when its handle then reads as gone (else
  // "TestDestroy failed"); the outcome.
  static bool TestDestroy(const qz::engine::ObjectHandle& go);
  // On the graphic of the scene object "Image_bg": wait 5 s, colour to black, fade out, colour to
  // green (1 s each), logging "DOFade OK " after the fade, "DOColor OK" after the green and
  // " OnComplete OK" when the sequence completes. Null (and a warning) without that graphic.
  static std::shared_ptr<DG::Tweening::Sequence> TestDOTween();

 private:
  template <class T>
  static const char* TypeName() {
    if constexpr (std::is_same_v<T, qz::engine::GameObjectAsset>) return "GameObject";
    else if constexpr (std::is_same_v<T, qz::engine::Sprite>) return "Sprite";
    else if constexpr (std::is_same_v<T, qz::engine::Texture2D>) return "Texture2D";
    else if constexpr (std::is_same_v<T, qz::engine::TextAsset>) return "TextAsset";
    else if constexpr (std::is_same_v<T, qz::engine::Shader>) return "Shader";
    else return typeid(T).name();
  }
  static void LogLoad(const std::string& abname, const std::string& assetname, const char* type);
  static std::string Lower(std::string s);
};
