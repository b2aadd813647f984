/*
 * Runs the interface's per-frame work from two engine phase hooks: one applies the canvas scalers,
 * the other drives canvas rectangles, runs the layout pass and rebuilds marked graphics. Objects
 * come in through the Add and Mark calls and are held by handle, so an entry whose object has gone
 * is skipped. DrawOrder reads the same canvas list on request and flattens it, back to front.
 */
#include "engine/ui/canvas_update_registry.h"

#include <algorithm>
#include <functional>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"

namespace qz::engine {

CanvasUpdateRegistry& CanvasUpdateRegistry::Instance() {
  static CanvasUpdateRegistry registry;
  return registry;
}

void CanvasUpdateRegistry::Install() {
  CanvasUpdateRegistry& r = Instance();
  if (r.canvas_hook_) return;
  r.input_hook_ = Engine::Get().AddPhaseHook(FramePhase::Input, [] { Instance().ApplyScalers(); }, 100);
  r.canvas_hook_ = Engine::Get().AddPhaseHook(FramePhase::Canvas, [] { Instance().RunCanvasPhase(); });
}

void CanvasUpdateRegistry::Uninstall() {
  CanvasUpdateRegistry& r = Instance();
  r.input_hook_.Remove();
  r.canvas_hook_.Remove();
}

void CanvasUpdateRegistry::MarkForRebuild(Graphic& g) { dirty_.push_back(Handle<Graphic>::From(&g)); }

namespace {
template <class T>
void Erase(std::vector<Handle<T>>& list, const T* item) {
  // Dead handles go out along with the item, so each add or remove also tidies the list.
  std::erase_if(list, [item](const Handle<T>& h) { return !h || h.Get() == item; });
}
}  // namespace

void CanvasUpdateRegistry::AddCanvas(Canvas& c) {
  // Removing first keeps one entry and moves a canvas added again to the end: [A, B] plus A gives
  // [B, A].
  Erase(canvases_, &c);
  canvases_.push_back(Handle<Canvas>::From(&c));
}

void CanvasUpdateRegistry::RemoveCanvas(Canvas& c) { Erase(canvases_, &c); }

void CanvasUpdateRegistry::AddScaler(CanvasScaler& s) {
  Erase(scalers_, &s);
  scalers_.push_back(Handle<CanvasScaler>::From(&s));
}

void CanvasUpdateRegistry::RemoveScaler(CanvasScaler& s) { Erase(scalers_, &s); }

std::vector<Canvas*> CanvasUpdateRegistry::canvases() const {
  std::vector<Canvas*> out;
  for (const auto& h : canvases_) {
    if (h && h->isActiveAndEnabled()) out.push_back(h.Get());
  }
  return out;
}

void CanvasUpdateRegistry::ApplyScalers() {
  const auto scalers = scalers_;  // a scaler's work may enable or disable others
  for (const auto& s : scalers) {
    if (s) s->Handle();
  }
}

void CanvasUpdateRegistry::RunCanvasPhase() {
  for (Canvas* c : canvases()) c->DriveRect();
  LayoutRebuilder::RunLayoutPass();
  std::vector<Handle<Graphic>> work;
  // Swapping leaves dirty_ empty before the loop, so a mark made during Rebuild joins the next
  // batch and cannot disturb this iteration.
  work.swap(dirty_);
  for (const auto& g : work) {
    if (!g) continue;
    if (!g->isActiveAndEnabled()) {
      g->queued_ = false;  // kept marked; enabling queues it again
      continue;
    }
    g->Rebuild();
  }
}

std::vector<CanvasUpdateRegistry::DrawItem> CanvasUpdateRegistry::DrawOrder() const {
  std::vector<Canvas*> groups;
  for (Canvas* c : canvases()) {
    if (c->sortsOnItsOwn()) groups.push_back(c);
  }
  // Camera and world canvases first, overlay on top; then by sorting order; stable.
  std::stable_sort(groups.begin(), groups.end(), [](const Canvas* a, const Canvas* b) {
    // A canvas without an event camera counts as overlay. Camera canvases of order 5 and 1 and an
    // overlay of order 0 come out as 1, 5, 0.
    const bool ao = a->rootCanvas().renderMode() == RenderMode::ScreenSpaceOverlay || a->eventCamera() == nullptr;
    const bool bo = b->rootCanvas().renderMode() == RenderMode::ScreenSpaceOverlay || b->eventCamera() == nullptr;
    if (ao != bo) return !ao;
    return a->sortingOrder() < b->sortingOrder();
  });
  std::vector<DrawItem> out;
  for (Canvas* group : groups) {
    std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
      if (!o.activeInHierarchy()) return;
      // An enabled nested canvas that overrides sorting ends the walk of its branch; the group's
      // own canvas is exempt, or its walk would stop at the root.
      if (auto c = o.GetComponent<Canvas>(); c && c.Get() != group && c->enabled() && c->overrideSorting()) return;
      for (const Handle<Component>& comp : o.components()) {
        // An object's graphics are added before its children are visited, so children are drawn
        // over their parents.
        if (auto* g = dynamic_cast<Graphic*>(comp.Get()); g != nullptr && g->isActiveAndEnabled()) {
          out.push_back({group, g});
        }
      }
      for (const ObjectHandle& child : o.children()) visit(*child);
    };
    visit(*group->gameObject());
  }
  return out;
}

}  // namespace qz::engine
