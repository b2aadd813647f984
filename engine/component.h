// Component: behaviour attached to a SceneObject, driven by the engine on the main thread.
//
// Lifecycle (each callback at most as described; an exception escaping any of them is caught by
// the engine, logged as an exception entry, and the frame goes on):
//   Awake        once, when the component is added to an active object (at once, inside
//                AddComponent) or when its inactive object is first activated
//   OnEnable     after Awake, and whenever the component becomes enabled on an active object
//   Start        once, before its first Update, in the frame phase "pending starts"
//   FixedUpdate  per fixed step, Update and LateUpdate per frame, while enabled and active
//   OnDisable    when it becomes disabled or its object inactive, and before OnDestroy
//   OnDestroy    when destroyed (only when it had woken)
//   OnApplicationPause/Focus/Quit  application notices, sent to every woken component
// A component (or one whose object) pending destruction gets no more per-frame callbacks.
//
// Invoke by method name: a component names its methods with DefineMethod; Invoke* schedule them in
// scaled engine time. A repeating invocation runs once per elapsed period, in time order with the
// other invocations, at most 64 times per frame (periods beyond that are skipped). Invocations run
// in the frame phase after Update and stop when the component is destroyed.
//
// Every member is main-thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/coroutine.h"
#include "engine/handle.h"
#include "engine/object.h"

namespace qz::engine {

class SceneObject;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // The scene object it is attached to (null once destroyed).
  ObjectHandle gameObject() const;
  std::string name() const override;
  // The registered class name (component_registry.h), else the demangled C++ type name.
  const std::string& className() const { return class_name_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its scene object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Destroy was asked for it (it waits for the end of the frame) or it is being destroyed.
  bool pendingDestroy() const { return pending_destroy_ || destroying_; }

  template <class T>
  Handle<T> GetComponent() const;

  // A weak handle to this component.
  Handle<Component> handle() const { return Handle<Component>::From(const_cast<Component*>(this)); }

  // --- named methods and messages ---
  void DefineMethod(std::string name, std::function<void()> method);
  void DefineMessage(std::string name, std::function<void(const std::string&)> method);
  bool HasMethod(std::string_view name) const;
  bool HasMessage(std::string_view name) const;
  // Runs a defined method now; false when none has that name. Exceptions reach the caller.
  bool CallMethod(std::string_view name);
  bool CallMessage(std::string_view name, const std::string& text);

  // --- invoke by name ---
  // Runs method `name` once after `delay` seconds of scaled time.
  void Invoke(std::string name, float delay);
  // Runs method `name` after `delay` seconds and then every `rate` seconds; a rate of 0 or less
  // runs it once.
  void InvokeRepeating(std::string name, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view name) const;

  // --- coroutines ---
  Coroutine StartCoroutine(std::shared_ptr<Routine> routine);
  Coroutine StartCoroutine(std::function<Yield()> step) { return StartCoroutine(MakeRoutine(std::move(step))); }
  void StopCoroutine(const Coroutine& coroutine);
  // Stops the coroutines of this component that run `routine` (the object given to
  // StartCoroutine).
  void StopCoroutine(const Routine* routine);
  void StopAllCoroutines();

 private:
  friend class Engine;
  friend class SceneObject;
  friend struct EngineState;

  SceneObject* owner_ = nullptr;
  std::string class_name_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enable_sent_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool pending_destroy_ = false;
  bool destroying_ = false;
  std::map<std::string, std::function<void()>, std::less<>> methods_;
  std::map<std::string, std::function<void(const std::string&)>, std::less<>> messages_;
  std::vector<std::shared_ptr<detail::CoroutineState>> coroutines_;
};

}  // namespace qz::engine

#include "engine/scene_object.h"
