// LuaUsage.EventCenter: pumps one script table every frame. Each update asks the table's
// Avalide(); when it returns true, Tick() follows. A false answer skips only that frame.
//
// (Not the event bus: that is EventHandleModel.EventCenter; scene files and scripts name this one
// "LuaUsage.EventCenter".) Main thread only.
#pragma once

#include <functional>
#include <string>

#include "binding/lua_ref.h"
#include "engine/component.h"

namespace LuaUsage {

class EventCenter : public qz::engine::Component {
 public:
  // Takes the script host (created when needed); when its VM exists, the table at the global
  // dotted path becomes the pumped table (nil when the path leads to no table). Without a VM the
  // table stays as it was.
  void SetLuaDelegate(const std::string& lua_path);
  void Reset();
  // Runs the action at once (nothing for an empty one).
  void DoLuaAction(const std::function<void()>& action);

  // The pumped table (nil when none).
  const qz::lua::LuaTable& proxy() const { return _Proxy; }

  void Update() override;

 private:
  qz::lua::LuaTable _Proxy;
};

}  // namespace LuaUsage
