// LuaResAdapter, LuaResAdapterEx, their resource records and the AssetType enumerations for the
// scripts.
#include "binding/registry.h"
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles
#include "engine/scene_object.h"
#include "script_host/lua_res_adapter.h"
#include "script_host/record_list_lua.h"
#include "script_host/script_bridges_lua.h"

namespace LuaUsage {

namespace {

// Works for any record with members called Key and Asset, whatever the asset type; a record
// lacking either does not compile. The word template before Constructor is required because the
// builder's type depends on R.
template <class R>
void KeyAsset(qz::lua::NamespaceBuilder& ns, const char* name) {
  ns.Class<R>(name).template Constructor<>().Field("Key", &R::Key).Field("Asset", &R::Asset);
}

// For records that also carry a string key. Using KeyAsset for one of them would compile but leave
// Key_string out of reach of the scripts.
template <class R>
void KeyStringAsset(qz::lua::NamespaceBuilder& ns, const char* name) {
  ns.Class<R>(name)
      .template Constructor<>()
      .Field("Key", &R::Key)
      .Field("Key_string", &R::Key_string)
      .Field("Asset", &R::Asset);
}

// Skeleton records hold two assets, the data and its material, in place of the single Asset
// member, so the other templates do not fit them.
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
  // Both enumerations have the same names and numbers, so one list serves both. If their values
  // ever differ, each needs its own list, since the compiler does not check these numbers against
  // the C++ enums.
  const std::initializer_list<std::pair<const char*, lua_Integer>> kinds = {
      {"Sprite", 1}, {"Texture", 2}, {"Audio", 4}, {"SkeletonAsset", 8}, {"SceneObject", 16}};
  ns.Enum<AssetType>("AssetType", kinds);
  ns.Enum<AssetTypeEx>("AssetTypeEx", kinds);

  // The records are bound before the components, whose lists hand them to scripts.
  KeyAsset<AudioRes>(ns, "AudioRes");
  KeyAsset<TextureRes>(ns, "TextureRes");
  KeyAsset<SpriteRes>(ns, "SpriteRes");
  // The same template covers a scene object handle and a shared asset, as it takes the field type
  // from the member pointer.
  KeyAsset<RefSceneObject>(ns, "RefSceneObject");
  KeyAsset<RefFont>(ns, "RefFont");
  Skeleton<SkeletonAsset>(ns, "SkeletonAsset");
  KeyStringAsset<AudioResEx>(ns, "AudioResEx");
  KeyStringAsset<TextureResEx>(ns, "TextureResEx");
  KeyStringAsset<SpriteResEx>(ns, "SpriteResEx");
  Skeleton<SkeletonAssetEx>(ns, "SkeletonAssetEx");

  // Naming Component as the base gives scripts its methods on the adapter too. Each list names its
  // vector twice, once to read and once to write; the two must match, or a script would read one
  // list and write another.
  ns.Class<LuaResAdapter, Component>("LuaResAdapter")
      .Property("refAudio", detail::RecordListGetter(&LuaResAdapter::refAudio),
                detail::RecordListSetter(&LuaResAdapter::refAudio))
      .Property("refTexture", detail::RecordListGetter(&LuaResAdapter::refTexture),
                detail::RecordListSetter(&LuaResAdapter::refTexture))
      .Property("refSprite", detail::RecordListGetter(&LuaResAdapter::refSprite),
                detail::RecordListSetter(&LuaResAdapter::refSprite))
      .Property("refSkeletonAsset", detail::RecordListGetter(&LuaResAdapter::refSkeletonAsset),
                detail::RecordListSetter(&LuaResAdapter::refSkeletonAsset))
      .Property("refSceneObject", detail::RecordListGetter(&LuaResAdapter::refSceneObject),
                detail::RecordListSetter(&LuaResAdapter::refSceneObject))
      .Property("refFont", detail::RecordListGetter(&LuaResAdapter::refFont),
                detail::RecordListSetter(&LuaResAdapter::refFont));
  // The record lists work as above, while refSceneObject is bound as a plain field because it
  // holds handles and not records.
  ns.Class<LuaResAdapterEx, Component>("LuaResAdapterEx")
      .Property("refAudio", detail::RecordListGetter(&LuaResAdapterEx::refAudio),
                detail::RecordListSetter(&LuaResAdapterEx::refAudio))
      .Property("refTexture", detail::RecordListGetter(&LuaResAdapterEx::refTexture),
                detail::RecordListSetter(&LuaResAdapterEx::refTexture))
      .Property("refSprite", detail::RecordListGetter(&LuaResAdapterEx::refSprite),
                detail::RecordListSetter(&LuaResAdapterEx::refSprite))
      .Property("refSkeletonAsset", detail::RecordListGetter(&LuaResAdapterEx::refSkeletonAsset),
                detail::RecordListSetter(&LuaResAdapterEx::refSkeletonAsset))
      .Field("refSceneObject", &LuaResAdapterEx::refSceneObject);
}

}  // namespace LuaUsage
