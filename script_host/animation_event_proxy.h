// LuaUsage.AnimationEventProxy: forwards the animation events OnAnimationEventString / Int / Float /
// Go of its object to a script table's OnEventString / OnEventInt / OnEventFloat / OnEventObject.
// Without a table an event does nothing. Scripts may call the four methods directly too.
// Destruction forgets the table. Main thread only.
#pragma once

#include <string>

#include "binding/lua_ref.h"
#include "engine/animation_event.h"
#include "engine/component.h"

namespace LuaUsage {

class AnimationEventProxy : public qz::engine::Component, public qz::engine::AnimationEventReceiver {
 public:
  AnimationEventProxy();

  // A nil table changes nothing.
  void SetProxy(const qz::lua::LuaTable& tab);
  void Reset() { _Proxy = {}; }

  void OnAnimationEventString(const std::string& param);
  void OnAnimationEventInt(int param);
  void OnAnimationEventFloat(float param);
  void OnAnimationEventGo(const qz::engine::ObjectHandle& param);

  const qz::lua::LuaTable& proxy() const { return _Proxy; }

  void OnDestroy() override { Reset(); }
  const qz::engine::AnimationEventMethods& animationEventMethods() const override { return methods_; }

 private:
  qz::lua::LuaTable _Proxy;
  qz::engine::AnimationEventMethods methods_;
};

}  // namespace LuaUsage
