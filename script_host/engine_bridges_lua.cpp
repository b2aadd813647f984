// LuaUsage.EventCenter, LuaBehaviourProxy, AnimationEventProxy, AnimationEventListener,
// LuaCallInvoke and LuaCallBack for the scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "engine/scene_object.h"
#include "binding/registry.h"
#include "script_host/animation_event_listener.h"
#include "script_host/animation_event_proxy.h"
#include "script_host/event_center.h"
#include "script_host/lua_behaviour_proxy.h"
#include "script_host/lua_call_back.h"
#include "script_host/lua_call_invoke.h"
#include "script_host/script_bridges_lua.h"

namespace LuaUsage {

// Registers these components without a constructor, so scripts take them from a scene object, as
// with GetComponent, instead of creating them by a call. Lambdas stand in where a script argument
// arrives by value, as a handle or a function, and is then passed or moved on.
void RegisterEngineBridgesLua(qz::lua::Registry& r) {
  using qz::engine::Component;
  using qz::engine::ObjectHandle;
  using qz::lua::LuaTable;
  auto ns = r.Namespace("LuaUsage");

  // The script function arrives as a std::function that the lambda owns while DoLuaAction runs.
  // _Proxy has a getter alone: a script can read it but not assign it.
  ns.Class<EventCenter, Component>("EventCenter")
      .Method("SetLuaDelegate", &EventCenter::SetLuaDelegate)
      .Method("Reset", &EventCenter::Reset)
      .Method("DoLuaAction", [](EventCenter& c, std::function<void()> action) { c.DoLuaAction(action); })
      .Property("_Proxy", [](const EventCenter& c) { return c.proxy(); });

  using P = LuaBehaviourProxy;
  // The groups Lite, Life, Focus, Update and App each have a setter, a reset and a read-only table
  // property. The Enable properties read and write the component's flags directly, so assigning
  // one runs no other code: EnableUpdate = false just clears _bUpdate.
  ns.Class<P, Component>("LuaBehaviourProxy")
      .Method("SetProxyLite", &P::SetProxyLite)
      .Method("SetProxyLife", &P::SetProxyLife)
      .Method("SetProxyFocus", &P::SetProxyFocus)
      .Method("SetProxyUpdate", &P::SetProxyUpdate)
      .Method("SetProxyApp", &P::SetProxyApp)
      .Method("ResetLite", &P::ResetLite)
      .Method("ResetLife", &P::ResetLife)
      .Method("ResetFocus", &P::ResetFocus)
      .Method("ResetUpdate", &P::ResetUpdate)
      .Method("ResetApp", &P::ResetApp)
      .Property("EnableUpdate", [](const P& p) { return p._bUpdate; }, [](P& p, bool v) { p._bUpdate = v; })
      .Property("EnableLateUpdate", [](const P& p) { return p._bLateUpdate; }, [](P& p, bool v) { p._bLateUpdate = v; })
      .Property("EnableFixUpdate", [](const P& p) { return p._bFixUpdate; }, [](P& p, bool v) { p._bFixUpdate = v; })
      .Property("_ProxyLite", [](const P& p) { return p._ProxyLite; })
      .Property("_ProxyLife", [](const P& p) { return p._ProxyLife; })
      .Property("_ProxyUpdate", [](const P& p) { return p._ProxyUpdate; })
      .Property("_ProxyApp", [](const P& p) { return p._ProxyApp; })
      .Property("_ProxyFocus", [](const P& p) { return p._ProxyFocus; });

  // The four event methods are the same ones a clip reaches through the method table, so a direct
  // script call and a clip event take the same path to the script table.
  ns.Class<AnimationEventProxy, Component>("AnimationEventProxy")
      .Method("SetProxy", &AnimationEventProxy::SetProxy)
      .Method("Reset", &AnimationEventProxy::Reset)
      .Method("OnAnimationEventString", &AnimationEventProxy::OnAnimationEventString)
      .Method("OnAnimationEventInt", &AnimationEventProxy::OnAnimationEventInt)
      .Method("OnAnimationEventFloat", &AnimationEventProxy::OnAnimationEventFloat)
      .Method("OnAnimationEventGo", [](AnimationEventProxy& p, ObjectHandle o) { p.OnAnimationEventGo(o); })
      .Property("_Proxy", [](const AnimationEventProxy& p) { return p.proxy(); });

  using L = AnimationEventListener;
  // A handler can be set by a Bind method or by assigning the field; both write the same member,
  // so the last one wins. Passing nil to a Bind method leaves an empty function, and the event
  // then does nothing.
  ns.Class<L, Component>("AnimationEventListener")
      .Method("BindStringEventHandler", [](L& l, L::StringHandler h) { l.BindStringEventHandler(std::move(h)); })
      .Method("BindFloatEventHandler", [](L& l, L::FloatHandler h) { l.BindFloatEventHandler(std::move(h)); })
      .Method("BindIntEventHandler", [](L& l, L::IntHandler h) { l.BindIntEventHandler(std::move(h)); })
      .Method("BindSceneObjectEventHandler",
              [](L& l, L::SceneObjectHandler h) { l.BindSceneObjectEventHandler(std::move(h)); })
      .Method("OnStringEvent", &L::OnStringEvent)
      .Method("OnFloatEvent", &L::OnFloatEvent)
      .Method("OnIntEvent", &L::OnIntEvent)
      .Method("OnSceneObjectEvent", [](L& l, ObjectHandle o) { l.OnSceneObjectEvent(o); })
      .Field("onStringEventCall", &L::onStringEventCall)
      .Field("onFloatEventCall", &L::onFloatEventCall)
      .Field("onIntEventCall", &L::onIntEventCall)
      .Field("onSceneObjectEventCall", &L::onSceneObjectEventCall);

  // The function comes last in both calls: time and function for LuaInvoke; time, repeat and
  // function for LuaInvokeRepeating. Scripts use the quoted names, so renaming a C++ member must
  // leave the strings as they are.
  ns.Class<LuaCallInvoke, Component>("LuaCallInvoke")
      .Method("LuaInvokeRepeating", [](LuaCallInvoke& c, float time, float repeat,
                                       std::function<void()> fuc) { c.LuaInvokeRepeating(time, repeat, std::move(fuc)); })
      .Method("LuaInvoke", [](LuaCallInvoke& c, float time, std::function<void()> fuc) { c.LuaInvoke(time, std::move(fuc)); })
      .Method("LuaCancelInvoke", &LuaCallInvoke::LuaCancelInvoke)
      .Method("LuaIsInvoking", &LuaCallInvoke::LuaIsInvoking)
      .Method("InvokeReatingFuc", &LuaCallInvoke::InvokeReatingFuc)
      .Method("LuaDestroySelf", &LuaCallInvoke::LuaDestroySelf)
      .Field("callBack", &LuaCallInvoke::callBack);

  // Lua names are case-sensitive: this field is callback, while the one on LuaCallInvoke is
  // callBack.
  ns.Class<LuaCallBack, Component>("LuaCallBack").Field("callback", &LuaCallBack::callback);
}

}  // namespace LuaUsage
