#include <memory>

#include "net/net_packet_lua.h"
#include "net/qz_message_id.h"
#include "net/qz_message_observers.h"
#include "net/socket_template.h"

namespace {

// A script handler for tables that a connection broadcasts on its receive thread is posted to the
// main thread; one for a script's own tables is called where broadcast is called.
Common::PrecessPackage ForTables(const Sockets::IProcessListen& o, Common::PrecessPackage p) {
  const auto* t = dynamic_cast<const Sockets::QZMessageObservers*>(&o);
  if (t == nullptr || !t->BroadcastOffMainThread()) return p;
  return LuaUsage::PostedToMainThread(std::move(p));
}

}  // namespace

void net_lua_detail::RegisterQZMessageObserversLua(qz::lua::Registry& r) {
  using Common::IProtocolPtr;
  using Common::PrecessPackage;
  using Sockets::IProcessListen;
  using Sockets::QZMessageObservers;
  using T = IProcessListen;
  r.Namespace("Sockets")
      .Class<IProcessListen>("IProcessListen")
      .Method("AddProcess", qz::lua::overloads(
                                [](T& o, uint32_t mainid, PrecessPackage p) {
                                  o.AddProcess(mainid, ForTables(o, std::move(p)));
                                },
                                [](T& o, uint32_t mainid, uint32_t assid, PrecessPackage p) {
                                  o.AddProcess(mainid, assid, ForTables(o, std::move(p)));
                                }))
      .Method("RemoveProcess", qz::lua::overloads([](T& o, uint32_t mainid) { o.RemoveProcess(mainid); },
                                                  [](T& o, uint32_t mainid, uint32_t assid) {
                                                    o.RemoveProcess(mainid, assid);
                                                  }))
      .Method("AddDefaultProcessEvent",
              [](T& o, PrecessPackage e) { o.AddDefaultProcessEvent(ForTables(o, std::move(e))); })
      .Method("RemoveDefaultProcessEvent",
              [](T& o, PrecessPackage e) { o.RemoveDefaultProcessEvent(ForTables(o, std::move(e))); })
      .Method("broadcast", [](T& o, IProtocolPtr package) { o.broadcast(package); })
      .Method("DestroySelf", [](T& o) { o.DestroySelf(); });
  // The tables also take a QZMessageID for the pair forms. A derived class's method hides the base's
  // of the same name, so the id forms come with the two forms of the interface.
  using O = QZMessageObservers;
  using Sockets::QZMessageID;
  r.Namespace("Sockets")
      .Class<QZMessageObservers, IProcessListen>("QZMessageObservers")
      .Constructor<>()
      .Method("AddProcess",
              qz::lua::overloads(
                  [](O& o, uint32_t mainid, PrecessPackage p) { o.AddProcess(mainid, ForTables(o, std::move(p))); },
                  [](O& o, const QZMessageID& id, PrecessPackage p) { o.AddProcess(id, ForTables(o, std::move(p))); },
                  [](O& o, uint32_t mainid, uint32_t assid, PrecessPackage p) {
                    o.AddProcess(mainid, assid, ForTables(o, std::move(p)));
                  }))
      .Method("RemoveProcess", qz::lua::overloads([](O& o, uint32_t mainid) { o.RemoveProcess(mainid); },
                                                  [](O& o, const QZMessageID& id) { o.RemoveProcess(id); },
                                                  [](O& o, uint32_t mainid, uint32_t assid) {
                                                    o.RemoveProcess(mainid, assid);
                                                  }))
      .Method("Clear", &QZMessageObservers::Clear);
}
