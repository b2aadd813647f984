#include "script_host/script_host_components.h"

#include "engine/component_registry.h"
#include "engine/field_codec.h"
#include "script_host/animation_event_listener.h"
#include "script_host/animation_event_proxy.h"
#include "script_host/color_collection.h"
#include "script_host/event_center.h"
#include "script_host/go_container.h"
#include "script_host/lua_behaviour_proxy.h"
#include "script_host/lua_call_back.h"
#include "script_host/lua_call_invoke.h"
#include "script_host/lua_env_manager.h"
#include "script_host/lua_res_adapter.h"
#include "script_host/scene_object_holder.h"
#include "script_host/script_executor.h"
#include "script_host/sound_config.h"
#include "script_host/sync_thread_invoke.h"

namespace LuaUsage {

namespace {

// The scene holders' fields as scene files set them.
void RegisterHolderRecords() {
  using qz::engine::Records;
  Records::Register<Injection>().Field("name", &Injection::name).Field("value", &Injection::value);
  Records::Register<AudioRes>().Field("Key", &AudioRes::Key).Field("Asset", &AudioRes::Asset);
  Records::Register<TextureRes>().Field("Key", &TextureRes::Key).Field("Asset", &TextureRes::Asset);
  Records::Register<SpriteRes>().Field("Key", &SpriteRes::Key).Field("Asset", &SpriteRes::Asset);
  Records::Register<RefSceneObject>().Field("Key", &RefSceneObject::Key).Field("Asset", &RefSceneObject::Asset);
  Records::Register<RefFont>().Field("Key", &RefFont::Key).Field("Asset", &RefFont::Asset);
  Records::Register<SkeletonAsset>()
      .Field("Key", &SkeletonAsset::Key)
      .Field("Key_string", &SkeletonAsset::Key_string)
      .Field("DataAsset", &SkeletonAsset::DataAsset)
      .Field("Matl", &SkeletonAsset::Matl);
  Records::Register<AudioResEx>()
      .Field("Key", &AudioResEx::Key)
      .Field("Key_string", &AudioResEx::Key_string)
      .Field("Asset", &AudioResEx::Asset);
  Records::Register<TextureResEx>()
      .Field("Key", &TextureResEx::Key)
      .Field("Key_string", &TextureResEx::Key_string)
      .Field("Asset", &TextureResEx::Asset);
  Records::Register<SpriteResEx>()
      .Field("Key", &SpriteResEx::Key)
      .Field("Key_string", &SpriteResEx::Key_string)
      .Field("Asset", &SpriteResEx::Asset);
  Records::Register<SkeletonAssetEx>()
      .Field("Key", &SkeletonAssetEx::Key)
      .Field("Key_string", &SkeletonAssetEx::Key_string)
      .Field("DataAsset", &SkeletonAssetEx::DataAsset)
      .Field("Matl", &SkeletonAssetEx::Matl);
}

}  // namespace

void RegisterScriptHostComponents() {
  using qz::engine::ComponentRegistry;
  ScriptExecutor::RegisterComponent();
  ComponentRegistry::Register<SyncThreadInvoke>("LuaUsage.SyncThreadInvoke");
  ComponentRegistry::RegisterLookupOnly<LuaEnvManager>("LuaUsage.LuaEnvManager");

  // Bridges: their tables and functions come from scripts, never from scene files.
  ComponentRegistry::Register<EventCenter>("LuaUsage.EventCenter");
  ComponentRegistry::Register<LuaBehaviourProxy>("LuaUsage.LuaBehaviourProxy")
      .Field("_bUpdate", &LuaBehaviourProxy::_bUpdate)
      .Field("_bLateUpdate", &LuaBehaviourProxy::_bLateUpdate)
      .Field("_bFixUpdate", &LuaBehaviourProxy::_bFixUpdate);
  ComponentRegistry::Register<AnimationEventProxy>("LuaUsage.AnimationEventProxy");
  ComponentRegistry::Register<AnimationEventListener>("LuaUsage.AnimationEventListener");
  ComponentRegistry::Register<LuaCallInvoke>("LuaUsage.LuaCallInvoke");
  ComponentRegistry::Register<LuaCallBack>("LuaUsage.LuaCallBack");

  RegisterHolderRecords();
  ComponentRegistry::Register<SceneObjectHolder>("LuaUsage.SceneObjectHolder")
      .Field("_Injections", &SceneObjectHolder::_Injections);
  ComponentRegistry::Register<GoContainer>("LuaUsage.GoContainer").Field("_SceneObjects", &GoContainer::_SceneObjects);
  ComponentRegistry::Register<SoundConfig>("LuaUsage.SoundConfig").Field("items", &SoundConfig::items);
  ComponentRegistry::Register<ColorCollection>("LuaUsage.ColorCollection").Field("Collection", &ColorCollection::Collection);
  ComponentRegistry::Register<LuaResAdapter>("LuaUsage.LuaResAdapter")
      .Field("refAudio", &LuaResAdapter::refAudio)
      .Field("refTexture", &LuaResAdapter::refTexture)
      .Field("refSprite", &LuaResAdapter::refSprite)
      .Field("refSkeletonAsset", &LuaResAdapter::refSkeletonAsset)
      .Field("refSceneObject", &LuaResAdapter::refSceneObject)
      .Field("refFont", &LuaResAdapter::refFont);
  ComponentRegistry::Register<LuaResAdapterEx>("LuaUsage.LuaResAdapterEx")
      .Field("refAudio", &LuaResAdapterEx::refAudio)
      .Field("refTexture", &LuaResAdapterEx::refTexture)
      .Field("refSprite", &LuaResAdapterEx::refSprite)
      .Field("refSkeletonAsset", &LuaResAdapterEx::refSkeletonAsset)
      .Field("refSceneObject", &LuaResAdapterEx::refSceneObject);
}

}  // namespace LuaUsage
