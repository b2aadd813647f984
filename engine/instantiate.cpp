/*
 * Copies an object tree in two passes. The first creates each object and component with its pose
 * and flags, and records every original with its copy in a CloneMap. The second copies registered
 * fields through that map, so it needs the map to be complete. Only then is the copy's root put
 * under the parent and the whole tree woken. The component overload runs the object overload and
 * then finds its result by position.
 */
#include "engine/instantiate.h"

#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/log.h"
#include "engine/scene_plan.h"
#include "engine/transform.h"

namespace qz::engine {
namespace {

// Owns nothing: cls points into the ClassCache of the same call, which must outlive the list.
struct ComponentCopy {
  const Component* original;
  Component* copy;
  const ComponentClass* cls;
};

// Registry lookups by C++ type, once per type per call.
class ClassCache {
 public:
  const ComponentClass* For(const Component& c) {
    const std::type_info& type = typeid(c);
    for (auto& [t, cls] : entries_) {
      if (*t == type) return cls ? &*cls : nullptr;
    }
    // A failed lookup is stored too, as an empty optional, so an unregistered type is also looked
    // up once.
    entries_.emplace_back(&type, ComponentRegistry::FindByType(type));
    auto& cls = entries_.back().second;
    return cls ? &*cls : nullptr;
  }

 private:
  // A deque: the copies keep pointers to these entries while more are added.
  std::deque<std::pair<const std::type_info*, std::optional<ComponentClass>>> entries_;
};

}  // namespace

ObjectHandle Instantiate(const ObjectHandle& original, const ObjectHandle& parent, bool worldPositionStays) {
  RequireMainThread("Instantiate");
  SceneObject* top = original.Get();
  if (top == nullptr) throw std::invalid_argument("Instantiate: the object to copy is null or destroyed");
  // Both arguments are checked before anything is created, so a throw here leaves no half-made
  // copy.
  if (parent && parent->pendingDestroy()) throw std::logic_error("Instantiate: the parent " + parent->name() + " is being destroyed");
  Engine& engine = Engine::Get();
  // The tree in pre-order, each with the index of its parent's copy.
  std::vector<std::pair<SceneObject*, int>> tree{{top, -1}};
  // Found children are appended and visited later by this same loop, so an index is used: growth
  // would invalidate iterators. A root with children A and B, and C under A, gives root, A, B, C
  // with parent indexes -1, 0, 0, 1.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (const ObjectHandle& child : tree[i].first->children()) {
      if (!child->pendingDestroy()) tree.emplace_back(child.Get(), static_cast<int>(i));
    }
  }
  CloneMap map;
  ClassCache classes;
  std::vector<ObjectHandle> made;
  made.reserve(tree.size());
  std::vector<ComponentCopy> copies;
  for (const auto& [o, up] : tree) {
    ObjectHandle c = engine.CreateObject(up < 0 ? o->name() + "(Clone)" : o->name());
    c->SetActive(o->activeSelf());
    c->SetLayer(o->layer());
    const Transform& fromT = o->transform();
    if (typeid(fromT) != typeid(Transform)) {
      // A replaced transform (an interface rectangle) is copied as the class it is.
      if (const ComponentClass* cls = classes.For(fromT); cls != nullptr && cls->create) {
        std::unique_ptr<Component> made_t = cls->create();
        // If the created component is not a Transform, made_t deletes it and the object keeps the
        // transform it was created with.
        if (auto* t = dynamic_cast<Transform*>(made_t.get())) {
          made_t.release();
          c->ReplaceTransform(std::unique_ptr<Transform>(t));
          copies.push_back({&fromT, &c->transform(), cls});
        }
      }
    }
    // Set after any replacement, so the pose lands on the transform that stays.
    c->transform().SetLocalPositionAndRotation(fromT.localPosition(), fromT.localRotation());
    c->transform().SetLocalScale(fromT.localScale());
    // A parent precedes its children in the tree, so its copy is already in made. False keeps the
    // local pose just set.
    if (up >= 0) c->SetParent(made[static_cast<std::size_t>(up)], false);
    map.Add(o->handle(), c);
    map.Add(Handle<Component>::From(const_cast<Transform*>(&fromT)), Handle<Component>::From(&c->transform()));
    for (const Handle<Component>& h : o->components()) {
      const Component* from = h.Get();
      if (from == nullptr || from->pendingDestroy()) continue;
      const ComponentClass* cls = classes.For(*from);
      if (cls == nullptr || !cls->create) {
        Log::Warning("Instantiate: " + from->className() + " on " + o->name() + " cannot be copied (not made by name)");
        continue;
      }
      std::unique_ptr<Component> to = cls->create();
      to->SetEnabled(from->enabled());  // not attached yet: only the flag
      Component* raw = to.get();
      c->Attach(std::move(to), cls->name, false);
      map.Add(h, raw->handle());
      copies.push_back({from, raw, cls});
    }
    made.push_back(c);
  }
  // Fields once every copy exists, so references inside the tree find their copies.
  for (const auto& cc : copies) {
    for (const auto& f : cc.cls->fields) f.copy(*cc.original, *cc.copy, map);
  }
  if (parent) made.front()->SetParent(parent, worldPositionStays);
  // Waking comes last, so callbacks see copied fields and the final parent.
  WakeObjects(made);
  return made.front();
}

Handle<Component> Instantiate(const Handle<Component>& original, const ObjectHandle& parent, bool worldPositionStays) {
  const Component* c = original.Get();
  if (c == nullptr) throw std::invalid_argument("Instantiate: the component to copy is null or destroyed");
  ObjectHandle copy = Instantiate(c->gameObject(), parent, worldPositionStays);
  if (c == &c->gameObject()->transform()) return Handle<Component>::From(&copy->transform());
  // The counterpart: the same place among the components of the same class.
  const auto originals = c->gameObject()->components();
  const auto copies = copy->components();
  // Counts earlier components of the same class. For the second of two, same is 1: the first match
  // below lowers it to 0 and the second is returned.
  int same = 0;
  for (const auto& h : originals) {
    if (h.Get() == c) break;
    if (h.Get() != nullptr && typeid(*h.Get()) == typeid(*c)) ++same;
  }
  for (const auto& h : copies) {
    if (h.Get() == nullptr || typeid(*h.Get()) != typeid(*c)) continue;
    if (same-- == 0) return h;
  }
  // Reached when the copy has no counterpart, for example when the component's class could not be
  // created.
  return {};
}

}  // namespace qz::engine
