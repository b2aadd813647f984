// Script bindings of the Android bridge (all also under CS.):
//   LuaUsage.IPlatformBridge (Init, Destroy, SendMessage(cmd, fn), OnRecvMessage(msg),
//     IsInstallApp, InstallApp, LanuchApp, SetClipboardText), LuaUsage.BasePlatformBridge
//     (SystemShare) with LuaUsage.BasePlatformBridge.PlatformMsg (cmd, value; constructor),
//   LuaUsage.PlatformAndroid (constructor, MainActivityName, MainAndroidObject, Call, CallStatic
//     and the twelve ReturnCall*(fullMethodName, args); args is one table, the Java arguments in
//     order, or nil for none),
//   LuaUsage.IPlatformProxy, and the proxies Int32AJHandler, Int32ArrayAJHandler,
//   StringAJHandler and StringArrayAJHandler (constructors (interface) and (interface, fn)).
//   SdkManager (a component: SetSdkCallBack(fn(id, ok, array)), SendToLua, ShowTips, ClickCopy,
//     CaptureScreen, JumpApp, IsMobile, InstallApk, ShareData, SaveImgToSystemAlbum) and the
//     enum SdkManager.SDK_ID.
// PlatformTransfer's members are bound with the crash line (platform_crash_lua.h).
// Add it after qz::android::RegisterAndroidLua.
#pragma once

namespace qz::lua {
class Registry;
}

void RegisterPlatformBridgeLua(qz::lua::Registry& r);

void RegisterBasePlatformBridgeLua(qz::lua::Registry& r);
void RegisterPlatformAndroidLua(qz::lua::Registry& r);
void RegisterAndroidHandlerLua(qz::lua::Registry& r);
void RegisterSdkManagerLua(qz::lua::Registry& r);
