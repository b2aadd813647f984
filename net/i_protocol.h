// A packet: its header values, the whole packet's bytes and the body's bytes. Every packet
// handler receives one (see precess_package.h).
#pragma once

#include <cstdint>
#include <memory>

#include "net/byte_array.h"
#include "net/i_net_head.h"

namespace Common {

class IProtocol : public INetHead {
 public:
  // Length of the whole packet's array; an error (std::logic_error) when there is none.
  virtual int32_t GetPackageSize() const = 0;
  // The whole packet's array itself (not a copy), or a missing array.
  virtual ByteArray Getpackage() const = 0;
  // The body's array itself, or a missing array.
  virtual ByteArray GetData() const = 0;
  // Length of the body; -1 when there is no body array.
  virtual int32_t GetDataSize() const = 0;
  // Splits received bytes into header and body.
  virtual void ParsePackage(ByteArray indata) = 0;
  // Builds a header-only packet.
  virtual void CreatPackage(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode,
                            uint32_t inbReserve) = 0;
};

using IProtocolPtr = std::shared_ptr<IProtocol>;

}  // namespace Common
