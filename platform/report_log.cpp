/*
 * Builds the JSON text of one log report and gives the engine's log kinds their names in it.
 */
#include "platform/report_log.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"

std::string ReportLog::ToJson() const {
  nlohmann::ordered_json j;
  j["level"] = level;
  j["trace"] = trace;
  j["msg"] = msg;
  j["model"] = model;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const char* ReportLevelName(qz::engine::LogType type) {
  using qz::engine::LogType;
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  // Reached only by a value that no case names, such as a number cast to the enum.
  return "Log";
}
