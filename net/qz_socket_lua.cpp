#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "net/net_packet_lua.h"
#include "net/net_socket_lua.h"
#include "net/qz_socket.h"
#include "script_host/lua_env_manager.h"

void net_lua_detail::RegisterQZSocketLua(qz::lua::Registry& r) {
  using Sockets::AddressFamily;
  using Sockets::IPEndPoint;
  using Sockets::ISocketBase;
  using Sockets::QZSocket;
  using Sockets::QZSocketType;
  for (const char* ns : {"Sockets", "LuaUsage"}) {
    r.Namespace(ns).Enum<QZSocketType>("QZSocketType", {{"None", 0}, {"Center", 1}, {"Plat", 2}, {"Room", 3},
                                                         {"PCRoom", 4}, {"Unknow", 5}});
  }
  r.Namespace("Sockets").Enum<AddressFamily>("AddressFamily", {{"InterNetwork", 2}, {"InterNetworkV6", 23}});

  r.Namespace("Sockets")
      .Class<IPEndPoint>("IPEndPoint")
      .StaticMethod("Parse", [](const std::string& address, int port) {
        return std::make_shared<IPEndPoint>(IPEndPoint::Parse(address, port));
      })
      .Property("Address", [](const IPEndPoint& e) { return e.AddressText(); })
      .Property("Port", [](const IPEndPoint& e) { return static_cast<int>(e.port); })
      .Property("AddressFamily", [](const IPEndPoint& e) { return e.family; });

  // Script callbacks reach the main thread through the script host's queue.
  auto posted = [](std::function<void()> f) -> Tools::CallBack {
    if (!f) return {};
    return [f = std::move(f)] { LuaUsage::LuaEnvManager::RunInMainIfAlive(f); };
  };
  r.Namespace("Sockets")
      .Class<ISocketBase>("ISocketBase")
      .Property("IsConnected", [](const ISocketBase& s) { return s.IsConnected(); })
      .Method("SetSocketName", [](ISocketBase& s, QZSocketType n) { s.SetSocketName(n); })
      .Method("Connect", [](ISocketBase& s, const std::string& host, int port) { s.Connect(host, port); })
      .Method("ConnectWithIp", [](ISocketBase& s, const std::string& ip, int port) { s.ConnectWithIp(ip, port); })
      .Method("Closed", [](ISocketBase& s) { s.Closed(); })
      .Method("RegisterConnectTimeoutEvent",
              [posted](ISocketBase& s, std::function<void()> f) { s.RegisterConnectTimeoutEvent(posted(std::move(f))); })
      .Method("RegisterConnectEvent",
              [](ISocketBase& s, std::function<void(bool)> f) {
                Tools::CallBackArg<bool> cb;
                if (f) cb = [f = std::move(f)](bool state) { LuaUsage::LuaEnvManager::RunInMainIfAlive([f, state] { f(state); }); };
                s.RegisterConnectEvent(std::move(cb));
              })
      .Method("RegisterByteBuff", [](ISocketBase& s, std::shared_ptr<Sockets::IByteBuff> b) { s.RegisterByteBuff(std::move(b)); })
      .Method("RegisterReceiveUpdate",
              [posted](ISocketBase& s, std::function<void()> f) { s.RegisterReceiveUpdate(posted(std::move(f))); })
      .Method("SendData", [](ISocketBase& s, Common::ByteArray data) { s.SendData(data); })
      .Method("DestroySelf", [](ISocketBase& s) { s.DestroySelf(); });

  r.Namespace("Sockets")
      .Class<QZSocket, ISocketBase>("QZSocket")
      .Constructor<bool, int>()
      .Method("ResetAliveCheck", &QZSocket::ResetAliveCheck)
      .Method("SetClientSocket",
              [](QZSocket& s, const std::string& oldIp, const std::string& ports, AddressFamily& family) {
                return s.SetClientSocket(oldIp, ports, family);
              })
      // Both forms on the class itself: a member of the derived class hides the base's of that name.
      .Method("Connect", qz::lua::overloads(
                             [](QZSocket& s, const std::string& host, int port) { s.Connect(host, port); },
                             [](QZSocket& s, std::shared_ptr<IPEndPoint> ep, AddressFamily family) {
                               if (!ep) throw std::invalid_argument("Connect: no endpoint");
                               s.Connect(*ep, family);
                             }));
}
