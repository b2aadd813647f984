/*
 * On start, either gives the object a self-sorting canvas or hands its order down the object tree
 * to the renderers.
 */
#include "ui/ui_depth.h"

#include "engine/assets/renderer.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"

namespace {

void SetRendererOrder(const qz::engine::SceneObject& object, int order) {
  for (const auto& r : object.GetComponents<qz::engine::Renderer>()) r->SetSortingOrder(order);
  for (const auto& child : object.children()) {
    // The child's own flag is enough here: had an ancestor below the starting object been
    // inactive, the walk would already have stopped there.
    if (child && child->activeSelf()) SetRendererOrder(*child, order);
  }
}

}  // namespace

void UIDepth::Start() {
  auto go = gameObject();
  if (!go) return;
  if (isUI) {
    auto canvas = go->GetComponent<qz::engine::Canvas>();
    if (!canvas) canvas = go->AddComponent<qz::engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
  } else {
    SetRendererOrder(*go, order);
  }
}
