#include "net/net_head.h"
#include "net/net_packet_lua.h"

void net_lua_detail::RegisterNetHeadLua(qz::lua::Registry& r) {
  using Common::NetHead;
  r.Namespace("Common")
      .Class<NetHead>("NetHead")
      .Constructor<>()
      .Field("mainId", &NetHead::mainId)
      .Field("assId", &NetHead::assId)
      .Field("handleCode", &NetHead::handleCode)
      .Field("reserve", &NetHead::reserve)
      .Field("messageSize", &NetHead::messageSize)
      .Property("MainID", &NetHead::MainID, &NetHead::SetMainID)
      .Property("AssID", &NetHead::AssID, &NetHead::SetAssID)
      .Property("HandleCode", &NetHead::HandleCode, &NetHead::SetHandleCode)
      .Property("Reserve", &NetHead::Reserve, &NetHead::SetReserve)
      .Property("MessageSize", &NetHead::MessageSize, &NetHead::SetMessageSize)
      .Property("HeadSize", &NetHead::HeadSize);
}
