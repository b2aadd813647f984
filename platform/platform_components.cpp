/*
 * Tells the engine's component registry which platform components exist, the class name each goes
 * by and which of their fields can be set from outside. Fields are bound by member pointer, except
 * the console's toggle key, which goes through a setter and getter pair because its JSON value may
 * take three forms.
 */
#include "platform/platform_components.h"

#include "engine/component_registry.h"

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/key_code.h"
#include "platform/crash_report_behaviour.h"
#include "platform/notification_sender.h"
#include "platform/platform_transfer.h"
#include "platform/screen_log.h"
#include "platform/sdk_manager.h"
#include "platform/show_fps.h"
#include "platform/web_log.h"

void RegisterPlatformComponents() {
  qz::engine::ComponentRegistry::Register<CrashReportBehaviour>("CrashReportBehaviour");
  // The manager is set in the scene, or found beside the sender when it wakes.
  qz::engine::ComponentRegistry::Register<NotificationSender>("NotificationSender")
      .Field("notificationsManager", &NotificationSender::notificationsManager);
  qz::engine::ComponentRegistry::Register<WebLog>("WebLog");
  qz::engine::ComponentRegistry::Register<LuaUsage::PlatformTransfer>("LuaUsage.PlatformTransfer");
  qz::engine::ComponentRegistry::Register<SdkManager>("SdkManager");
  // The console's key is a key name as Input takes it ("`"), a KeyCode name ("BackQuote", as
  // scene files name other enums) or its KeyCode number.
  qz::engine::ComponentRegistry::Register<LuaUsage::ScreenLog>("LuaUsage.ScreenLog")
      .Setter(
          "toggleKey",
          [](LuaUsage::ScreenLog& log, const nlohmann::json& v) {
            // Stays empty until one of the accepted forms matches, so a single check at the end
            // covers unknown names, unknown numbers and wrong JSON types alike.
            std::optional<qz::engine::KeyCode> key;
            if (v.is_string()) {
              const std::string name = v.get<std::string>();
              key = qz::engine::KeyFromName(name);
              // The enum name is only a fallback: a key already found by KeyFromName is kept. The
              // test for an empty name stops "" from matching a key whose enumName is empty.
              for (const auto& k : qz::engine::AllKeys()) {
                if (!key && !name.empty() && k.enumName == name) key = k.code;
              }
            }
            // Only integers count as key numbers. A JSON value of 96.0 is a float, so it leaves
            // the key empty and ends in the exception below.
            if (v.is_number_integer()) key = qz::engine::KeyFromNumber(v.get<long long>());
            if (!key) throw std::invalid_argument("must be a key name, a KeyCode name or a KeyCode number");
            // Assigned only after the check, so a rejected value leaves the previous key in place.
            // The getter below gives the key back as a number, a form this setter accepts.
            log.toggleKey = *key;
          },
          [](const LuaUsage::ScreenLog& log) { return nlohmann::json(static_cast<long long>(log.toggleKey)); })
      .Field("shakeToOpen", &LuaUsage::ScreenLog::shakeToOpen)
      .Field("shakeAcceleration", &LuaUsage::ScreenLog::shakeAcceleration)
      .Field("restrictLogCount", &LuaUsage::ScreenLog::restrictLogCount)
      .Field("maxLogs", &LuaUsage::ScreenLog::maxLogs)
      .Field("scrollPosition", &LuaUsage::ScreenLog::scrollPosition)
      .Field("visible", &LuaUsage::ScreenLog::visible)
      .Field("collapse", &LuaUsage::ScreenLog::collapse)
      .Field("titleBarRect", &LuaUsage::ScreenLog::titleBarRect)
      .Field("windowRect", &LuaUsage::ScreenLog::windowRect);
  qz::engine::ComponentRegistry::Register<LuaUsage::ShowFPS>("LuaUsage.ShowFPS")
      .Field("f_UpdateInterval", &LuaUsage::ShowFPS::f_UpdateInterval);
}
