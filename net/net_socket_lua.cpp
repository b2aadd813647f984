#include "net/net_socket_lua.h"

void RegisterNetSocketLua(qz::lua::Registry& r) {
  using namespace net_lua_detail;
  RegisterQZSocketLua(r);
  RegisterQZSocketTemplateLua(r);
  RegisterSocketTemplateLua(r);
}
