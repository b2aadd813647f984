/*
 * Links the engine's invocation by name to one stored script function. The constructor defines the
 * name, and each run reads the slot afresh, so runs already pending follow a later change.
 */
#include "script_host/lua_call_invoke.h"

#include "engine/engine.h"

namespace LuaUsage {

LuaCallInvoke::LuaCallInvoke() { DefineMethod(kMethodName, [this] { InvokeReatingFuc(); }); }

void LuaCallInvoke::LuaInvokeRepeating(float time, float repeat, std::function<void()> fuc) {
  // Stored before the test, so a nil function empties the slot even though nothing is scheduled.
  callBack = std::move(fuc);
  if (callBack) InvokeRepeating(kMethodName, time, repeat);
}

void LuaCallInvoke::LuaInvoke(float time, std::function<void()> fuc) {
  callBack = std::move(fuc);
  if (callBack) Invoke(kMethodName, time);
}

void LuaCallInvoke::LuaCancelInvoke() { CancelInvoke(kMethodName); }

bool LuaCallInvoke::LuaIsInvoking() const { return IsInvoking(kMethodName); }

void LuaCallInvoke::InvokeReatingFuc() {
  if (auto fn = callBack) fn();  // a copy: the function may store another while it runs
}

void LuaCallInvoke::LuaDestroySelf() {
  if (auto owner = gameObject()) qz::engine::Engine::Get().Destroy(owner);
}

}  // namespace LuaUsage
