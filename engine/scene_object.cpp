/*
 * Keeps the object tree and what hangs on each object: its parent and children, its activity, its
 * transform and its components. An object owns its transform and components, while the links
 * between parent and child are plain pointers that SetParent and Unlink change on both sides
 * together. SetActive and SetParent note whether the object was effectively active, make their
 * change, and leave it to PropagateActivity to wake or disable whatever flipped. Callbacks run
 * there can destroy or move objects, so that walk goes through handles and checks each one again.
 * Searches by class name share one matching function.
 */
#include "engine/scene_object.h"

#include <cxxabi.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/component_registry.h"
#include "engine/engine_state.h"

namespace qz::engine {

namespace detail {
std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, so it must be released with free and not delete.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = (status == 0 && name) ? std::string(name.get()) : std::string(type.name());
  // The class name without its namespaces, as scripts and scene files name it.
  const auto pos = full.rfind("::");
  // "qz::engine::Transform" becomes "Transform": the cut falls two characters after the start of
  // the last "::".
  return pos == std::string::npos ? full : full.substr(pos + 2);
}
}  // namespace detail

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(std::make_unique<Transform>()) {
  // Attach sets these links for added components; the first transform does not pass through it, so
  // they are set here.
  transform_->object_ = this;
  transform_->owner_ = this;
  transform_->class_name_ = "Transform";
}

Transform& SceneObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
  RequireMainThread("ReplaceTransform");
  if (!replacement) throw std::invalid_argument("ReplaceTransform: null transform");
  if (destroying_) throw std::logic_error("ReplaceTransform: the object " + name_ + " is being destroyed");
  replacement->object_ = this;
  replacement->owner_ = this;
  // typeid of the dereferenced pointer gives the object's real class, not Transform. Attach later
  // overwrites this with the name the class was added under.
  replacement->class_name_ = detail::DemangledName(typeid(*replacement));
  // Has to run while transform_ is still the old transform, so that the object keeps its local
  // pose.
  replacement->CopyLocalPose(*transform_);
  // The old one goes only after the new one is in place, so nothing sees an object without one.
  std::unique_ptr<Transform> old = std::exchange(transform_, std::move(replacement));
  old.reset();
  transform_->world_dirty_ = false;  // so that marking reaches the whole subtree
  transform_->MarkWorldDirty();
  return *transform_;
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    throw std::out_of_range("layer: " + std::to_string(layer) + " is not a layer (0..31) for " + name_);
  }
  layer_ = layer;
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  RequireMainThread("SetActive");
  if (active_ == active || destroying_) return;
  // Read before active_ changes. Under an inactive parent the result is false both before and
  // after, so the flag is stored and no callback runs.
  const bool wasActive = activeInHierarchy();
  active_ = active;
  PropagateActivity(wasActive);
}

// Call after the change, with the effective state from before it. If both states agree, nothing is
// sent.
void SceneObject::PropagateActivity(bool wasActive) {
  const bool nowActive = activeInHierarchy();
  if (nowActive == wasActive) return;
  // The objects that flip: this one and every descendant active by itself (an inactive one keeps
  // its whole subtree inactive either way), parents before children.
  std::vector<ObjectHandle> affected;
  std::vector<SceneObject*> todo{this};
  while (!todo.empty()) {
    SceneObject* o = todo.back();
    todo.pop_back();
    affected.push_back(o->handle());
    // Pushed in reverse because the last one pushed is popped first: with children A and B, A and
    // its subtree come before B.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
      if ((*it)->active_) todo.push_back(*it);
    }
  }
  EngineState& s = GetEngineState();
  // The list was completed before the first callback, so an object in it may be gone or on its way
  // out by the time its turn comes.
  for (auto& oh : affected) {
    SceneObject* o = oh.Get();
    if (o == nullptr || o->destroying_) continue;
    for (auto& h : o->components()) {
      // A callback may have flipped the object back (or moved it); its own change has then dealt
      // with the remaining components.
      if (o->activeInHierarchy() != nowActive) break;
      Component* c = h.Get();
      if (c == nullptr || c->destroying_) continue;
      if (nowActive) {
        s.WakeAndEnable(*c);
      } else {
        s.SendDisable(*c);
        // The disable callback may have destroyed the component, so the handle is asked again
        // instead of using c.
        if (Component* still = h.Get()) s.FinishCoroutines(*still);
      }
    }
  }
}

