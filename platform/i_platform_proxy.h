// LuaUsage.IPlatformProxy: a contract scripts may implement with a table (OnMsg, OnSend). Nothing
// in the system calls it.
#pragma once

#include <string>
#include <vector>

#include "android/java_value.h"

namespace LuaUsage {

class IPlatformProxy {
 public:
  virtual ~IPlatformProxy() = default;
  virtual void OnMsg(const std::string& msg) = 0;
  virtual void OnSend(const std::vector<qz::android::JavaValue>& param) = 0;
};

}  // namespace LuaUsage
