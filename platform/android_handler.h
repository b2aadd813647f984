// AndroidHandler<T>: a proxy implementing an Android-side interface (named by its full Java name)
// whose "OnResultCallBack" takes one T. The Android side may call it on any thread, any number of
// times; the stored handler then runs on the main thread (QZPlat.Loom.DispatchToMainThread, at
// once when the call already comes on the main thread). Without a handler the call does nothing.
//
// The four kinds scripts make: Int32AJHandler (int), Int32ArrayAJHandler (int[]),
// StringAJHandler (String) and StringArrayAJHandler (String[]); a Java null reaches a string or
// array handler as nothing (nil in scripts).
//
// Constructors run on the main thread (they start the thread facade's pump there).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "android/java_proxy.h"
#include "android/java_value.h"

namespace LuaUsage::detail {
// Starts the thread facade on the main thread.
void InitLoomForProxy();
// Hands `call` to the main thread without waiting.
void DispatchProxyCall(std::function<void()> call);
}  // namespace LuaUsage::detail

// Element: the Java value the method takes; T: what the handler gets.
template <class Element, class T>
class AndroidHandler : public qz::android::JavaProxy {
 public:
  using Handler = std::function<void(T)>;

  explicit AndroidHandler(std::string packageInterface) : AndroidHandler(std::move(packageInterface), nullptr) {}
  AndroidHandler(std::string packageInterface, Handler handler)
      : JavaProxy(std::move(packageInterface)), callbackHandler(std::move(handler)) {
    LuaUsage::detail::InitLoomForProxy();
  }

  qz::android::JavaValue Invoke(const std::string& method, const std::vector<qz::android::JavaValue>& args) override {
    using qz::android::JavaException;
    if (method != "OnResultCallBack" || args.size() != 1 || !(args[0].Is<Element>() || Nullable(args[0]))) {
      throw JavaException("java.lang.NoSuchMethodError: " + interfaceName() + "." + method +
                          qz::android::DescribeArguments(args));
    }
    if (callbackHandler) {
      T value = args[0].isNull() ? T{} : T(args[0].As<Element>());
      LuaUsage::detail::DispatchProxyCall([handler = callbackHandler, value = std::move(value)]() { handler(value); });
    }
    return qz::android::JavaValue();
  }

  // Set at construction, then only read (from any thread).
  const Handler callbackHandler;

 private:
  static bool Nullable(const qz::android::JavaValue& v) { return v.isNull() && !std::is_same_v<Element, T>; }
};

class Int32AJHandler : public AndroidHandler<std::int32_t, std::int32_t> {
 public:
  using AndroidHandler::AndroidHandler;
};
class Int32ArrayAJHandler
    : public AndroidHandler<std::vector<std::int32_t>, std::optional<std::vector<std::int32_t>>> {
 public:
  using AndroidHandler::AndroidHandler;
};
class StringAJHandler : public AndroidHandler<std::string, std::optional<std::string>> {
 public:
  using AndroidHandler::AndroidHandler;
};
class StringArrayAJHandler : public AndroidHandler<std::vector<std::string>, std::optional<std::vector<std::string>>> {
 public:
  using AndroidHandler::AndroidHandler;
};
