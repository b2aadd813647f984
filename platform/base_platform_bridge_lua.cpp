// LuaUsage.IPlatformBridge, LuaUsage.BasePlatformBridge and its PlatformMsg, LuaUsage.IPlatformProxy.
#include <optional>
#include <string>

#include "binding/registry.h"
#include "platform/base_platform_bridge.h"
#include "platform/i_platform_proxy.h"
#include "platform/platform_bridge_lua.h"

// Registers the interface first and then the class derived from it, which adds just the three
// operations that the interface lacks.
void RegisterBasePlatformBridgeLua(qz::lua::Registry& r) {
  using LuaUsage::BasePlatformBridge;
  using LuaUsage::IPlatformBridge;
  // Binding through the interface's virtual methods makes a script call reach the override of the
  // actual bridge. No constructor is registered, so scripts cannot make a bridge through this
  // entry.
  r.Namespace("LuaUsage")
      .Class<IPlatformBridge>("IPlatformBridge")
      .Method("Init", &IPlatformBridge::Init)
      .Method("Destroy", &IPlatformBridge::Destroy)
      .Method("SendMessage", &IPlatformBridge::SendMessage)
      .Method("OnRecvMessage", &IPlatformBridge::OnRecvMessage)
      .Method("IsInstallApp", &IPlatformBridge::IsInstallApp)
      .Method("InstallApp", &IPlatformBridge::InstallApp)
      .Method("LanuchApp", &IPlatformBridge::LanuchApp)
      .Method("SetClipboardText", &IPlatformBridge::SetClipboardText)
      .Method("Login_FB", &IPlatformBridge::Login_FB)
      .Method("Logout_FB", &IPlatformBridge::Logout_FB)
      .Method("GetUserInfo_FB", &IPlatformBridge::GetUserInfo_FB)
      // Addresses travel as text; text that is not an absolute address is an error.
      .Method("Share_FB", [](IPlatformBridge& b, const std::string& contentUrl, const std::string& title,
                             const std::string& content, std::optional<std::string> imgUrl,
                             IPlatformBridge::Action ok, IPlatformBridge::Action fail) {
        // A missing image stays empty. The image address is built before the link, and both before
        // Share_FB is entered, so a bad one raises its error with no share begun.
        std::optional<qz::kits::Uri> img;
        if (imgUrl) img.emplace(*imgUrl);
        b.Share_FB(qz::kits::Uri(contentUrl), title, content, img, std::move(ok), std::move(fail));
      });
  r.Namespace("LuaUsage")
      .Class<BasePlatformBridge, IPlatformBridge>("BasePlatformBridge")
      .Method("SystemShare", &BasePlatformBridge::SystemShare)
      .Method("GetFacebookAppLink", &BasePlatformBridge::GetFacebookAppLink)
      .Method("Share2Facebook", &BasePlatformBridge::Share2Facebook);
  // The class name serves as the namespace, so scripts find the record as
  // LuaUsage.BasePlatformBridge.PlatformMsg, nested as in C++.
  r.Namespace("LuaUsage.BasePlatformBridge")
      .Class<BasePlatformBridge::PlatformMsg>("PlatformMsg")
      .Constructor<>()
      .Field("cmd", &BasePlatformBridge::PlatformMsg::cmd)
      .Field("value", &BasePlatformBridge::PlatformMsg::value);
  // Registered without methods: this entry gives scripts a type to hold, with nothing to call on
  // it.
  r.Namespace("LuaUsage").Class<LuaUsage::IPlatformProxy>("IPlatformProxy");
}
