// A plain event for the event bus tests: counts how often it was destroyed.
#pragma once

#include <memory>
#include <string>

#include "foundation/i_event.h"

namespace EventHandleModel::testing {

enum class GameEvent { Login = 1, Logout = 2 };
enum class OtherEvent { Login = 1 };

class CountingEvent : public IEvent {
 public:
  explicit CountingEvent(EventKind kind, std::string text = {}) : kind_(kind), text_(std::move(text)) {}
  EventKind EventType() const override { return kind_; }
  std::string ToSring() const override { return text_; }
  void DestroySelf() override { ++destroyed; }
  int destroyed = 0;

 private:
  EventKind kind_;
  std::string text_;
};

inline std::shared_ptr<CountingEvent> MakeEvent(EventKind kind, std::string text = {}) {
  return std::make_shared<CountingEvent>(kind, std::move(text));
}

}  // namespace EventHandleModel::testing
