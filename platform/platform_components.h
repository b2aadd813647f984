// The platform library's components by class name: "CrashReportBehaviour". Registered once at
// start by the host (RegisterEverything); idempotent.
#pragma once

void RegisterPlatformComponents();
