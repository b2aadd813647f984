// LuaUsage.SyncThreadInvoke: the main-thread action queue behind LuaEnvManager.RunInMain. Any
// thread pushes; the main thread runs exactly one action per frame, first pushed first. An action
// that throws is written to the engine's exception log and dropped.
#pragma once

#include <functional>
#include <memory>

#include "engine/component.h"
#include "script_host/action_queue.h"

namespace LuaUsage {

class SyncThreadInvoke : public qz::engine::Component {
 public:
  SyncThreadInvoke() : queue_(std::make_shared<ActionQueue>()) {}

  // Any thread.
  void PushInvoke(std::function<void()> action) { queue_->Push(std::move(action)); }

  // The queue, for producers that must outlive a lookup of the component.
  const std::shared_ptr<ActionQueue>& Queue() const { return queue_; }

  void Update() override;

 private:
  std::shared_ptr<ActionQueue> queue_;
};

}  // namespace LuaUsage
