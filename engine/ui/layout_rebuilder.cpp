/*
 * Collects rectangles whose layout is out of date and lays out the tree below each one, first all
 * widths, then all heights. A mark climbs to the topmost rectangle that governs it and lands in a
 * queue; the pass drains that queue, shallowest root first. Queues, watched elements and the
 * running flag live in one shared state, which forced rebuilds use as well. Components are called
 * through handles that are checked again just before each call, since layout code may change the
 * objects it runs on.
 */
#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <array>
#include <exception>
#include <typeinfo>
#include <vector>

#include "engine/handle.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/layout_controller.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_roles.h"
#include "engine/ui/layout_values.h"
#include "engine/ui/rect_transform.h"

namespace qz::engine {

namespace {

// The next list is separate because Add drops a root that is already queued, and during a pass the
// root being laid out is still in the queue.
struct State {
  std::vector<Handle<RectTransform>> queue;  // this pass's roots
  std::vector<Handle<RectTransform>> next;   // roots for the next pass
  std::vector<Handle<LayoutElement>> watched;
  bool rebuilding = false;
};

// Main-thread only, like the objects it refers to.
State& S() {
  static State s;
  return s;
}

// Being enabled is not enough: a component waiting for its destruction must not be called either.
bool Runs(const Component& c) { return c.enabled() && !c.pendingDestroy(); }

RectTransform* RectOf(const SceneObject& o) {
  Transform& t = o.transform();
  if (typeid(t) == typeid(RectTransform)) return static_cast<RectTransform*>(&t);
  return dynamic_cast<RectTransform*>(&t);
}

bool HasActiveGroup(const SceneObject& o) {
  if (!o.activeInHierarchy()) return false;
  bool found = false;
  o.ForEachComponent([&](const Component& c) {
    if (!found && Runs(c) && LayoutRoles::Of(c).group()) found = true;
  });
  return found;
}

bool HasActiveController(const SceneObject& o) {
  if (!o.activeInHierarchy()) return false;
  bool found = false;
  o.ForEachComponent([&](const Component& c) {
    if (!found && Runs(c) && LayoutRoles::Of(c).controller()) found = true;
  });
  return found;
}

// A few components of one object, held by handle: the calls made on them may change the object.
class Picked {
 public:
  // The first four fit in the array and need no allocation; from the fifth on, n_ stays at 4 and
  // the vector takes over.
  void Add(Component& c) {
    if (n_ < small_.size()) {
      small_[n_++] = Handle<Component>::From(&c);
    } else {
      more_.push_back(Handle<Component>::From(&c));
    }
  }
  bool empty() const { return n_ == 0; }
  template <class F>
  void Each(F&& f) const {
    // An earlier call in this loop may have disabled or destroyed a later component, so each one
    // is tested right before its turn.
    for (std::size_t i = 0; i < n_; ++i) {
      if (Component* c = small_[i].Get(); c != nullptr && Runs(*c)) f(*c);
    }
    for (const Handle<Component>& h : more_) {
      if (Component* c = h.Get(); c != nullptr && Runs(*c)) f(*c);
    }
  }

