// JavaProxy: our object implementing an Android-side interface (named by its full Java name). The
// Android side may call its methods on any of its threads, so Invoke must be thread-safe and must
// not touch scripts or scene objects itself.
#pragma once

#include <string>
#include <vector>

#include "android/java_value.h"

namespace qz::android {

class JavaProxy {
 public:
  explicit JavaProxy(std::string interfaceName) : interface_name_(std::move(interfaceName)) {}
  virtual ~JavaProxy() = default;
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  const std::string& interfaceName() const { return interface_name_; }

  // The Android side calls `method` with `args`. Throws JavaException for a method the proxy does
  // not implement ("java.lang.NoSuchMethodError: ...").
  virtual JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) = 0;

 private:
  std::string interface_name_;
};

}  // namespace qz::android
