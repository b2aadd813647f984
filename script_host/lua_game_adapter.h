// NSLuaGame.LuaGameAdapter: the process-wide holder of the two interfaces between the hall and a
// game module: Lua (the hall services, a LuaBriadge) and Host (the game module, a HostBridge).
// Main thread only, as the scripts use it.
#pragma once

#include <memory>

#include "foundation/qz_singleton.h"
#include "script_host/host_bridge.h"
#include "script_host/lua_briadge.h"

namespace NSLuaGame {

class LuaGameAdapter : public Tools::QZSingleton<LuaGameAdapter> {
 public:
  const std::shared_ptr<LuaBriadge>& Lua() const { return _ImplLua; }
  void SetLua(std::shared_ptr<LuaBriadge> impl) { _ImplLua = std::move(impl); }
  const std::shared_ptr<HostBridge>& Host() const { return _ImplHost; }
  void SetHost(std::shared_ptr<HostBridge> impl) { _ImplHost = std::move(impl); }
  // Both become null, then the instance is dropped: the next Instance() is a fresh adapter.
  void Destroy();

 private:
  friend class Tools::QZSingleton<LuaGameAdapter>;
  LuaGameAdapter() = default;

  std::shared_ptr<LuaBriadge> _ImplLua;
  std::shared_ptr<HostBridge> _ImplHost;
};

}  // namespace NSLuaGame
