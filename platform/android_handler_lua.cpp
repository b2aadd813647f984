// The four proxy classes for scripts: constructors only.
#include <memory>
#include <string>

#include "android/java_value_lua.h"
#include "binding/registry.h"
#include "platform/android_handler.h"
#include "platform/platform_bridge_lua.h"

namespace {
// Registers one proxy class as a child of JavaProxy, with two constructors: the interface name
// alone, or the name and a handler. Objects are made as shared_ptr, so a script and the Android
// side can hold the same proxy.
template <class H>
void Bind(qz::lua::Registry& r, const char* name) {
  r.Class<H, qz::android::JavaProxy>(name).Constructor(qz::lua::overloads(
      [](std::string packageInterface) { return std::make_shared<H>(std::move(packageInterface)); },
      [](std::string packageInterface, typename H::Handler handler) {
        return std::make_shared<H>(std::move(packageInterface), std::move(handler));
      }));
}
}  // namespace

// No namespace is given, so scripts use the four names as they stand.
void RegisterAndroidHandlerLua(qz::lua::Registry& r) {
  Bind<Int32AJHandler>(r, "Int32AJHandler");
  Bind<Int32ArrayAJHandler>(r, "Int32ArrayAJHandler");
  Bind<StringAJHandler>(r, "StringAJHandler");
  Bind<StringArrayAJHandler>(r, "StringArrayAJHandler");
}
