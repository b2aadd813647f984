/*
 * Keeps the engine's log entries in a list and draws them in an on-screen console window. While
 * enabled, a main-thread log listener feeds HandleLog, which stamps and stores each entry; Update
 * decides whether the window shows, and OnGUI draws it through DrawWindow. The time stamps come
 * from a clock that is anchored once to the system time and then follows the engine's time since
 * startup.
 */
#include "platform/screen_log.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "engine/engine.h"
#include "engine/gui/gui.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace LuaUsage {

using qz::engine::Color;
using qz::engine::Engine;
using qz::engine::LogType;
using qz::engine::Rect;
using qz::engine::gui::Gui;
using qz::engine::gui::GuiContent;
using qz::engine::gui::GuiLayout;

namespace {
// Main thread (set by tests and at the first Now()).
std::optional<std::chrono::system_clock::time_point>& ClockOrigin() {
  static std::optional<std::chrono::system_clock::time_point> origin;
  return origin;
}

// The seconds arrive as a floating-point number, which chrono does not convert to the clock's
// integer ticks without an explicit cast.
std::chrono::system_clock::duration RealTime() {
  return std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(qz::engine::Time::realtimeSinceStartup()));
}
}  // namespace

// Insets the window by the margin on every side: a margin of 20 on a 1920 by 1080 screen would
// give 1880 by 1040 at (20, 20). The size is taken once, here.
ScreenLog::ScreenLog() {
  const qz::engine::Screen& s = Engine::Get().screen();
  windowRect = Rect(static_cast<float>(margin), static_cast<float>(margin), static_cast<float>(s.width() - margin * 2),
                    static_cast<float>(s.height() - margin * 2));
}

ScreenLog::~ScreenLog() {
  // Destroyed without its disable notice: no listener may outlive it.
  if (listener_ != 0) qz::engine::Log::RemoveMainThreadListener(listener_);
}

Color ScreenLog::logTypeColor(LogType type) {
  switch (type) {
    case LogType::Error:
    case LogType::Exception:
      return Color::red;
    case LogType::Warning:
      return Color::yellow;
    case LogType::Assert:
    case LogType::Log:
      break;
  }
  return Color::white;
}

const GuiContent& ScreenLog::clearLabel() {
  static const GuiContent label("Clear", "Clear the contents of the console.");
  return label;
}

const GuiContent& ScreenLog::collapseLabel() {
  static const GuiContent label("Collapse", "Hide repeated messages.");
  return label;
}

void ScreenLog::OnEnable() {
  _Style.fontSize = 48;
  // An id of 0 means that no listener is registered, so enabling twice does not store each entry
  // twice.
  if (listener_ == 0) {
    listener_ = qz::engine::Log::AddMainThreadListener(
        [this](const std::string& message, const std::string& stackTrace, LogType type) { HandleLog(message, stackTrace, type); });
  }
  EnableGui("ScreenLog");
}

void ScreenLog::OnDisable() {
  if (listener_ != 0) qz::engine::Log::RemoveMainThreadListener(listener_);
  // Back to 0 so that the destructor does not remove the listener again and a later OnEnable can
  // add a new one.
  listener_ = 0;
  DisableGui();
}

void ScreenLog::Update() {
  const qz::engine::Input& input = Engine::Get().input();
  if (toggleKey != qz::engine::KeyCode::None && input.GetKeyDown(toggleKey)) visible = !visible;
  // A shake only opens the console, while the key toggles it. The threshold is compared with the
  // squared length, which saves a square root.
  if (shakeToOpen && input.acceleration().sqrMagnitude() > shakeAcceleration) visible = true;
}

void ScreenLog::HandleLog(const std::string& message, const std::string& stackTrace, LogType type) {
  // The stamp is the time at which the listener runs. The entry is added before the trim, so with
  // a limit of 2 a third entry pushes out the first.
  logs.push_back({TimePrefix(Now()) + message, stackTrace, type});
  if (!restrictLogCount) return;
  // A limit below 0 keeps nothing, as 0 does (not an endless trim).
  const std::size_t keep = maxLogs > 0 ? static_cast<std::size_t>(maxLogs) : 0;
  while (logs.size() > keep) logs.pop_front();
}

void ScreenLog::OnGUI() {
  if (!visible) return;
  // The returned rectangle is stored so that a window the user has moved stays there on the next
  // draw.
  windowRect = Gui::Window(kWindowId, windowRect, [this](int) { DrawWindow(); }, windowTitle);
}

void ScreenLog::DrawWindow() {
  scrollPosition = GuiLayout::BeginScrollView(scrollPosition);
  for (std::size_t i = 0; i < logs.size(); ++i) {
    if (collapse && i > 0 && logs[i].message == logs[i - 1].message) continue;
    Gui::SetContentColor(logTypeColor(logs[i].type));
    GuiLayout::Label(logs[i].message, _Style);
  }
  GuiLayout::EndScrollView();
  // The content colour is shared GUI state; without this the controls below would take the colour
  // of the last entry drawn.
  Gui::SetContentColor(Color::white);

  GuiLayout::BeginHorizontal();
  // Handled after the loop, so the list is not emptied while it is being walked.
  if (GuiLayout::Button(clearLabel())) logs.clear();
  collapse = GuiLayout::Toggle(collapse, collapseLabel(), {GuiLayout::ExpandWidth(false)});
  GuiLayout::EndHorizontal();

  Gui::DragWindow(titleBarRect);
}

std::string ScreenLog::TimePrefix(std::chrono::system_clock::time_point t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  // The remainder of a negative count is negative in C++; adding 1000 and reducing again keeps the
  // result in 0 to 999, so -1 gives 999.
  const int millis = static_cast<int>(((sinceEpoch % 1000) + 1000) % 1000);
  // Hours 0 and 12 both show as 12, and 15 shows as 3, so 15:04:05.007 becomes "3:04:05.007 " with
  // no morning or afternoon mark.
  const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d.%03d ", hour12, local.tm_min, local.tm_sec, millis);
  return text;
}

std::chrono::system_clock::time_point ScreenLog::Now() {
  auto& origin = ClockOrigin();
  // If the first call comes at 12:00:10 with 10 seconds since startup, the origin is 12:00:00.
  // Five engine seconds later Now gives 12:00:15, even if the system clock was changed meanwhile.
  if (!origin) origin = std::chrono::system_clock::now() - RealTime();
  return *origin + RealTime();
}

void ScreenLog::SetClockOrigin(std::chrono::system_clock::time_point origin) { ClockOrigin() = origin; }

}  // namespace LuaUsage
