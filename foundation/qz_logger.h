// QZLogger: the library's static logging entry points. Every call, on any thread and with any
// argument, returns at once, throws nothing and writes nothing anywhere: callers build their texts
// before the call, and the system's visible diagnostics go to the engine log directly.
#pragma once

#include <exception>
#include <memory>
#include <string_view>

#include "engine/log.h"

class QZLogger {
 public:
  // The one logger, made on first read. Nothing depends on which object a racing first read gets.
  static std::shared_ptr<QZLogger> Instance();

  static void TraceInfo(std::string_view content, std::string_view loggerTypeL1 = {},
                        std::string_view loggerTypeL2 = {}) noexcept {}
  static void Log(std::string_view content, std::string_view loggerTypeL1 = {},
                  std::string_view loggerTypeL2 = {}) noexcept {}
  static void DebugStackTraceInfo(std::string_view content, std::string_view loggerTypeL1 = {},
                                  std::string_view loggerTypeL2 = {}) noexcept {}
  static void WarningInfo(std::string_view content, std::string_view loggerTypeL1 = {},
                          std::string_view loggerTypeL2 = {}) noexcept {}
  static void ErrorInfo(std::string_view content, std::string_view loggerTypeL1 = {},
                        std::string_view loggerTypeL2 = {}) noexcept {}
  static void DebugInfoCPlusPlus(std::string_view content, std::string_view loggerTypeL1 = {},
                                 std::string_view loggerTypeL2 = {}) noexcept {}
  static void ErrorInfoCPlusPlus(std::string_view content, std::string_view loggerTypeL1 = {},
                                 std::string_view loggerTypeL2 = {}) noexcept {}
  // `t` is the name of the type the message is about.
  static void LogError(std::string_view msg, std::string_view t) noexcept {}
  static void LogException(const std::exception& e) noexcept {}
  static void LogStr(std::string_view info, qz::engine::LogType type) noexcept {}
  // Stored and never read.
  static void EnableLog(bool b) noexcept { m_bEnable = b; }
  static void Quit() noexcept {}

  static void LogFile(std::string_view info) noexcept {}
  static void Run() noexcept {}
  static void PrintAll() noexcept {}
  static std::string_view GetFuncStackString() noexcept { return {}; }
  static void OutPutLog(std::string_view msg, std::string_view loggerTypeL1, std::string_view loggerTypeL2,
                        bool printfFunc, qz::engine::LogType type) noexcept {}

  void Init() noexcept {}
  void HandleLog(std::string_view condition, std::string_view stackTrace, qz::engine::LogType type) noexcept {}

  static inline bool m_bEnable = false;
};
