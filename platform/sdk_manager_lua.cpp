// SdkManager for scripts: the component, its operations and SdkManager.SDK_ID.
#include "binding/registry.h"
#include "engine/engine_lua.h"
#include "platform/platform_bridge_lua.h"
#include "platform/sdk_manager.h"

void RegisterSdkManagerLua(qz::lua::Registry& r) {
  using S = SdkManager;
  using ID = SdkManager::SDK_ID;
  r.Class<S, qz::engine::Component>("SdkManager")
      .Method("SetSdkCallBack", &S::SetSdkCallBack)
      .Method("SendToLua", &S::SendToLua)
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
