// ReportLog: one log report as the HTTP log reporter sends it. Members in JSON order.
#pragma once

#include <string>

struct ReportLog {
  std::string level;  // "Error", "Assert", "Warning", "Log" or "Exception"
  std::string trace;
  std::string msg;
  std::string model;

  // The compact JSON text {"level":..,"trace":..,"msg":..,"model":..}. Invalid UTF-8 in a member
  // is written as U+FFFD, so any log text can be reported.
  std::string ToJson() const;
};

// The report's name of a log kind of the engine: "Error", "Assert", "Warning", "Log", "Exception".
namespace qz::engine {
enum class LogType;
}
const char* ReportLevelName(qz::engine::LogType type);
