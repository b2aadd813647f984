// LayoutRebuilder: the layout pass of the canvas phase, and the marks that queue work for it.
//
// A layout tree hangs from a layout root. Marking a rectangle (MarkLayoutForRebuild) queues the
// topmost rectangle reached from it through parents that have an active and enabled layout group;
// when that is the rectangle itself and it has no active and enabled LayoutController, nothing is
// queued. A root is queued once however often it is marked.
//
// The pass (CanvasUpdateRegistry's canvas phase, after the canvases placed their rectangles and
// before graphics are rebuilt; Canvas::ForceUpdateCanvases runs it too) takes the queued roots,
// shallowest first, and lays out each in four steps:
//   1. CalculateLayoutInputHorizontal of every layout element, children before their parent;
//   2. SetLayoutHorizontal of every controller, parents before children (on one object the self
//      controllers, such as a ContentSizeFitter, before the groups);
//   3. and 4. the same for the vertical axis.
// Step 1 goes down only through objects that have a layout element or group; step 2 only through
// objects that have a controller (a child without one is the root of its own tree). Inactive
// objects and disabled components take no part. Marks made during the pass for a root already
// queued are dropped (the pass is doing that work); marks for other roots are laid out in the same
// pass. A layout group changed during the pass asks again for the next frame's pass.
// An exception escaping one root's layout is logged; the other roots are still laid out.
//
// ForceRebuildLayoutImmediate(rect) lays out `rect` as a root at once (the four steps), whatever
// is queued.
//
// LayoutElement values are plain fields (scene files and scripts write them directly): each pass
// first compares the enabled elements with their values at the last pass and marks the changed
// ones.
//
// Main-thread only.
#pragma once

namespace qz::engine {

class LayoutElement;
class RectTransform;

class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(RectTransform& rect);
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // The pass over the queued roots.
  static void RunLayoutPass();
  static bool IsRebuildingLayout();
  // Queues `rect` itself as a root for the next pass (a group's change during a pass).
  static void MarkForNextPass(RectTransform& rect);

  // The elements compared at each pass (LayoutElement enables and disables itself here).
  static void Watch(LayoutElement& e);
  static void Unwatch(LayoutElement& e);

  // The four steps over the tree of `root` (a pass or a forced rebuild).
  static void Rebuild(RectTransform& root);
};

}  // namespace qz::engine
