// ScreenLog: an on-screen console window listing the engine's log entries as they arrive, each
// with its local time and coloured by its kind, with a "Clear" button and a "Collapse" toggle
// that hides a message equal to the one before it. Placed in scenes only (no script binding).
//
// - While enabled it listens to the engine's main-thread log event: entries written on the main
//   thread arrive at once, entries of other threads during the next frame (engine/log.h), stamped
//   with the time they arrive.
// - The time prefix is the local time as "h:mm:ss.fff " (12-hour clock, no AM/PM mark), read from
//   the engine's real time (Time::realtimeSinceStartup, frame-driven under the tests' manual
//   clock) counted from the wall-clock moment at which the real time was 0 (SetClockOrigin).
// - restrictLogCount keeps the newest maxLogs entries (none when maxLogs is 0 or below).
// - The window ("Console", id 123456, at windowRect: 40 px from the screen's edges when made) is
//   drawn while `visible` is set: the back-quote key (toggleKey) flips it, shaking the device
//   (squared acceleration above shakeAcceleration, with shakeToOpen) sets it. Its lines use _Style
//   (font size 48 once enabled); they never show stack traces. It is dragged by titleBarRect.
//
// Main thread only.
#pragma once

#include <chrono>
#include <deque>
#include <string>

#include "engine/component.h"
#include "engine/gui/gui_handler.h"
#include "engine/gui/gui_types.h"
#include "engine/key_code.h"
#include "engine/log.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace LuaUsage {

class ScreenLog : public qz::engine::Component, public qz::engine::gui::GuiHandler {
 public:
  struct Log {
    std::string message;  // with its time prefix
    std::string stackTrace;
    qz::engine::LogType type = qz::engine::LogType::Log;
  };

  static constexpr int kWindowId = 123456;
  static constexpr const char* windowTitle = "Console";
  static constexpr int margin = 40;

  // Takes the window's size from the screen as it is now.
  ScreenLog();
  ~ScreenLog() override;

  qz::engine::KeyCode toggleKey = qz::engine::KeyCode::BackQuote;
  bool shakeToOpen = true;
  float shakeAcceleration = 3.0f;
  bool restrictLogCount = false;
  int maxLogs = 1000;
  std::deque<Log> logs;  // oldest first
  qz::engine::Vector2 scrollPosition;
  bool visible = false;
  bool collapse = false;
  qz::engine::gui::GuiStyle _Style;
  qz::engine::Rect titleBarRect{0, 0, 10000, 40};
  qz::engine::Rect windowRect;

  // Shared by every console: the colour of each kind, the labels of the button and the toggle.
  static qz::engine::Color logTypeColor(qz::engine::LogType type);
  static const qz::engine::gui::GuiContent& clearLabel();
  static const qz::engine::gui::GuiContent& collapseLabel();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnGUI() override;

  // The main-thread log listener: appends the entry, then trims.
  void HandleLog(const std::string& message, const std::string& stackTrace, qz::engine::LogType type);

  // "h:mm:ss.fff " of `t` in local time.
  static std::string TimePrefix(std::chrono::system_clock::time_point t);
  // The local time now: the clock origin plus the engine's real time.
  static std::chrono::system_clock::time_point Now();
  // The wall-clock moment of real time 0. Default: taken at the first Now(), as the wall clock
  // less the real time then.
  static void SetClockOrigin(std::chrono::system_clock::time_point origin);

 private:
  void DrawWindow();

  qz::engine::ListenerId listener_ = 0;
};

}  // namespace LuaUsage
