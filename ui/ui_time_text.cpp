/*
 * StartTime shows the first text and arms the count; Update then polls the real clock each frame
 * and, once a full second has passed, lowers m_Time and calls UpdateText. UpdateText either writes
 * the label or, when m_Time has dropped below zero, runs the callback.
 */
#include "ui/ui_time_text.h"

#include "engine/scene_object.h"
#include "engine/time.h"
#include "foundation/composite_format.h"
#include "foundation/date_time_format.h"

namespace {

std::string TwoDigits(std::int64_t n) { return n > 9 ? std::to_string(n) : "0" + std::to_string(n); }

float RealTime() { return static_cast<float>(qz::engine::Time::realtimeSinceStartup()); }

}  // namespace

std::string UITimeText::CountdownText(const std::string& format, std::int64_t seconds) {
  const std::int64_t days = seconds / 86400;
  const std::int64_t hours = seconds / 3600 % 24;
  const std::int64_t minutes = seconds / 60 % 60;
  const std::int64_t secs = seconds % 60;
  using Tools::CompositeFormat;
  // The literal "{3}" decides: an item such as "{3:00}" does not match and leaves {0} as total
  // hours.
  if (format.find("{3}") != std::string::npos)
    return CompositeFormat::Format(format, {TwoDigits(hours), TwoDigits(minutes), TwoDigits(secs), TwoDigits(days)});
  return CompositeFormat::Format(format, {TwoDigits(days * 24 + hours), TwoDigits(minutes), TwoDigits(secs)});
}

void UITimeText::StartTime(int value, EVENT_VOID callback) {
  // Stored before the value is checked, so a count still running will end with this new callback.
  callbackFun = std::move(callback);
  if (value <= 0) {
    if (callbackFun) {
      // Calls a copy, because the callback may replace callbackFun, for instance through
      // StartTime, while it runs.
      EVENT_VOID call = callbackFun;
      call();
    }
    return;
  }
  if (!lblTime) lblTime = gameObject()->GetComponent<qz::engine::Text>();
  if (!lblTime) return;
  time2 = RealTime();
  m_Time = value;
  // Comes before isStartCount is set: a bad format throws here and no count starts.
  UpdateText();
  isStartCount = true;
}

void UITimeText::Update() {
  if (!isStartCount) return;
  const float t = RealTime();
  time1 = t;
  if (t - time2 < 1.0f) return;
  if (!systemTime) {
    --m_Time;
    // Cleared before UpdateText runs the callback, so a count started inside the callback stays
    // running.
    if (m_Time < 0) isStartCount = false;
  }
  time2 = t;
  UpdateText();
}

void UITimeText::UpdateText() {
  qz::engine::Text* label = lblTime.Get();
  if (label == nullptr) return;
  if (systemTime) {
    label->SetText(Tools::DateTimeFormat::Format(Tools::DateTime::Now(), m_strFormat));
    return;
  }
  if (m_Time < 0) {
    if (callbackFun) {
      EVENT_VOID call = callbackFun;
      call();
    }
    return;
  }
  timeSpan = m_Time;
  label->SetText(CountdownText(m_strFormat, m_Time));
}
