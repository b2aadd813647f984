// LuaUsage.PlatformAndroid for scripts: the Java arguments travel as one table (or nil).
#include <optional>
#include <vector>

#include "android/java_value_lua.h"
#include "binding/registry.h"
#include "platform/platform_android.h"
#include "platform/platform_bridge_lua.h"

namespace {
using LuaUsage::PlatformAndroid;
using Args = std::optional<std::vector<qz::android::JavaValue>>;

template <auto M>
auto WithArgs() {
  return [](PlatformAndroid& p, const std::string& name, Args args) { return (p.*M)(name, args.value_or(PlatformAndroid::Args{})); };
}
}  // namespace

void RegisterPlatformAndroidLua(qz::lua::Registry& r) {
  using P = PlatformAndroid;
  r.Namespace("LuaUsage")
      .Class<P, LuaUsage::BasePlatformBridge>("PlatformAndroid")
      .Constructor<>()
      .StaticProperty("MainActivityName", &P::MainActivityName)
      .Property("MainAndroidObject", [](const P& p) { return p.MainAndroidObject(); })
      .Method("Call", WithArgs<&P::Call>())
      .Method("CallStatic", WithArgs<&P::CallStatic>())
      .Method("ReturnCallInt", WithArgs<&P::ReturnCallInt>())
      .Method("ReturnCallStaticInt", WithArgs<&P::ReturnCallStaticInt>())
      .Method("ReturnCallIntArray", WithArgs<&P::ReturnCallIntArray>())
      .Method("ReturnCallStaticIntArray", WithArgs<&P::ReturnCallStaticIntArray>())
      .Method("ReturnCallString", WithArgs<&P::ReturnCallString>())
      .Method("ReturnCallStaticString", WithArgs<&P::ReturnCallStaticString>())
      .Method("ReturnCallStringArray", WithArgs<&P::ReturnCallStringArray>())
      .Method("ReturnCallStaticStringArray", WithArgs<&P::ReturnCallStaticStringArray>())
      .Method("ReturnCallBool", WithArgs<&P::ReturnCallBool>())
      .Method("ReturnCallStaticBool", WithArgs<&P::ReturnCallStaticBool>())
      .Method("ReturnCallBoolArray", WithArgs<&P::ReturnCallBoolArray>())
      .Method("ReturnCallStaticBoolArray", WithArgs<&P::ReturnCallStaticBoolArray>());
}
