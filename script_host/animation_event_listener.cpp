/*
 * Passes animation events to script functions. The engine finds an event name in methods_, whose
 * lambda calls the matching member function, which runs the function bound for that kind if there
 * is one.
 */
#include "script_host/animation_event_listener.h"

namespace LuaUsage {

AnimationEventListener::AnimationEventListener() {
  // The lambdas capture this; methods_ is a member, so it goes away together with the listener
  // they point to.
  methods_.String("OnStringEvent", [this](const std::string& a) { OnStringEvent(a); })
      .Float("OnFloatEvent", [this](float a) { OnFloatEvent(a); })
      .Int("OnIntEvent", [this](int a) { OnIntEvent(a); })
      .Object("OnSceneObjectEvent", [this](qz::engine::ObjectHandle a) { OnSceneObjectEvent(a); });
}

// Each call runs a copy: the handler may rebind its own kind while it runs.
void AnimationEventListener::OnStringEvent(const std::string& arg) {
  if (auto fn = onStringEventCall) fn(arg);
}

void AnimationEventListener::OnFloatEvent(float arg) {
  if (auto fn = onFloatEventCall) fn(arg);
}

void AnimationEventListener::OnIntEvent(int arg) {
  if (auto fn = onIntEventCall) fn(arg);
}

void AnimationEventListener::OnSceneObjectEvent(const qz::engine::ObjectHandle& arg) {
  if (auto fn = onSceneObjectEventCall) fn(arg);
}

}  // namespace LuaUsage
