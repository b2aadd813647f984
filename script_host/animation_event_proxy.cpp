/*
 * Sends animation events on to a script table. Each event name in methods_ leads to a member
 * function that returns at once without a table and otherwise calls the table's method with the
 * argument.
 */
#include "script_host/animation_event_proxy.h"

#include "engine/engine_lua.h"
#include "engine/scene_object.h"  // a scene object goes to the script as a handle

namespace LuaUsage {

AnimationEventProxy::AnimationEventProxy() {
  methods_.String("OnAnimationEventString", [this](const std::string& p) { OnAnimationEventString(p); })
      .Int("OnAnimationEventInt", [this](int p) { OnAnimationEventInt(p); })
      .Float("OnAnimationEventFloat", [this](float p) { OnAnimationEventFloat(p); })
      .Object("OnAnimationEventGo", [this](qz::engine::ObjectHandle p) { OnAnimationEventGo(p); });
}

void AnimationEventProxy::SetProxy(const qz::lua::LuaTable& tab) {
  if (!tab.IsNil()) _Proxy = tab;
}

void AnimationEventProxy::OnAnimationEventString(const std::string& param) {
  if (_Proxy.IsNil()) return;
  // The local copy keeps the table referenced during the call, as the script method may call Reset
  // or SetProxy on this proxy.
  const qz::lua::LuaTable table = _Proxy;
  table.CallMethod("OnEventString", param);
}

void AnimationEventProxy::OnAnimationEventInt(int param) {
  if (_Proxy.IsNil()) return;
  const qz::lua::LuaTable table = _Proxy;
  table.CallMethod("OnEventInt", param);
}

void AnimationEventProxy::OnAnimationEventFloat(float param) {
  if (_Proxy.IsNil()) return;
  const qz::lua::LuaTable table = _Proxy;
  // CallMethod passes the table as self; a table that lacks OnEventFloat raises an error, unlike
  // having no table at all.
  table.CallMethod("OnEventFloat", param);
}

void AnimationEventProxy::OnAnimationEventGo(const qz::engine::ObjectHandle& param) {
  if (_Proxy.IsNil()) return;
  const qz::lua::LuaTable table = _Proxy;
  table.CallMethod("OnEventObject", param);
}

}  // namespace LuaUsage
