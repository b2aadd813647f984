#include "platform/crash_report_behaviour.h"

#include "platform/platform_transfer.h"

using qz::engine::Log;
using qz::engine::LogType;

CrashReportBehaviour::~CrashReportBehaviour() {
  // A component destroyed without its disable notice must not leave a hook behind.
  while (!listeners_.empty()) UnRegLog();
}

void CrashReportBehaviour::RegLog() { listeners_.push_back(Log::AddMainThreadListener(&CrashReportBehaviour::LogMessage)); }

void CrashReportBehaviour::UnRegLog() {
  if (listeners_.empty()) return;
  Log::RemoveMainThreadListener(listeners_.back());
  listeners_.pop_back();
}

void CrashReportBehaviour::LogMessage(const std::string& condition, const std::string& stackTrace, LogType type) {
  if (LuaUsage::PlatformTransfer::IsPosting()) return;
  if (type == LogType::Exception) {
    LuaUsage::PlatformTransfer::PostException("Exception", condition, stackTrace);
  } else if (type == LogType::Error) {
    LuaUsage::PlatformTransfer::PostException("Error", condition, stackTrace);
  }
}
