#include <memory>
#include <string>

#include "foundation/foundation_lua.h"
#include "net/net_message_head.h"
#include "net/net_packet_lua.h"
#include "net/net_socket_lua.h"
#include "net/qz_socket_template.h"
#include "net/socket_template.h"

namespace {

using Common::ByteArray;
using Common::NetMessageHead;
using Common::PrecessPackage;
using Sockets::QZSocketTemplate;
using Sockets::RecordBody;

// A script handler given to a plain connection is posted to the main thread here; a
// LuaUsage.SocketTemplate adapts its handlers itself.
PrecessPackage ForScript(QZSocketTemplate& c, PrecessPackage p) {
  if (dynamic_cast<LuaUsage::SocketTemplate*>(&c)) return p;
  return LuaUsage::PostedToMainThread(std::move(p));
}

RecordBody Record(const NetMessageHead& head) { return RecordBody::Of(head); }
// A script record (a table with "__type"), as CreatPackage takes it.
RecordBody Record(const qz::lua::LuaTable& rec) { return {ScriptRecordToBytes(rec)}; }

}  // namespace

void net_lua_detail::RegisterQZSocketTemplateLua(qz::lua::Registry& r) {
  using T = QZSocketTemplate;
  using H = const NetMessageHead&;
  using Table = qz::lua::LuaTable;
  r.Namespace("Sockets")
      .Class<T>("QZSocketTemplate")
      .Constructor<Sockets::QZSocketType, bool, int>()
      .Field("SeverAddress", &T::SeverAddress)
      .Field("SeverPort", &T::SeverPort)
      .Field("Ready", &T::Ready)
      .Property("ConnectState", &T::ConnectState, [](T& c, bool v) { c.SetConnectState(v); })
      .Property("CheckCode", &T::CheckCode, [](T& c, uint32_t v) { c.SetCheckCode(v); })
      .Property("isConnecting", &T::isConnecting)
      .Property("Type", &T::Type)
      .Property("Client", [](const T& c) { return c.Client; })
      .Property("byteBuff", [](const T& c) { return c.byteBuff; })
      .Property("fetchPackage", [](const T& c) { return c.fetchPackage; })
      .Property("Cache", [](const T& c) { return c.Cache; })
      .Property("observers", [](const T& c) { return c.observers; })
      .Method("SetSeverAddress", &T::SetSeverAddress)
      // The connection's script value is held while it is linked, so that it is not collected then.
      .Method("ConnectSever",
              [](T& c, lua_State* L) {
                c.ConnectSever(std::make_shared<const qz::lua::LuaRef>(qz::lua::Stack<qz::lua::LuaRef>::Get(L, 1)));
              })
      .StaticMethod("IsCorrectIP", &T::IsCorrectIP)
      .Method("IsCorrectIP", [](const T&, const std::string& ip) { return T::IsCorrectIP(ip); })
      .Method("Close", &T::Close)
      .Method("DestroySelf", [](T& c) { c.DestroySelf(); })
      .Property("isConnected", &T::isConnected)
      .Property("PackageIsAvailbe", [](T& c) { return c.PackageIsAvailbe(); })
      .Method("UpdateThread", &T::UpdateThread)
      .Method("BroadcastPackage", &T::BroadcastPackage)
      .Method("AddProcess", qz::lua::overloads(
                                [](T& c, uint32_t m, PrecessPackage p) { c.AddProcess(m, ForScript(c, std::move(p))); },
                                [](T& c, uint32_t m, uint32_t a, PrecessPackage p) {
                                  c.AddProcess(m, a, ForScript(c, std::move(p)));
                                }))
      .Method("RemoveProcess", qz::lua::overloads([](T& c, uint32_t m) { c.RemoveProcess(m); },
                                                  [](T& c, uint32_t m, uint32_t a) { c.RemoveProcess(m, a); }))
      .Method("AddDefaultProcess", [](T& c, PrecessPackage p) { c.AddDefaultProcess(ForScript(c, std::move(p))); })
      .Method("RemoveDefaultProcess",
              [](T& c, PrecessPackage p) { c.RemoveDefaultProcess(ForScript(c, std::move(p))); })
      .Method("RegisterHeatBeat", &T::RegisterHeatBeat)
      .Method("SendData",
              qz::lua::overloads(
                  [](T& c, Common::IProtocolPtr package) { c.SendData(package); },
                  [](T& c, uint32_t m, uint32_t a) { c.SendData(m, a); },
                  // Declared before the handler form: a nil body is a missing byte body (header only).
                  [](T& c, uint32_t m, uint32_t a, ByteArray b) { c.SendData(m, a, std::move(b)); },
                  [](T& c, uint32_t m, uint32_t a, PrecessPackage p) { c.SendData(m, a, ForScript(c, std::move(p))); },
                  [](T& c, uint32_t m, uint32_t a, H o) { c.SendData(m, a, Record(o)); },
                  [](T& c, uint32_t m, uint32_t a, H o, PrecessPackage p) {
                    c.SendData(m, a, Record(o), ForScript(c, std::move(p)));
                  },
                  [](T& c, uint32_t m, uint32_t a, uint32_t h, H o) { c.SendData(m, a, h, Record(o)); },
                  [](T& c, uint32_t m, uint32_t a, uint32_t h, uint32_t rs) { c.SendData(m, a, h, rs); },
                  [](T& c, uint32_t m, uint32_t a, uint32_t h, H o, PrecessPackage p) {
                    c.SendData(m, a, h, Record(o), ForScript(c, std::move(p)));
                  },
                  [](T& c, uint32_t m, uint32_t a, uint32_t h, uint32_t rs, H o) { c.SendData(m, a, h, rs, Record(o)); },
                  [](T& c, uint32_t m, uint32_t a, uint32_t h, uint32_t rs, ByteArray b) {
                    c.SendData(m, a, h, rs, std::move(b));
                  },
                  // Script records, after the byte forms so that nil stays a missing byte body.
                  [](T& c, uint32_t m, uint32_t a, const Table& o) { c.SendData(m, a, Record(o)); },
                  [](T& c, uint32_t m, uint32_t a, const Table& o, PrecessPackage p) {
                    c.SendData(m, a, Record(o), ForScript(c, std::move(p)));
                  },
                  [](T& c, uint32_t m, uint32_t a, uint32_t h, const Table& o) { c.SendData(m, a, h, Record(o)); },
                  [](T& c, uint32_t m, uint32_t a, uint32_t h, const Table& o, PrecessPackage p) {
                    c.SendData(m, a, h, Record(o), ForScript(c, std::move(p)));
                  },
                  [](T& c, uint32_t m, uint32_t a, uint32_t h, uint32_t rs, const Table& o) {
                    c.SendData(m, a, h, rs, Record(o));
                  }));
}