// Only the root carries the mark, so an object moved to another tree takes on that tree's answer
// at once.
bool SceneObject::isTemplate() const {
  const SceneObject* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return root->template_;
}

void MarkTemplate(SceneObject& root) { root.template_ = true; }

// Looks at direct children only and takes the first match. One waiting to be destroyed is skipped,
// so a new child of the same name can be found.
ObjectHandle SceneObject::FindChild(std::string_view name) const {
  for (const SceneObject* c : children_) {
    if (c->name_ == name && !c->pendingDestroy()) return c->handle();
  }
  return {};
}

ObjectHandle SceneObject::parent() const { return parent_ != nullptr ? parent_->handle() : ObjectHandle(); }

ObjectHandle SceneObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw std::out_of_range("GetChild: index " + std::to_string(index) + " is out of bounds for " + name_ + " with " +
                            std::to_string(childCount()) + " children");
  }
  return children_[static_cast<std::size_t>(index)]->handle();
}

std::vector<ObjectHandle> SceneObject::children() const {
  std::vector<ObjectHandle> out;
  out.reserve(children_.size());
  for (const SceneObject* c : children_) out.push_back(c->handle());
  return out;
}

void SceneObject::SetParent(const ObjectHandle& parent, bool worldPositionStays) {
  RequireMainThread("SetParent");
  SceneObject* p = parent.Get();
  if (p == parent_) return;
  // Walks up from the new parent; meeting this object on the way would close a loop. A null parent
  // skips the walk and makes the object a root.
  for (const SceneObject* a = p; a != nullptr; a = a->parent_) {
    if (a == this) {
      throw std::invalid_argument(p == this ? "SetParent: " + name_ + " cannot be its own parent"
                                            : "SetParent: " + name_ + " cannot be moved under its own descendant " +
                                                  p->name_);
    }
  }
  if (destroying_ || (p != nullptr && p->destroying_)) {
    throw std::logic_error("SetParent: " + (destroying_ ? name_ : p->name_) + " is being destroyed");
  }
  const bool wasActive = activeInHierarchy();
  Transform& t = *transform_;
  // The world pose depends on the parent chain, so it must be read before Unlink changes it.
  const Matrix4x4 oldWorld = t.localToWorldMatrix();
  const Quaternion oldRotation = t.rotation();
  // Kept as a handle because callbacks run by PropagateActivity may destroy the old parent before
  // it is told about the change.
  const ObjectHandle oldParent = parent_ != nullptr ? parent_->handle() : ObjectHandle();
  Unlink();
  parent_ = p;
  if (p != nullptr) p->children_.push_back(this);
  if (worldPositionStays) {
    t.KeepWorldPose(oldWorld, oldRotation);
  } else {
    t.MarkWorldDirty();
  }
  t.OnParentChanged();
  // Comes after the links and the pose are final, so callbacks see the object in its new place.
  PropagateActivity(wasActive);
  if (oldParent) oldParent->transform().OnChildrenChanged();
  if (p != nullptr && !p->destroying_) p->transform().OnChildrenChanged();
}

void SceneObject::Unlink() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  // remove keeps the order of the other siblings, so their relative positions do not change.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

Handle<Component> SceneObject::AddComponentByName(const std::string& className) {
  auto cls = ComponentRegistry::Find(className);
  if (!cls) throw std::runtime_error("AddComponent: no component class named \"" + className + "\"");
  // A class can be registered without a factory; it can then be looked up by name but not added by
  // name.
  if (!cls->create) throw std::runtime_error("AddComponent: \"" + className + "\" is made by the system, not added by name");
  return Attach(cls->create(), className, true);
}

