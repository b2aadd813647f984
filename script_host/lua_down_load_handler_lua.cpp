// LuaUsage.LuaDownLoadHandler for the scripts. Its Lua base is the engine's DownloadHandler, so
// any binding that takes a download handler (a web request's) takes this one.
#include "engine/engine_lua.h"  // before other binding headers

#include "engine/scene_object.h"
#include "binding/registry.h"
#include "script_host/lua_down_load_handler.h"
#include "script_host/script_bridges_lua.h"

namespace LuaUsage {

void RegisterLuaDownLoadHandlerLua(qz::lua::Registry& r) {
  using H = LuaDownLoadHandler;
  r.Namespace("LuaUsage")
      .Class<H, qz::engine::DownloadHandler>("LuaDownLoadHandler")
      .StaticMethod("Create", [](std::uint32_t bufferlen) { return H::Create(bufferlen); })
      // The function gets the piece's valid bytes (a Lua string of dataLength bytes) and the count.
      .Method("SetReceiveDataProcess", [](H& h, H::ReceiveProc proc) { h.SetReceiveDataProcess(std::move(proc)); })
      .Method("GetProgress", [](const H& h) { return h.GetProgress(); })
      .Property("_Proc", [](const H& h) { return h._Proc; })
      .Field("_ContentLen", &H::_ContentLen)
      .Field("_ReceivedLen", &H::_ReceivedLen)
      .Property("bufferSize", [](const H& h) { return static_cast<lua_Integer>(h.bufferSize()); });
}

}  // namespace LuaUsage
