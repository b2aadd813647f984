// The queue of cut packets of one connection, as its dispatch loop sees it.
#pragma once

#include "net/i_protocol.h"
#include "net/i_socket_cache.h"

namespace Sockets {

class IPackageCache : public ISocketCache {
 public:
  virtual bool Havedata() const = 0;
  // The oldest packet, removed; null when there is nothing to give.
  virtual Common::IProtocolPtr GetPackage() = 0;
  // The oldest packet, not removed; null when there is nothing to give.
  virtual Common::IProtocolPtr PeekPackage() const = 0;
};

}  // namespace Sockets
