#include "script_host/lua_behaviour_proxy.h"

#include "engine/engine.h"

namespace LuaUsage {

namespace {

// The operation may reset or replace the group's table while it runs: the call has the table on
// the Lua stack by then and reads nothing of `slot` afterwards, so no copy is needed. The
// operation is looked up by name at every call (a literal: no hashing), so a script that replaces
// or removes it between moments is seen at once.
template <class... A>
[[gnu::always_inline]] inline void CallIfSet(const qz::lua::LuaTable& slot, const char* operation, A... args) {
  if (!slot.IsNil()) slot.CallMethod(operation, args...);
}

}  // namespace

void LuaBehaviourProxy::SetProxyLite(const qz::lua::LuaTable& tab) {
  if (!tab.IsNil()) _ProxyLite = tab;
}

void LuaBehaviourProxy::SetProxyLife(const qz::lua::LuaTable& tab) {
  if (!tab.IsNil()) _ProxyLife = tab;
}

void LuaBehaviourProxy::SetProxyFocus(const qz::lua::LuaTable& tab) {
  if (!tab.IsNil()) _ProxyFocus = tab;
}

void LuaBehaviourProxy::SetProxyUpdate(const qz::lua::LuaTable& tab, bool bUpdate, bool bLateUpdate,
                                       bool bFixUpdate) {
  if (tab.IsNil()) return;
  _bUpdate = bUpdate;
  _bLateUpdate = bLateUpdate;
  _bFixUpdate = bFixUpdate;
  _ProxyUpdate = tab;
}

void LuaBehaviourProxy::SetProxyApp(const qz::lua::LuaTable& tab) {
  if (tab.IsNil()) return;
  _ProxyApp = tab;
  quit_ids_.push_back(qz::engine::Engine::Get().AddQuitting([tab] { tab.CallMethod("OnAppQuit"); }));
}

void LuaBehaviourProxy::ResetApp() {
  _ProxyApp = {};
  if (quit_ids_.empty()) return;
  qz::engine::Engine::Get().RemoveQuitting(quit_ids_.back());
  quit_ids_.pop_back();
}

void LuaBehaviourProxy::Awake() { CallIfSet(_ProxyLite, "OnWake"); }
void LuaBehaviourProxy::Start() { CallIfSet(_ProxyLite, "OnStart"); }

void LuaBehaviourProxy::Update() {
  if (_bUpdate) CallIfSet(_ProxyUpdate, "OnFrame");
}

void LuaBehaviourProxy::FixedUpdate() {
  if (_bFixUpdate) CallIfSet(_ProxyUpdate, "OnFixedStep");
}

void LuaBehaviourProxy::LateUpdate() {
  if (_bLateUpdate) CallIfSet(_ProxyUpdate, "OnLateFrame");
}

void LuaBehaviourProxy::OnEnable() { CallIfSet(_ProxyLife, "OnEnabled"); }
void LuaBehaviourProxy::OnDisable() { CallIfSet(_ProxyLife, "OnDisabled"); }
void LuaBehaviourProxy::OnDestroy() { CallIfSet(_ProxyLife, "OnDestroyed"); }
void LuaBehaviourProxy::OnApplicationFocus(bool focus) { CallIfSet(_ProxyFocus, "OnAppFocus", focus); }
void LuaBehaviourProxy::OnApplicationPause(bool pause) { CallIfSet(_ProxyFocus, "OnAppPause", pause); }

}  // namespace LuaUsage
