/*
 * Maps method names to callbacks and delivers animation events to the components of an object.
 * Each registering call wraps its function so that all kinds share one signature and pick their
 * own argument out of the event; SendAnimationEvent then asks each receiver's table to Dispatch by
 * functionName.
 */
#include "engine/animation_event.h"

#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace qz::engine {

// A name holds one entry whatever its kind: String("Hit", ...) followed by Int("Hit", ...) leaves
// just the Int callback.
AnimationEventMethods& AnimationEventMethods::String(std::string name, std::function<void(const std::string&)> fn) {
  methods_[std::move(name)] = [fn = std::move(fn)](const AnimationEvent& e) { fn(e.stringParameter); };
  return *this;
}

AnimationEventMethods& AnimationEventMethods::Float(std::string name, std::function<void(float)> fn) {
  methods_[std::move(name)] = [fn = std::move(fn)](const AnimationEvent& e) { fn(e.floatParameter); };
  return *this;
}

AnimationEventMethods& AnimationEventMethods::Int(std::string name, std::function<void(int)> fn) {
  methods_[std::move(name)] = [fn = std::move(fn)](const AnimationEvent& e) { fn(e.intParameter); };
  return *this;
}

AnimationEventMethods& AnimationEventMethods::Object(std::string name, std::function<void(ObjectHandle)> fn) {
  methods_[std::move(name)] = [fn = std::move(fn)](const AnimationEvent& e) { fn(e.objectReferenceParameter); };
  return *this;
}

bool AnimationEventMethods::Dispatch(const AnimationEvent& e) const {
  auto it = methods_.find(e.functionName);
  if (it == methods_.end()) return false;
  it->second(e);
  return true;
}

int SendAnimationEvent(SceneObject& target, const AnimationEvent& e) {
  int received = 0;
  // A copy of the list: a method may add or destroy components.
  for (const Handle<Component>& c : target.components()) {
    if (!c) continue;
    // AnimationEventReceiver is no base of Component, so this casts across to a sibling base, and
    // it gives null for a component that is not a receiver.
    auto* receiver = dynamic_cast<AnimationEventReceiver*>(c.Get());
    if (receiver != nullptr && receiver->animationEventMethods().Dispatch(e)) ++received;
  }
  // Reached also when receivers exist but none lists the name.
  if (received == 0) {
    Log::Error("'" + target.name() + "' AnimationEvent '" + e.functionName + "' has no receiver");
  }
  return received;
}

void RegisterAnimationEventRecord() {
  Records::Register<AnimationEvent>()
      .Field("time", &AnimationEvent::time)
      .Field("functionName", &AnimationEvent::functionName)
      .Field("stringParameter", &AnimationEvent::stringParameter)
      .Field("floatParameter", &AnimationEvent::floatParameter)
      .Field("intParameter", &AnimationEvent::intParameter)
      .Field("objectReferenceParameter", &AnimationEvent::objectReferenceParameter);
}

}  // namespace qz::engine
