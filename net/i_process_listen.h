// The handler tables of a connection.
#pragma once

#include <cstdint>

#include "foundation/i_destroy.h"
#include "net/i_protocol.h"
#include "net/precess_package.h"

namespace Sockets {

// Handlers are filed under a MainID, under a MainID with an AssID, or as defaults.
class IProcessListen : public Common::IDestroy {
 public:
  virtual void AddProcess(uint32_t MainID, Common::PrecessPackage p) = 0;
  virtual void AddProcess(uint32_t MainID, uint32_t AssID, Common::PrecessPackage p) = 0;
  virtual void AddDefaultProcessEvent(Common::PrecessPackage e) = 0;
  virtual void RemoveProcess(uint32_t MainID) = 0;
  virtual void RemoveProcess(uint32_t MainID, uint32_t AssID) = 0;
  // Takes the handler itself, unlike RemoveProcess, which needs just the ids; a caller must keep
  // its default handler to remove it.
  virtual void RemoveDefaultProcessEvent(const Common::PrecessPackage& e) = 0;
  virtual void broadcast(const Common::IProtocolPtr& package) = 0;
};

}  // namespace Sockets
