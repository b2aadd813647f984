// The header values of a packet, read-only.
#pragma once

#include <cstdint>

namespace Common {

class INetHead {
 public:
  virtual ~INetHead() = default;
  virtual uint32_t MainID() const = 0;
  virtual uint32_t AssID() const = 0;
  virtual uint32_t HandleCode() const = 0;
  virtual uint32_t Reserve() const = 0;
  // Length of the packet's bytes; an error (std::logic_error) when the packet has none.
  virtual int32_t MessageSize() const = 0;
  // Native size of the header record: 20.
  virtual int32_t HeadSize() const = 0;
};

}  // namespace Common
