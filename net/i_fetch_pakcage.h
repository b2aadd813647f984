// The framer of a connection: cuts whole packets out of the front of a stream buffer.
#pragma once

#include <memory>

#include "foundation/i_destroy.h"
#include "net/i_byte_buff.h"
#include "net/i_package_cache.h"

namespace Sockets {

class IFetchPakcage : public Common::IDestroy {
 public:
  // Stores (replaces) the stream buffer to cut from.
  virtual void RegisterByteBuff(std::shared_ptr<IByteBuff> buff) = 0;
  // Stores (replaces) the cache that receives cut packets.
  virtual void RegisterPackageCache(std::shared_ptr<IPackageCache> cache) = 0;
  // Cuts at most one packet.
  virtual void TryFetchPackage() = 0;
};

}  // namespace Sockets
