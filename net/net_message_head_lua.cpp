#include "net/net_message_head.h"
#include "net/net_packet_lua.h"

void net_lua_detail::RegisterNetMessageHeadLua(qz::lua::Registry& r) {
  using Common::NetMessageHead;
  // Scripts name the header's record type ("NetMessageHead") before any C++ code has used it.
  Tools::RecordTypeOf<NetMessageHead>();
  r.Namespace("Common")
      .Class<NetMessageHead>("NetMessageHead")
      .Constructor<>()
      .Field("uMessageSize", &NetMessageHead::uMessageSize)
      .Field("bMainID", &NetMessageHead::bMainID)
      .Field("bAssistantID", &NetMessageHead::bAssistantID)
      .Field("bHandleCode", &NetMessageHead::bHandleCode)
      .Field("inbReserve", &NetMessageHead::inbReserve);
}
