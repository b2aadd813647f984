// Script bindings of the attribution and analytics adapter, the notification sender and the HTTP
// log reporter: LuaUsage.AdjustAdapter (and .AdjustMsg), com.adjust.sdk.AdjustAttribution,
// NotificationSender (with GameNotification and PendingNotification), WebLog,
// ReportLog and LogType, LuaUsage.ShowFPS (each also under CS.). Add it once with
// qz::lua::Bindings::Add(&RegisterPlatformServicesLua), after qz::engine::RegisterEngineLua.
#pragma once

namespace qz::lua {
class Registry;
}

void RegisterPlatformServicesLua(qz::lua::Registry& r);

// The pieces, one per class (each in its <class>_lua.cpp).
void RegisterAdjustAdapterLua(qz::lua::Registry& r);
void RegisterNotificationSenderLua(qz::lua::Registry& r);
void RegisterWebLogLua(qz::lua::Registry& r);
void RegisterShowFpsLua(qz::lua::Registry& r);
