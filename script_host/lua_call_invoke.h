// LuaUsage.LuaCallInvoke: calls a script function after a delay or repeatedly, through the engine's
// invocation by name of its own method "InvokeReatingFuc", which calls the function stored last.
// Every LuaInvokeRepeating adds one more repeating invocation (the earlier ones keep running);
// a nil function clears the stored one without cancelling anything. Main thread only.
#pragma once

#include <functional>

#include "engine/component.h"

namespace LuaUsage {

class LuaCallInvoke : public qz::engine::Component {
 public:
  static constexpr const char* kMethodName = "InvokeReatingFuc";

  LuaCallInvoke();

  // Stores fuc; when it is set, InvokeReatingFuc runs after `time` s and then every `repeat` s.
  void LuaInvokeRepeating(float time, float repeat, std::function<void()> fuc);
  // Stores fuc; when it is set, InvokeReatingFuc runs once after `time` s.
  void LuaInvoke(float time, std::function<void()> fuc);
  // Cancels every pending InvokeReatingFuc of this component.
  void LuaCancelInvoke();
  bool LuaIsInvoking() const;
  // Calls the stored function when there is one.
  void InvokeReatingFuc();
  // Destroys the whole scene object (at the end of the frame).
  void LuaDestroySelf();

  std::function<void()> callBack;
};

}  // namespace LuaUsage
