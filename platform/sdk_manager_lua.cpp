// SdkManager for scripts: the component, its operations and SdkManager.SDK_ID.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "binding/delegate.h"
#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "engine/engine_lua.h"
#include "platform/platform_bridge_lua.h"
#include "platform/sdk_manager.h"

void RegisterSdkManagerLua(qz::lua::Registry& r) {
  using S = SdkManager;
  using ID = SdkManager::SDK_ID;
  r.Class<S, qz::engine::Component>("SdkManager")
      .Method("SetSdkCallBack", &S::SetSdkCallBack)
      .Method("FBLogin", &S::FBLogin)
      .Method("Login", &S::Login)
      .Method("InitCallback", &S::InitCallback)
      .Method("OnHideGame", &S::OnHideGame)
      // The result is not read: scripts may pass anything, or nothing.
      .Method("AuthCallback", [](S& s, std::optional<qz::lua::LuaRef>) { s.AuthCallback({}); })
      .Method("FBLogout", &S::FBLogout)
      // Addresses travel as text; text that is not an absolute address is an error.
      .Method("FBShareLink", [](S& s, const std::string& uri, const std::string& title, const std::string& desc,
                                std::optional<std::string> picUri, std::function<void()> ok, std::function<void()> fail) {
        std::optional<qz::kits::Uri> pic;
        if (picUri) pic.emplace(*picUri);
        s.FBShareLink(qz::kits::Uri(uri), title, desc, pic, std::move(ok), std::move(fail));
      })
      .Method("GetFBInfo", &S::GetFBInfo)
      .Method("GetFBFriendInGame", &S::GetFBFriendInGame)
      // A script's report: its array (of any values, or nil) reaches a script's result function
      // as that very table; a result function of C++ gets the elements as texts.
      .Method("SendToLua",
              [](S& s, ID id, bool isplay, std::optional<qz::lua::LuaTable> arg) {
                using ScriptCallBack = qz::lua::Delegate<void(ID, bool, std::vector<std::string>)>;
                if (const auto* fn = s.SdkCallBack().target<ScriptCallBack>()) {
                  fn->function().Call<void>(id, isplay, arg ? qz::lua::LuaRef(*arg) : qz::lua::LuaRef());
                  return;
                }
                s.SendToLua(id, isplay, arg ? arg->As<std::vector<std::string>>() : std::vector<std::string>{});
              })
      .Method("ShowTips", &S::ShowTips)
      .Method("ClickCopy", &S::ClickCopy)
      .Method("CaptureScreen", &S::CaptureScreen)
      .Method("JumpApp", &S::JumpApp)
      .Method("IsMobile", &S::IsMobile)
      .Method("InstallApk", &S::InstallApk)
      .Method("ShareData", &S::ShareData)
      .Method("SaveImgToSystemAlbum", &S::SaveImgToSystemAlbum);
  r.Namespace("SdkManager")
      .Enum<ID>("SDK_ID", {{"FBLOGIN", ID::FBLOGIN},
                           {"FBOUT", ID::FBOUT},
                           {"FBSHARE", ID::FBSHARE},
                           {"FBINFO", ID::FBINFO},
                           {"FBFRIEND", ID::FBFRIEND},
                           {"SHARE", ID::SHARE},
                           {"SAVEPRO", ID::SAVEPRO},
                           {"TIPS", ID::TIPS},
                           {"COPYTXT", ID::COPYTXT},
                           {"CAPTURE", ID::CAPTURE},
                           {"JUMPAPP", ID::JUMPAPP},
                           {"ISMOBILE", ID::ISMOBILE},
                           {"INSTALLAPK", ID::INSTALLAPK}});
}
