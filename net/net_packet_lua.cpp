#include "net/net_packet_lua.h"

#include <functional>

namespace qz::lua {

void Stack<Common::PrecessPackage>::Push(lua_State* L, const Common::PrecessPackage& p) {
  if (!p) {
    lua_pushnil(L);
    return;
  }
  if (const auto* one = p.SoleMember<Common::LuaPrecessMember>()) {
    one->function().function().Push(L);
    return;
  }
  detail::PushFunction(L, "PrecessPackage", std::function<void(Common::IProtocolPtr)>(
                                                [p](Common::IProtocolPtr package) { p(package); }));
}

Common::PrecessPackage Stack<Common::PrecessPackage>::Get(lua_State* L, int idx) {
  Common::LuaPrecessMember::Function fn(Stack<LuaFunction>::Get(L, idx));
  if (!fn) return {};
  return Common::PrecessPackage(std::make_shared<Common::LuaPrecessMember>(std::move(fn)));
}

}  // namespace qz::lua

void RegisterNetPacketLua(qz::lua::Registry& r) {
  using namespace net_lua_detail;
  RegisterNetMessageHeadLua(r);
  RegisterNetHeadLua(r);
  RegisterProtocolPackageLua(r);
  RegisterQZArrayByteBuffLua(r);
  RegisterQZFetchPackageLua(r);
  RegisterQZMessageCacheLua(r);
  RegisterQZMessageIDLua(r);
  RegisterQZMessageObserversLua(r);
}
