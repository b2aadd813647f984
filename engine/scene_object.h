// SceneObject: a named object of the scene that owns its components.
//
// Created by Engine::CreateObject (or a scene load) and destroyed by Engine::Destroy /
// DestroyImmediate or by a scene load unless marked to survive scenes. Main-thread only.
//
// Hierarchy: an object may have a parent and ordered children (in sibling order: attached last is
// last; Transform's sibling operations reorder them). The object's Transform (transform.h) is the
// face of the same tree and holds its pose.
// Destroying an object destroys its children with it; an object is active in the hierarchy only
// while it and all its parents are active; a scene load keeps or destroys whole trees by their
// root's survive flag.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"

namespace qz::engine {

class Transform;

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
  // Active itself and every parent active: only then do its components run.
  bool activeInHierarchy() const;

  // The object's transform (position, rotation, scale; the hierarchy's face). Always present.
  Transform& transform() const { return *transform_; }
  // Puts `replacement` (a class derived from Transform, e.g. an interface rectangle) in place of
  // the current transform. The local pose and the place in the tree stay; handles to the old
  // transform test as destroyed from then on. Returns the new transform.
  Transform& ReplaceTransform(std::unique_ptr<Transform> replacement);

  // The layer (0..31), default 0; std::out_of_range outside 0..31. Children keep their own.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  // --- hierarchy ---
  // The parent, null for a root.
  ObjectHandle parent() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  // The child at `index` (0-based, in the order attached); std::out_of_range outside 0..count-1.
  ObjectHandle GetChild(int index) const;
  // Every child, in order.
  std::vector<ObjectHandle> children() const;
  // Moves the object under `parent` as its last child, or to the roots for a null (or destroyed)
  // handle; the same parent again changes nothing. With `worldPositionStays` the transform keeps
  // its world pose (its local values change), without it keeps its local values. Components are
  // enabled or disabled when that changes whether the object is active in the hierarchy. Throws
  // std::invalid_argument when `parent` is the object itself or one of its descendants,
  // std::logic_error when either object is being destroyed.
  void SetParent(const ObjectHandle& parent, bool worldPositionStays = true);

  // Kept across scene loads (DontDestroyOnLoad). Only a root's flag counts: children follow their
  // root.
  bool surviveScene() const { return survive_scene_; }
  void SetSurviveScene(bool survive) { survive_scene_ = survive; }

  // Hidden objects are left out of the engine's object listings (not out of Find).
  bool hidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }

  // A template loaded from Resources/ (object_templates.h): not part of any scene. Find, the
  // object listings and scene loads pass it by; its components never wake or run; Instantiate
  // makes live copies of it. The flag holds for the whole tree of a template.
  bool isTemplate() const;

  // The child named `name` (the first in order), null when none.
  ObjectHandle FindChild(std::string_view name) const;

  // Destroy was asked for the object or one of its parents, and it waits for the end of the frame.
  bool pendingDestroy() const;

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

  // The first live component of type T (or derived from it), null when none. The transform is
  // found by its own type (GetComponent<Transform>()), not by GetComponent<Component>().
  template <class T>
  Handle<T> GetComponent() const {
    if constexpr (std::is_base_of_v<Transform, T>) {
      return Handle<T>::From(dynamic_cast<T*>(transform_.get()));
    }
    for (const auto& c : components_) {
      if (T* p = dynamic_cast<T*>(c.get()); p != nullptr && !c->pending_destroy_) return Handle<T>::From(p);
    }
    return {};
  }
  template <class T>
  std::vector<Handle<T>> GetComponents() const {
    std::vector<Handle<T>> out;
    if constexpr (std::is_base_of_v<Transform, T>) {
      if (T* t = dynamic_cast<T*>(transform_.get())) out.push_back(Handle<T>::From(t));
      return out;
    }
    for (const auto& c : components_) {
      if (T* p = dynamic_cast<T*>(c.get()); p != nullptr && !c->pending_destroy_) out.push_back(Handle<T>::From(p));
    }
    return out;
  }
  // By class name: a registered class (component_registry.h, namespace optional) matches its own
  // components and those of classes derived from it; a name nobody registered matches components
  // attached under that name; a bare name that classes of several namespaces share
  // ("EventCenter") matches a component of any of them. Live components only; null / empty when
  // none.
  // The first such component of this object.
  Handle<Component> GetComponentByName(std::string_view className) const;
  // Every such component of this object, in order.
  std::vector<Handle<Component>> GetComponentsByName(std::string_view className) const;
  // The first on this object or below it, depth first; objects inactive in the hierarchy only
  // with `includeInactive`.
  Handle<Component> GetComponentInChildrenByName(std::string_view className, bool includeInactive = false) const;
  // The first on this object or its parents, nearest first; inactive ones only with
  // `includeInactive`.
  Handle<Component> GetComponentInParentByName(std::string_view className, bool includeInactive = false) const;
  // Every component, in the order added.
  std::vector<Handle<Component>> components() const;
  // Calls f(Component&) for every live component in the order added, without copying the list (the
  // layout pass walks many objects per frame). f must not add or remove components.
  template <class F>
  void ForEachComponent(F&& f) const {
    for (const auto& c : components_) {
      if (!c->pending_destroy_) f(*c);
    }
  }

  // Engine internals: attaches a component; with `wake`, runs Awake/OnEnable when active. A
  // Transform-derived component replaces the transform instead (ReplaceTransform).
  Handle<Component> Attach(std::unique_ptr<Component> component, std::string className, bool wake);

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;
  friend struct EngineState;
  friend void MarkTemplate(SceneObject& root);

  // Applies a change of activeInHierarchy (from `wasActive`) to this object and its subtree.
  void PropagateActivity(bool wasActive);
  // Leaves the parent's list of children (the object becomes a root).
  void Unlink();

  std::string name_;
  SceneObject* parent_ = nullptr;        // the engine owns every object; these only link them
  std::vector<SceneObject*> children_;
  bool active_ = true;
  bool survive_scene_ = false;
  bool hidden_ = false;
  bool template_ = false;  // set on the root of a template
  bool pending_destroy_ = false;
  bool destroying_ = false;
  int layer_ = 0;
  std::unique_ptr<Transform> transform_;  // never null
  std::vector<std::unique_ptr<Component>> components_;
};

// Engine internals (object templates): marks a tree as a template.
void MarkTemplate(SceneObject& root);

// Inline: the frame loop asks both of every component's object in every phase.
inline bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

inline bool SceneObject::pendingDestroy() const {
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
    if (o->pending_destroy_) return true;
  }
  return false;
}

template <class T>
Handle<T> Component::GetComponent() const {
  if (owner_ == nullptr) return {};
  return owner_->GetComponent<T>();
}

}  // namespace qz::engine

#include "engine/transform.h"
