/*
 * Keeps an element's hand-set values in step with the layout pass, which finds changes through
 * TakeChange while the element is watched, from OnEnable to OnDisable.
 */
#include "engine/ui/layout_element.h"

#include "engine/scene_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace qz::engine {

void LayoutElement::Awake() { RectTransform::Ensure(*gameObject()); }

void LayoutElement::OnEnable() {
  // Taken before watching starts, so TakeChange reports only what changes after enabling.
  seen_ = Current();
  LayoutRebuilder::Watch(*this);
  SetDirty();
}

void LayoutElement::OnDisable() {
  LayoutRebuilder::Unwatch(*this);
  SetDirty();
}

bool LayoutElement::TakeChange() {
  const Values now = Current();
  if (now == seen_) return false;
  seen_ = now;
  return true;
}

void LayoutElement::SetDirty() {
  if (!gameObject()) return;
  if (auto* r = dynamic_cast<RectTransform*>(&gameObject()->transform())) LayoutRebuilder::MarkLayoutForRebuild(*r);
}

}  // namespace qz::engine
