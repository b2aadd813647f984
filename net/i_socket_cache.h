// Where the framer hands each packet it cuts.
#pragma once

#include "foundation/i_destroy.h"
#include "net/i_protocol.h"

namespace Sockets {

class ISocketCache : public Common::IDestroy {
 public:
  virtual void OnPushPackage(Common::IProtocolPtr package) = 0;
};

}  // namespace Sockets
