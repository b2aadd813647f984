// UITimeText: a countdown (or, with systemTime, the time of day) in a text label, once per second
// of real time (Time.realtimeSinceStartup, which the time scale does not touch).
//
// A countdown's text is m_strFormat as a composite format: with "{3}" in it, {0} hours within the
// day, {1} minutes, {2} seconds, {3} days; otherwise {0} is the total hours. Each number shows at
// least two digits (100 hours show as 100). The clock's text is the local date and time written
// with m_strFormat as a date-time format ("HH:mm:ss"). A bad format is a Tools::FormatException,
// raised where the text is made (StartTime or the frame that counts).
//
// Each second is measured from the frame that counted it: the excess of that frame over the full
// second is not carried over, so a countdown runs slightly longer than its seconds. One second
// after 00:00:00 the callback runs and the text stays. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/text.h"

class UITimeText : public qz::engine::Component {
 public:
  using EVENT_VOID = std::function<void()>;

  qz::engine::Handle<qz::engine::Text> lblTime;  // its own text label when unset at StartTime
  std::string m_strFormat;
  EVENT_VOID callbackFun;  // called when a countdown has run out
  int m_Time = 0;          // seconds left
  bool systemTime = false;
  std::int64_t timeSpan = 0;  // seconds of the span last shown
  bool isStartCount = false;
  float time1 = 0.0f;  // real time of the last frame while counting
  float time2 = 0.0f;  // real time of the last counted second

  // value <= 0: calls `callback` at once (a running count goes on). Otherwise shows `value`
  // seconds at once and counts down from them; without any text label nothing starts.
  void StartTime(int value, EVENT_VOID callback);
  void StopTimer() { isStartCount = false; }

  void Update() override;

  // The countdown text of `seconds` in `format` (the rule above).
  static std::string CountdownText(const std::string& format, std::int64_t seconds);

 private:
  void UpdateText();
};
