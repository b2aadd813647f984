// LuaResAdapter, LuaResAdapterEx, their resource records and the AssetType enumerations for the
// scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "engine/scene_object.h"
#include "binding/registry.h"
#include "script_host/lua_res_adapter.h"
#include "script_host/script_bridges_lua.h"

namespace LuaUsage {

namespace {

template <class R>
void KeyAsset(qz::lua::NamespaceBuilder& ns, const char* name) {
  ns.Class<R>(name).template Constructor<>().Field("Key", &R::Key).Field("Asset", &R::Asset);
}

template <class R>
void KeyStringAsset(qz::lua::NamespaceBuilder& ns, const char* name) {
  ns.Class<R>(name)
      .template Constructor<>()
      .Field("Key", &R::Key)
      .Field("Key_string", &R::Key_string)
      .Field("Asset", &R::Asset);
}

template <class R>
void Skeleton(qz::lua::NamespaceBuilder& ns, const char* name) {
  ns.Class<R>(name)
      .template Constructor<>()
      .Field("Key", &R::Key)
      .Field("Key_string", &R::Key_string)
      .Field("DataAsset", &R::DataAsset)
      .Field("Matl", &R::Matl);
}

}  // namespace

void RegisterLuaResAdapterLua(qz::lua::Registry& r) {
  using qz::engine::Component;
  auto ns = r.Namespace("LuaUsage");
  const std::initializer_list<std::pair<const char*, lua_Integer>> kinds = {
      {"Sprite", 1}, {"Texture", 2}, {"Audio", 4}, {"SkeletonAsset", 8}, {"SceneObject", 16}};
  ns.Enum<AssetType>("AssetType", kinds);
  ns.Enum<AssetTypeEx>("AssetTypeEx", kinds);

  KeyAsset<AudioRes>(ns, "AudioRes");
  KeyAsset<TextureRes>(ns, "TextureRes");
  KeyAsset<SpriteRes>(ns, "SpriteRes");
  KeyAsset<RefSceneObject>(ns, "RefSceneObject");
  KeyAsset<RefFont>(ns, "RefFont");
  Skeleton<SkeletonAsset>(ns, "SkeletonAsset");
  KeyStringAsset<AudioResEx>(ns, "AudioResEx");
  KeyStringAsset<TextureResEx>(ns, "TextureResEx");
  KeyStringAsset<SpriteResEx>(ns, "SpriteResEx");
  Skeleton<SkeletonAssetEx>(ns, "SkeletonAssetEx");

  ns.Class<LuaResAdapter, Component>("LuaResAdapter")
      .Field("refAudio", &LuaResAdapter::refAudio)
      .Field("refTexture", &LuaResAdapter::refTexture)
      .Field("refSprite", &LuaResAdapter::refSprite)
      .Field("refSkeletonAsset", &LuaResAdapter::refSkeletonAsset)
      .Field("refSceneObject", &LuaResAdapter::refSceneObject)
      .Field("refFont", &LuaResAdapter::refFont);
  ns.Class<LuaResAdapterEx, Component>("LuaResAdapterEx")
      .Field("refAudio", &LuaResAdapterEx::refAudio)
      .Field("refTexture", &LuaResAdapterEx::refTexture)
      .Field("refSprite", &LuaResAdapterEx::refSprite)
      .Field("refSkeletonAsset", &LuaResAdapterEx::refSkeletonAsset)
      .Field("refSceneObject", &LuaResAdapterEx::refSceneObject);
}

}  // namespace LuaUsage
