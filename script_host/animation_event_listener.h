// LuaUsage.AnimationEventListener: one script function per animation-event kind. The events
// OnStringEvent / OnFloatEvent / OnIntEvent / OnSceneObjectEvent call the bound function of their
// kind with the argument, and do nothing when none is bound. Binding replaces the earlier
// function; an empty one unbinds. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/animation_event.h"
#include "engine/component.h"

namespace LuaUsage {

class AnimationEventListener : public qz::engine::Component, public qz::engine::AnimationEventReceiver {
 public:
  using StringHandler = std::function<void(const std::string&)>;
  using FloatHandler = std::function<void(float)>;
  using IntHandler = std::function<void(int)>;
  using SceneObjectHandler = std::function<void(qz::engine::ObjectHandle)>;

  AnimationEventListener();

  void BindStringEventHandler(StringHandler handler) { onStringEventCall = std::move(handler); }
  void BindFloatEventHandler(FloatHandler handler) { onFloatEventCall = std::move(handler); }
  void BindIntEventHandler(IntHandler handler) { onIntEventCall = std::move(handler); }
  void BindSceneObjectEventHandler(SceneObjectHandler handler) { onSceneObjectEventCall = std::move(handler); }

  void OnStringEvent(const std::string& arg);
  void OnFloatEvent(float arg);
  void OnIntEvent(int arg);
  void OnSceneObjectEvent(const qz::engine::ObjectHandle& arg);

  const qz::engine::AnimationEventMethods& animationEventMethods() const override { return methods_; }

  StringHandler onStringEventCall;
  FloatHandler onFloatEventCall;
  IntHandler onIntEventCall;
  SceneObjectHandler onSceneObjectEventCall;

 private:
  qz::engine::AnimationEventMethods methods_;
};

}  // namespace LuaUsage
