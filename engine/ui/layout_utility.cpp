/*
 * Works out a rectangle's min, preferred and flexible size along one axis by offering every usable
 * component's values to three independent picks, so each size may come from a different component.
 */
#include "engine/ui/layout_utility.h"

#include <limits>

#include "engine/scene_object.h"
#include "engine/ui/layout_roles.h"
#include "engine/ui/layout_values.h"

namespace qz::engine {

namespace {
// One value chosen by priority, then size.
struct Pick {
  float value = 0.0f;
  int priority = std::numeric_limits<int>::min();
  void Offer(float v, int p) {
    // A negative (unset) value returns before the priority is raised, so it cannot shut out a
    // lower priority's value.
    if (v < 0.0f || p < priority) return;
    if (p > priority || v > value) value = v;
    priority = p;
  }
};
}  // namespace

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform& rect, int axis) {
  Pick min;
  Pick preferred;
  Pick flexible;
  const SceneObject& o = rect.sceneObject();
  if (!o.activeInHierarchy()) return {};
  o.ForEachComponent([&](const Component& c) {
    const LayoutValues* e = LayoutRoles::Of(c).As<LayoutValues>(c);
    if (e == nullptr || !c.enabled() || c.pendingDestroy()) return;
    const int p = e->layoutPriority();
    if (axis == 0) {
      min.Offer(e->minWidth(), p);
      preferred.Offer(e->preferredWidth(), p);
      flexible.Offer(e->flexibleWidth(), p);
    } else {
      min.Offer(e->minHeight(), p);
      preferred.Offer(e->preferredHeight(), p);
      flexible.Offer(e->flexibleHeight(), p);
    }
  });
  Sizes s{min.value, preferred.value, flexible.value};
  // Done after picking, since the two may have different sources: min 40 with preferred 25 gives
  // 40.
  if (s.preferred < s.min) s.preferred = s.min;
  return s;
}

}  // namespace qz::engine
