// LuaUsage.TweenMethodsHolder and LuaUsage.SrciptFile for the scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "engine/scene_object.h"
#include "binding/registry.h"
#include "script_host/script_bridges_lua.h"
#include "script_host/srcipt_file.h"
#include "script_host/tween_methods_holder.h"

namespace LuaUsage {

void RegisterTweenMethodsHolderLua(qz::lua::Registry& r) {
  auto ns = r.Namespace("LuaUsage");
  // A destroyed element reaches DOFade as an empty handle.
  ns.Class<TweenMethodsHolder>("TweenMethodsHolder").StaticMethod("DOFade", &TweenMethodsHolder::DOFade);
  ns.Class<SrciptFile>("SrciptFile")
      .Constructor<>()
      .Field("_FileName", &SrciptFile::_FileName)
      .Field("_Content", &SrciptFile::_Content);
}

}  // namespace LuaUsage