 private:
  std::array<Handle<Component>, 4> small_;
  std::size_t n_ = 0;
  std::vector<Handle<Component>> more_;
};

bool Queued(const std::vector<Handle<RectTransform>>& list, const RectTransform& r) {
  return std::any_of(list.begin(), list.end(), [&](const Handle<RectTransform>& h) { return h.Get() == &r; });
}

void Add(std::vector<Handle<RectTransform>>& list, RectTransform& r) {
  if (!Queued(list, r)) list.push_back(Handle<RectTransform>::From(&r));
}

// Counts the parents: 0 for an object at the top of the scene, 1 for its child.
int Depth(const RectTransform& r) {
  int n = 0;
  for (ObjectHandle p = r.sceneObject().parent(); p; p = p->parent()) ++n;
  return n;
}

enum class Axis { Horizontal, Vertical };

// Children first, then the elements of this object; only through objects taking part in layout.
void Calculate(const SceneObject& o, Axis axis) {
  Picked elements;
  bool group = false;
  o.ForEachComponent([&](Component& c) {
    const LayoutRoles& roles = LayoutRoles::Of(c);
    // Counts a group even when it is disabled, so the walk still goes on to the children below it.
    if (roles.group()) group = true;
    if (roles.values() && Runs(c)) elements.Add(c);
  });
  if (elements.empty() && !group) return;
  if (o.childCount() > 0) {
    for (const ObjectHandle& child : o.children()) {
      if (child && child->activeInHierarchy() && RectOf(*child) != nullptr) Calculate(*child, axis);
    }
  }
  // Runs after the children, so a parent's totals can be built from sizes they have just computed.
  elements.Each([axis](Component& c) {
    LayoutValues* e = LayoutRoles::Of(c).As<LayoutValues>(c);
    if (axis == Axis::Horizontal) {
      e->CalculateLayoutInputHorizontal();
    } else {
      e->CalculateLayoutInputVertical();
    }
  });
}

// This object's self controllers, then its other controllers, then the children.
void Control(const SceneObject& o, Axis axis) {
  Picked controllers;
  o.ForEachComponent([&](Component& c) {
    if (LayoutRoles::Of(c).controller() && Runs(c)) controllers.Add(c);
  });
  if (controllers.empty()) return;
  auto run = [axis](LayoutController& c) {
    if (axis == Axis::Horizontal) {
      c.SetLayoutHorizontal();
    } else {
      c.SetLayoutVertical();
    }
  };
  // Self controllers set this object's own size, which the groups in the second round then use to
  // place the children.
  controllers.Each([&](Component& c) {
    if (auto* self = LayoutRoles::Of(c).As<LayoutSelfController>(c)) run(*self);
  });
  controllers.Each([&](Component& c) {
    const LayoutRoles& roles = LayoutRoles::Of(c);
    if (roles.As<LayoutSelfController>(c) == nullptr) run(*roles.As<LayoutController>(c));
  });
  if (o.childCount() > 0) {
    for (const ObjectHandle& child : o.children()) {
      if (child && child->activeInHierarchy() && RectOf(*child) != nullptr) Control(*child, axis);
    }
  }
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  if (!rect.gameObject()) return;
  RectTransform* root = &rect;
  // Climbs while the parent is a rectangle with a running group. A row in a list with a group,
  // under a canvas without one, ends at the list.
  for (;;) {
    const ObjectHandle p = root->sceneObject().parent();
    RectTransform* pr = p ? RectOf(*p) : nullptr;
    if (pr == nullptr || !HasActiveGroup(*p)) break;
    root = pr;
  }
  // This test matters only when the climb went nowhere; a root reached by climbing has a running
  // group.
  if (root == &rect && !HasActiveController(rect.sceneObject())) return;
  Add(S().queue, *root);
}

void LayoutRebuilder::MarkForNextPass(RectTransform& rect) { Add(S().next, rect); }

bool LayoutRebuilder::IsRebuildingLayout() { return S().rebuilding; }

void LayoutRebuilder::Watch(LayoutElement& e) {
  auto& w = S().watched;
  // Removes dead handles and any earlier entry for this element, so it is listed once.
  std::erase_if(w, [&](const Handle<LayoutElement>& h) { return !h || h.Get() == &e; });
  w.push_back(Handle<LayoutElement>::From(&e));
}

void LayoutRebuilder::Unwatch(LayoutElement& e) {
  std::erase_if(S().watched, [&](const Handle<LayoutElement>& h) { return !h || h.Get() == &e; });
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
  const SceneObject& o = root.sceneObject();
  // Widths are applied before heights are computed, because an element's height may depend on its
  // width, as with wrapped text.
  Calculate(o, Axis::Horizontal);
  Control(o, Axis::Horizontal);
  Calculate(o, Axis::Vertical);
  Control(o, Axis::Vertical);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  State& s = S();
  // The old value is restored, not false: a forced rebuild made inside a pass must leave the flag
  // set for the rest of that pass.
  const bool was = s.rebuilding;
  s.rebuilding = true;
  try {
    Rebuild(rect);
  } catch (...) {
    s.rebuilding = was;
    throw;
  }
  s.rebuilding = was;
}

void LayoutRebuilder::RunLayoutPass() {
  State& s = S();
  if (s.rebuilding) return;  // a forced canvas update from inside the pass
  // Values written straight into layout elements since the last pass.
  const auto watched = s.watched;
  // Walks a copy, so an element that is watched or unwatched while being marked cannot upset the
  // loop. The flag is still clear here, so these marks join the pass about to run.
  for (const Handle<LayoutElement>& h : watched) {
    if (h && h->TakeChange()) h->SetDirty();
  }
  for (const Handle<RectTransform>& h : s.next) {
    if (h) Add(s.queue, *h);
  }
  s.next.clear();
  if (s.queue.empty()) return;
  // Dead handles go first, as the comparison below dereferences both sides.
  std::erase_if(s.queue, [](const Handle<RectTransform>& h) { return !h; });
  // A parent's layout can resize a deeper root, so shallow roots come first; the stable sort keeps
  // marking order among equals.
  std::stable_sort(s.queue.begin(), s.queue.end(),
                   [](const Handle<RectTransform>& a, const Handle<RectTransform>& b) { return Depth(*a) < Depth(*b); });
  s.rebuilding = true;
  // Roots queued during the pass join it; the list grows while it is walked.
  for (std::size_t i = 0; i < s.queue.size(); ++i) {
    // Copied, not referenced: a root added during Rebuild may reallocate the queue.
    const Handle<RectTransform> root = s.queue[i];
    if (!root || !root->sceneObject().activeInHierarchy()) continue;
    try {
      Rebuild(*root);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  // Emptied only after the walk, since the entries are what makes Add drop repeated marks for this
  // pass's roots.
  s.queue.clear();
  s.rebuilding = false;
}

}  // namespace qz::engine
