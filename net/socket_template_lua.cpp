#include <memory>

#include "foundation/foundation_lua.h"
#include "net/net_message_head.h"
#include "net/net_packet_lua.h"
#include "net/net_socket_lua.h"
#include "net/socket_template.h"

void net_lua_detail::RegisterSocketTemplateLua(qz::lua::Registry& r) {
  using Common::ByteArray;
  using Common::PrecessPackage;
  using LuaUsage::SocketTemplate;
  using T = SocketTemplate;
  using H = const Common::NetMessageHead&;
  using Table = const qz::lua::LuaTable&;
  // A record body is a header record or a script record (a table with "__type"), as CreatPackage
  // takes it.
  auto rec = [](H head) { return Sockets::RecordBody::Of(head); };
  auto srec = [](Table t) { return Sockets::RecordBody{ScriptRecordToBytes(t)}; };
  r.Namespace("LuaUsage")
      .Class<T, Sockets::QZSocketTemplate>("SocketTemplate")
      .Constructor<Sockets::QZSocketType, int>()
      .Property("ServerStateCall", &T::ServerStateCall, [](T& s, std::function<void(bool)> f) { s.SetServerStateCall(std::move(f)); })
      .StaticMethod("MakeKey", &T::MakeKey)
      .Method("AddProcessWithKey", &T::AddProcessWithKey)
      .Method("RemoveProcessWithKey", &T::RemoveProcessWithKey)
      .Method("AddProcess1", &T::AddProcess1)
      .Method("AddProcess2", &T::AddProcess2)
      .Method("RemoveProcess1", &T::RemoveProcess1)
      .Method("RemoveProcess2", &T::RemoveProcess2)
      .Method("CleanAllRegPrecess", &T::CleanAllRegPrecess)
      .Method("AddProcessMain", &T::AddProcessMain)
      .Method("Dispatch", &T::Dispatch)
      .Method("SendDataB", &T::SendDataB)
      .Method("SendDataO", qz::lua::overloads([rec](T& s, uint32_t m, uint32_t a, H o) { s.SendDataO(m, a, rec(o)); },
                                              [srec](T& s, uint32_t m, uint32_t a, Table o) { s.SendDataO(m, a, srec(o)); }))
      .Method("SendDataOP", qz::lua::overloads(
                                [rec](T& s, uint32_t m, uint32_t a, H o, PrecessPackage p) { s.SendDataOP(m, a, rec(o), std::move(p)); },
                                [srec](T& s, uint32_t m, uint32_t a, Table o, PrecessPackage p) {
                                  s.SendDataOP(m, a, srec(o), std::move(p));
                                }))
      .Method("SendDataP", &T::SendDataP)
      .Method("SendDataHO", qz::lua::overloads(
                                [rec](T& s, uint32_t m, uint32_t a, uint32_t h, H o) { s.SendDataHO(m, a, h, rec(o)); },
                                [srec](T& s, uint32_t m, uint32_t a, uint32_t h, Table o) { s.SendDataHO(m, a, h, srec(o)); }))
      .Method("SendDataHOP", qz::lua::overloads(
                                 [rec](T& s, uint32_t m, uint32_t a, uint32_t h, H o, PrecessPackage p) {
                                   s.SendDataHOP(m, a, h, rec(o), std::move(p));
                                 },
                                 [srec](T& s, uint32_t m, uint32_t a, uint32_t h, Table o, PrecessPackage p) {
                                   s.SendDataHOP(m, a, h, srec(o), std::move(p));
                                 }))
      .Method("SendDataHI", &T::SendDataHI)
      .Method("SendDataHIO", qz::lua::overloads(
                                 [rec](T& s, uint32_t m, uint32_t a, uint32_t h, uint32_t rs, H o) {
                                   s.SendDataHIO(m, a, h, rs, rec(o));
                                 },
                                 [srec](T& s, uint32_t m, uint32_t a, uint32_t h, uint32_t rs, Table o) {
                                   s.SendDataHIO(m, a, h, rs, srec(o));
                                 }))
      .Method("SendDataHIB", &T::SendDataHIB);
}
