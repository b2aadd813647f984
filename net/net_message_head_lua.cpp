#include "net/net_message_head.h"
#include "net/net_packet_lua.h"

void net_lua_detail::RegisterNetMessageHeadLua(qz::lua::Registry& r) {
  using Common::NetMessageHead;
  r.Namespace("Common")
      .Class<NetMessageHead>("NetMessageHead")
      .Constructor<>()
      .Field("uMessageSize", &NetMessageHead::uMessageSize)
      .Field("bMainID", &NetMessageHead::bMainID)
      .Field("bAssistantID", &NetMessageHead::bAssistantID)
      .Field("bHandleCode", &NetMessageHead::bHandleCode)
      .Field("inbReserve", &NetMessageHead::inbReserve);
}
