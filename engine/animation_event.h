// Animation events: a clip names a method of the components on its object and gives it one
// argument, a string, a float, an integer or an object, as the method takes it.
//
// A component that can receive them derives from AnimationEventReceiver (beside Component) and
// lists its methods in an AnimationEventMethods table; SendAnimationEvent calls the method of that
// name on every receiver of the object (disabled ones too, as with messages by name), in component
// order. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/handle.h"

namespace qz::engine {

class SceneObject;

struct AnimationEvent {
  float time = 0.0f;          // seconds into the clip
  std::string functionName;   // the method to call
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;
  ObjectHandle objectReferenceParameter;  // null when the clip names none
};

// Named methods of a receiver, each taking the argument of its kind.
class AnimationEventMethods {
 public:
  AnimationEventMethods& String(std::string name, std::function<void(const std::string&)> fn);
  AnimationEventMethods& Float(std::string name, std::function<void(float)> fn);
  AnimationEventMethods& Int(std::string name, std::function<void(int)> fn);
  AnimationEventMethods& Object(std::string name, std::function<void(ObjectHandle)> fn);
  // Calls the method named by the event with its argument; false when there is none of that name.
  // Exceptions of the method reach the caller.
  bool Dispatch(const AnimationEvent& e) const;

 private:
  std::map<std::string, std::function<void(const AnimationEvent&)>, std::less<>> methods_;
};

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual const AnimationEventMethods& animationEventMethods() const = 0;
};

// Calls the event's method on every receiver of `target` that has it; returns how many did.
// None: an error entry names the object and the function. Exceptions reach the caller.
int SendAnimationEvent(SceneObject& target, const AnimationEvent& e);

// Scene-file record of AnimationEvent (time, functionName, the parameters).
void RegisterAnimationEventRecord();

}  // namespace qz::engine
