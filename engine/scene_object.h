// SceneObject: a named object of the scene that owns its components.
//
// Created by Engine::CreateObject (or a scene load) and destroyed by Engine::Destroy /
// DestroyImmediate or by a scene load unless marked to survive scenes. Main-thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"

namespace qz::engine {

namespace detail {
std::string DemangledName(const std::type_info& type);
}

class SceneObject final : public Object {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  std::string name() const override { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Deactivating disables every component (OnDisable) and stops their coroutines; activating wakes
  // components that never woke and enables the enabled ones.
  bool activeSelf() const { return active_; }
  void SetActive(bool active);

  // Kept across scene loads (DontDestroyOnLoad).
  bool surviveScene() const { return survive_scene_; }
  void SetSurviveScene(bool survive) { survive_scene_ = survive; }

  // Hidden objects are left out of the engine's object listings (not out of Find).
  bool hidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }

  // Destroy was asked and the object is waiting for the end of the frame (or its delay).
  bool pendingDestroy() const { return pending_destroy_; }

  ObjectHandle handle() const { return ObjectHandle::From(const_cast<SceneObject*>(this)); }

  // Adds a component; on an active object its Awake and OnEnable run before this returns.
  template <class T, class... Args>
  Handle<T> AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), detail::DemangledName(typeid(T)), true);
    return Handle<T>::From(raw);
  }
  // Adds a component registered under `className` (component_registry.h). Throws
  // std::runtime_error for an unknown name.
  Handle<Component> AddComponentByName(const std::string& className);

  // The first live component of type T (or derived from it), null when none.
  template <class T>
  Handle<T> GetComponent() const {
    for (const auto& c : components_) {
      if (T* p = dynamic_cast<T*>(c.get()); p != nullptr && !c->pending_destroy_) return Handle<T>::From(p);
    }
    return {};
  }
  template <class T>
  std::vector<Handle<T>> GetComponents() const {
    std::vector<Handle<T>> out;
    for (const auto& c : components_) {
      if (T* p = dynamic_cast<T*>(c.get()); p != nullptr && !c->pending_destroy_) out.push_back(Handle<T>::From(p));
    }
    return out;
  }
  // The first live component whose class name is `className`.
  Handle<Component> GetComponentByName(std::string_view className) const;
  // Every component, in the order added.
  std::vector<Handle<Component>> components() const;

  // Engine internals: attaches a component; with `wake`, runs Awake/OnEnable when active.
  Handle<Component> Attach(std::unique_ptr<Component> component, std::string className, bool wake);

 private:
  friend class Engine;
  friend class Component;
  friend struct EngineState;

  std::string name_;
  bool active_ = true;
  bool survive_scene_ = false;
  bool hidden_ = false;
  bool pending_destroy_ = false;
  bool destroying_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Handle<T> Component::GetComponent() const {
  if (owner_ == nullptr) return {};
  return owner_->GetComponent<T>();
}

}  // namespace qz::engine
