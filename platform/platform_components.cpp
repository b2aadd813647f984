#include "platform/platform_components.h"

#include "engine/component_registry.h"
#include "platform/crash_report_behaviour.h"
#include "platform/notification_sender.h"
#include "platform/platform_transfer.h"
#include "platform/sdk_manager.h"
#include "platform/web_log.h"

void RegisterPlatformComponents() {
  qz::engine::ComponentRegistry::Register<CrashReportBehaviour>("CrashReportBehaviour");
  // The manager is set in the scene, or found beside the sender when it wakes.
  qz::engine::ComponentRegistry::Register<NotificationSender>("NotificationSender")
      .Field("notificationsManager", &NotificationSender::notificationsManager);
  qz::engine::ComponentRegistry::Register<WebLog>("WebLog");
  qz::engine::ComponentRegistry::Register<LuaUsage::PlatformTransfer>("LuaUsage.PlatformTransfer");
  qz::engine::ComponentRegistry::Register<SdkManager>("SdkManager");
}
