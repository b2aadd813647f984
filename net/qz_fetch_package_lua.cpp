/*
 * Exposes the framer to Lua scripts: a script constructs it with a socket type, registers a buffer
 * and a cache, then calls TryFetchPackage for each packet. The broken-stream callback and Fetch
 * are not bound.
 */
#include <memory>

#include "net/net_packet_lua.h"
#include "net/qz_fetch_package.h"

void net_lua_detail::RegisterQZFetchPackageLua(qz::lua::Registry& r) {
  using Sockets::IFetchPakcage;
  using Sockets::QZFetchPackage;
  r.Namespace("Sockets")
      .Class<IFetchPakcage>("IFetchPakcage")
      .Method("RegisterByteBuff", &IFetchPakcage::RegisterByteBuff)
      .Method("RegisterPackageCache", &IFetchPakcage::RegisterPackageCache)
      .Method("TryFetchPackage", &IFetchPakcage::TryFetchPackage)
      .Method("DestroySelf", [](IFetchPakcage& f) { f.DestroySelf(); });
  r.Namespace("Sockets").Class<QZFetchPackage, IFetchPakcage>("QZFetchPackage").Constructor<Sockets::QZSocketType>();
}
