// The platform library's components by class name: "CrashReportBehaviour", "NotificationSender",
// "WebLog", "LuaUsage.PlatformTransfer", "SdkManager". Registered once at
// start by the host (RegisterEverything); idempotent.
#pragma once

void RegisterPlatformComponents();
