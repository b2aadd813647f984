// The platform library's components by class name: "CrashReportBehaviour", "NotificationSender",
// "WebLog", "LuaUsage.PlatformTransfer", "SdkManager", "LuaUsage.ScreenLog", "LuaUsage.ShowFPS".
// Registered once at start by the host (RegisterEverything); idempotent.
#pragma once

void RegisterPlatformComponents();
