/*
 * Releases both bridges before dropping the singleton, so a holder of the old adapter sees
 * neither.
 */
#include "script_host/lua_game_adapter.h"

namespace NSLuaGame {

void LuaGameAdapter::Destroy() {
  _ImplLua.reset();
  _ImplHost.reset();
  DelMe();
}

}  // namespace NSLuaGame
