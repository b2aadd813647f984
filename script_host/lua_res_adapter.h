// LuaUsage.LuaResAdapter and LuaUsage.LuaResAdapterEx: assets listed in the scene under integer
// (and, in the Ex form, string) keys, read by the scripts as fields. AssetType / AssetTypeEx name
// the kinds for the scripts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/assets/font.h"
#include "engine/assets/material.h"
#include "engine/assets/skeleton_data.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace LuaUsage {

// Each value is a separate bit. The script binding writes the same numbers out again in its own
// list, so a new or changed kind must be edited in both places.
enum class AssetType : std::int32_t { Sprite = 1, Texture = 2, Audio = 4, SkeletonAsset = 8, SceneObject = 16 };
enum class AssetTypeEx : std::int32_t { Sprite = 1, Texture = 2, Audio = 4, SkeletonAsset = 8, SceneObject = 16 };

// A new record has key 0 and no asset, so a key of 0 alone does not tell whether the record was
// filled in.
struct AudioRes {
  std::int32_t Key = 0;
  std::shared_ptr<qz::engine::AudioClip> Asset;
};
struct TextureRes {
  std::int32_t Key = 0;
  std::shared_ptr<qz::engine::Texture2D> Asset;
};
struct SpriteRes {
  std::int32_t Key = 0;
  std::shared_ptr<qz::engine::Sprite> Asset;
};
// The asset here is an object in the scene, so it is held by an engine handle and not by a shared
// pointer.
struct RefSceneObject {
  std::int32_t Key = 0;
  qz::engine::ObjectHandle Asset;
};
struct RefFont {
  std::int32_t Key = 0;
  std::shared_ptr<qz::engine::Font> Asset;
};
// The plain form already has a string key, unlike its neighbours, so its fields match
// SkeletonAssetEx and one binding template serves both.
struct SkeletonAsset {
  std::int32_t Key = 0;
  std::string Key_string;
  std::shared_ptr<qz::engine::SkeletonData> DataAsset;
  std::shared_ptr<qz::engine::Material> Matl;
};

struct AudioResEx {
  std::int32_t Key = 0;
  std::string Key_string;
  std::shared_ptr<qz::engine::AudioClip> Asset;
};
struct TextureResEx {
  std::int32_t Key = 0;
  std::string Key_string;
  std::shared_ptr<qz::engine::Texture2D> Asset;
};
struct SpriteResEx {
  std::int32_t Key = 0;
  std::string Key_string;
  std::shared_ptr<qz::engine::Sprite> Asset;
};
struct SkeletonAssetEx {
  std::int32_t Key = 0;
  std::string Key_string;
  std::shared_ptr<qz::engine::SkeletonData> DataAsset;
  std::shared_ptr<qz::engine::Material> Matl;
};

// The lists are plain vectors: nothing here sorts them or stops two records from having the same
// key.
class LuaResAdapter : public qz::engine::Component {
 public:
  std::vector<AudioRes> refAudio;
  std::vector<TextureRes> refTexture;
  std::vector<SpriteRes> refSprite;
  std::vector<SkeletonAsset> refSkeletonAsset;
  std::vector<RefSceneObject> refSceneObject;
  std::vector<RefFont> refFont;
};

class LuaResAdapterEx : public qz::engine::Component {
 public:
  std::vector<AudioResEx> refAudio;
  std::vector<TextureResEx> refTexture;
  std::vector<SpriteResEx> refSprite;
  std::vector<SkeletonAssetEx> refSkeletonAsset;
  // These are bare handles without a key, so an entry can be told apart only by its position or by
  // the object itself.
  std::vector<qz::engine::ObjectHandle> refSceneObject;
};

}  // namespace LuaUsage