namespace {
// Whether a component answers to a class name (see GetComponentByName).
std::function<bool(const Component&)> ClassTest(std::string_view className) {
  if (auto cls = ComponentRegistry::Find(std::string(className))) return cls->is;
  // Not one registered class: an exact class name, or a bare name that several namespaces share
  // ("EventCenter"), which answers for any of them.
  return [name = std::string(className)](const Component& c) {
    const std::string& own = c.className();
    if (own == name) return true;
    // "EventCenter" (11 characters) matches "Net.EventCenter" (15), since the tail is equal and
    // own[3] is a dot. "MyEventCenter" fails because own[1] is 'y'. The size check keeps these
    // positions from going below zero.
    return name.find('.') == std::string::npos && own.size() > name.size() &&
           own.compare(own.size() - name.size(), name.size(), name) == 0 && own[own.size() - name.size() - 1] == '.';
  };
}

// The transform counts as the object's first component.
Handle<Component> FirstOf(const SceneObject& o, const std::function<bool(const Component&)>& is) {
  if (is(o.transform())) return Handle<Component>::From(&o.transform());
  for (const auto& h : o.components()) {
    if (const Component* c = h.Get(); c != nullptr && !c->pendingDestroy() && is(*c)) return h;
  }
  return {};
}
}  // namespace

Handle<Component> SceneObject::GetComponentByName(std::string_view className) const {
  return FirstOf(*this, ClassTest(className));
}

std::vector<Handle<Component>> SceneObject::GetComponentsByName(std::string_view className) const {
  // Built once before the loop, so the registry is asked once and not for each component.
  const auto is = ClassTest(className);
  std::vector<Handle<Component>> out;
  if (is(*transform_)) out.push_back(Handle<Component>::From(transform_.get()));
  for (const auto& c : components_) {
    if (!c->pendingDestroy() && is(*c)) out.push_back(c->handle());
  }
  return out;
}

Handle<Component> SceneObject::GetComponentInChildrenByName(std::string_view className, bool includeInactive) const {
  const auto is = ClassTest(className);
  std::vector<const SceneObject*> todo{this};
  while (!todo.empty()) {
    const SceneObject* o = todo.back();
    todo.pop_back();
    // Skipping here also leaves out the children. That loses nothing for inactive objects, since
    // everything below one is inactive too.
    if (o->pendingDestroy() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (auto h = FirstOf(*o, is)) return h;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) todo.push_back(*it);
  }
  return {};
}

Handle<Component> SceneObject::GetComponentInParentByName(std::string_view className, bool includeInactive) const {
  const auto is = ClassTest(className);
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
    // Goes on upward, unlike the search through children: an inactive object can still have active
    // ancestors.
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (auto h = FirstOf(*o, is)) return h;
  }
  return {};
}

// Returns a snapshot, so a caller can run callbacks that add or remove components while it walks
// the list.
std::vector<Handle<Component>> SceneObject::components() const {
  std::vector<Handle<Component>> out;
  out.reserve(components_.size());
  for (const auto& c : components_) out.push_back(c->handle());
  return out;
}

Handle<Component> SceneObject::Attach(std::unique_ptr<Component> component, std::string className, bool wake) {
  RequireMainThread("AddComponent");
  if (!component) throw std::invalid_argument("AddComponent: null component");
  if (destroying_) throw std::logic_error("AddComponent: the object " + name_ + " is being destroyed");
  if (dynamic_cast<Transform*>(component.get()) != nullptr) {
    // One transform per object: a transform class (an interface rectangle) takes the place of
    // the current one.
    std::unique_ptr<Transform> t(static_cast<Transform*>(component.release()));
    Transform& placed = ReplaceTransform(std::move(t));
    placed.class_name_ = std::move(className);
    return placed.handle();
  }
  Component* c = component.get();
  // Owner and class name are set before the component can wake, as its callbacks may use both.
  c->owner_ = this;
  c->class_name_ = std::move(className);
  components_.push_back(std::move(component));
  // Taken before waking, because a callback may destroy the component and c could then no longer
  // be used.
  Handle<Component> h = c->handle();
  // On an inactive object nothing wakes now; PropagateActivity does it when the object becomes
  // active.
  if (wake && activeInHierarchy()) GetEngineState().WakeAndEnable(*c);
  return h;
}

}  // namespace qz::engine
