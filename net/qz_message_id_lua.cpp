/*
 * Binds the id pair to Lua with both ids as fields, and gives Equals two overloads, so a script
 * that compares a key with a value of another type gets false as its answer.
 */
#include <memory>

#include "net/net_packet_lua.h"
#include "net/qz_message_id.h"

void net_lua_detail::RegisterQZMessageIDLua(qz::lua::Registry& r) {
  using Sockets::QZMessageID;
  r.Namespace("Sockets")
      .Class<QZMessageID>("QZMessageID")
      .Constructor<uint32_t, uint32_t>()
      .Field("MainID", &QZMessageID::MainID)
      .Field("AssistantID", &QZMessageID::AssistantID)
      .Method("Equals", qz::lua::overloads(
                            [](const QZMessageID& self, const QZMessageID* obj) { return self.Equals(obj); },
                            // Anything that is not a QZMessageID is not equal.
                            [](const QZMessageID&, qz::lua::LuaRef) { return false; }))
      .Method("GetHashCode", &QZMessageID::GetHashCode)
      .Method("ToString", &QZMessageID::ToString);
}
