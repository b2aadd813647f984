// Common::IDestroy: release what the object holds. Calling DestroySelf twice is harmless.
#pragma once

namespace Common {

class IDestroy {
 public:
  virtual ~IDestroy() = default;
  virtual void DestroySelf() = 0;
};

}  // namespace Common
