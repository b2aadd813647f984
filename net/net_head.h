// A plain holder of header values for scripts. Nothing in the network stack reads it; it is not
// an INetHead.
#pragma once

#include <cstdint>

#include "net/net_message_head.h"

namespace Common {

class NetHead {
 public:
  uint32_t mainId = 0;
  uint32_t assId = 0;
  uint32_t handleCode = 0;
  uint32_t reserve = 0;
  uint32_t messageSize = 0;

  uint32_t MainID() const { return mainId; }
  void SetMainID(uint32_t v) { mainId = v; }
  uint32_t AssID() const { return assId; }
  void SetAssID(uint32_t v) { assId = v; }
  uint32_t HandleCode() const { return handleCode; }
  void SetHandleCode(uint32_t v) { handleCode = v; }
  uint32_t Reserve() const { return reserve; }
  void SetReserve(uint32_t v) { reserve = v; }
  uint32_t MessageSize() const { return messageSize; }
  void SetMessageSize(uint32_t v) { messageSize = v; }
  // Always 20, the size of the wire header.
  uint32_t HeadSize() const { return NetMessageHead::kSize; }
};

}  // namespace Common
