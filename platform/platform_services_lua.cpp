// The platform services binding set.
#include "platform/platform_services_lua.h"

void RegisterPlatformServicesLua(qz::lua::Registry& r) {
  RegisterAdjustAdapterLua(r);
  RegisterNotificationSenderLua(r);
  RegisterWebLogLua(r);
  RegisterShowFpsLua(r);
}
