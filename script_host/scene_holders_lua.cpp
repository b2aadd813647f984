// SceneObjectHolder (with Injection), GoContainer, SoundConfig and ColorCollection for the scripts.
#include "binding/registry.h"
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles
#include "engine/scene_object.h"
#include "script_host/color_collection.h"
#include "script_host/go_container.h"
#include "script_host/record_list_lua.h"
#include "script_host/scene_object_holder.h"
#include "script_host/script_bridges_lua.h"
#include "script_host/sound_config.h"

namespace LuaUsage {

void RegisterSceneHoldersLua(qz::lua::Registry& r) {
  using qz::engine::Component;
  auto ns = r.Namespace("LuaUsage");
  ns.Class<Injection>("Injection").Constructor<>().Field("name", &Injection::name).Field("value", &Injection::value);
  // Injection is a bound class, so the list goes through the record list helpers: a script gets
  // copies, and changing t[1].name in a table it has read leaves the holder as it was until the
  // table is assigned back to _Injections. An unset list reads as an empty reference, an empty
  // list as an empty table.
  ns.Class<SceneObjectHolder, Component>("SceneObjectHolder")
      .Method("GetObjects", &SceneObjectHolder::GetObjects)
      .Method("GetObjectsWithTab", &SceneObjectHolder::GetObjectsWithTab)
      .Property("_Injections", detail::RecordListGetter(&SceneObjectHolder::_Injections),
                detail::RecordListSetter(&SceneObjectHolder::_Injections));
  ns.Class<GoContainer, Component>("GoContainer").Method("GetObjects", &GoContainer::GetObjects);
  ns.Class<SoundConfig, Component>("SoundConfig")
      .Method("GetAllSoundItems", &SoundConfig::GetAllSoundItems)
      .Field("items", &SoundConfig::items);
  // Collection is a plain field that scripts can assign; assigning {} makes it set but empty,
  // which GetColors reports differently from unset.
  ns.Class<ColorCollection, Component>("ColorCollection")
      .Method("GetColors", &ColorCollection::GetColors)
      .Field("Collection", &ColorCollection::Collection);
}

}  // namespace LuaUsage
