// LuaUsage.IPlatformBridge, LuaUsage.BasePlatformBridge and its PlatformMsg, LuaUsage.IPlatformProxy.
#include "binding/registry.h"
#include "platform/base_platform_bridge.h"
#include "platform/i_platform_proxy.h"
#include "platform/platform_bridge_lua.h"

void RegisterBasePlatformBridgeLua(qz::lua::Registry& r) {
  using LuaUsage::BasePlatformBridge;
  using LuaUsage::IPlatformBridge;
  r.Namespace("LuaUsage")
      .Class<IPlatformBridge>("IPlatformBridge")
      .Method("Init", &IPlatformBridge::Init)
      .Method("Destroy", &IPlatformBridge::Destroy)
      .Method("SendMessage", &IPlatformBridge::SendMessage)
      .Method("OnRecvMessage", &IPlatformBridge::OnRecvMessage)
      .Method("IsInstallApp", &IPlatformBridge::IsInstallApp)
      .Method("InstallApp", &IPlatformBridge::InstallApp)
      .Method("LanuchApp", &IPlatformBridge::LanuchApp)
      .Method("SetClipboardText", &IPlatformBridge::SetClipboardText);
  r.Namespace("LuaUsage")
      .Class<BasePlatformBridge, IPlatformBridge>("BasePlatformBridge")
      .Method("SystemShare", &BasePlatformBridge::SystemShare);
  r.Namespace("LuaUsage.BasePlatformBridge")
      .Class<BasePlatformBridge::PlatformMsg>("PlatformMsg")
      .Constructor<>()
      .Field("cmd", &BasePlatformBridge::PlatformMsg::cmd)
      .Field("value", &BasePlatformBridge::PlatformMsg::value);
  r.Namespace("LuaUsage").Class<LuaUsage::IPlatformProxy>("IPlatformProxy");
}
