/*
 * Exposes the packet cache to Lua as a chain of three classes, each later one naming its base, so
 * the packet methods are bound once on the interfaces and the concrete class adds just a
 * constructor.
 */
#include <memory>

#include "net/net_packet_lua.h"
#include "net/qz_message_cache.h"

void net_lua_detail::RegisterQZMessageCacheLua(qz::lua::Registry& r) {
  using Sockets::IPackageCache;
  using Sockets::ISocketCache;
  using Sockets::QZMessageCache;
  r.Namespace("Sockets")
      .Class<ISocketCache>("ISocketCache")
      .Method("OnPushPackage", &ISocketCache::OnPushPackage)
      .Method("DestroySelf", [](ISocketCache& c) { c.DestroySelf(); });
  r.Namespace("Sockets")
      .Class<IPackageCache, ISocketCache>("IPackageCache")
      .Property("Havedata", &IPackageCache::Havedata)
      .Method("GetPackage", &IPackageCache::GetPackage)
      .Method("PeekPackage", &IPackageCache::PeekPackage);
  r.Namespace("Sockets").Class<QZMessageCache, IPackageCache>("QZMessageCache").Constructor<>();
}
