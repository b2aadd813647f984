// Canvas: the root of an interface tree, which places its rectangle on the screen and draws the
// graphics below it.
//
// A root canvas in a screen-space mode drives its own RectTransform: size = screen / scaleFactor,
// anchors and pivot centred. Overlay: centred on the screen with scale = scaleFactor, so one
// interface unit is scaleFactor pixels and world units are screen pixels. Camera (with a
// worldCamera): planeDistance in front of the camera, turned with it, scaled so that the
// rectangle fills the camera's view; without a camera it behaves as overlay. World space: the
// rectangle is the scene's to place.
//
// Nested canvases belong to their root canvas unless overrideSorting is set, in which case they
// sort on their own with their own sortingOrder. scaleFactor and referencePixelsPerUnit of a
// nested canvas are the root's.
//
// Draw order (CanvasUpdateRegistry::DrawOrder): sort groups by sortingOrder (camera and world
// canvases before overlay ones, the overlay on top; equal orders in the order the canvases were
// enabled), each group's graphics depth first in hierarchy order and, on one object, in
// component order.
#pragma once

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace qz::engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  RenderMode renderMode() const { return render_mode_; }
  void SetRenderMode(RenderMode m);
  const Handle<Camera>& worldCamera() const { return world_camera_; }
  void SetWorldCamera(Handle<Camera> c);
  float planeDistance() const { return plane_distance_; }
  void SetPlaneDistance(float d);

  // A nested canvas without overrideSorting reports its root's order.
  int sortingOrder() const;
  void SetSortingOrder(int order) { sorting_order_ = order; }
  bool overrideSorting() const { return override_sorting_; }
  void SetOverrideSorting(bool on) { override_sorting_ = on; }

  // The root's values for a nested canvas. A scale factor must be above 0 (std::invalid_argument).
  float scaleFactor() const;
  void SetScaleFactor(float s);
  float referencePixelsPerUnit() const;
  void SetReferencePixelsPerUnit(float v) { reference_pixels_per_unit_ = v; }

  // The values as set on this canvas (a nested one reports its root's through the getters).
  int ownSortingOrder() const { return sorting_order_; }
  float ownScaleFactor() const { return scale_factor_; }
  float ownReferencePixelsPerUnit() const { return reference_pixels_per_unit_; }

  // No enabled canvas above it.
  bool isRootCanvas() const;
  // The topmost enabled canvas of its tree (itself for a root).
  Canvas& rootCanvas() const;
  // Its own sort group (a root, or nested with overrideSorting).
  bool sortsOnItsOwn() const { return isRootCanvas() || override_sorting_; }
  // The camera that sees this canvas for events and drawing: null for overlay (or camera mode
  // without a camera).
  const Camera* eventCamera() const;

  RectTransform& rectTransform() const;
  // A root screen-space canvas places its rectangle for the current screen; others do nothing.
  void DriveRect();

  // Runs the canvas phase now (layout, graphic rebuilds).
  static void ForceUpdateCanvases();

  // The nearest enabled canvas on `object` or above it, null when none.
  static Canvas* Above(const SceneObject& object);

 private:
  RenderMode render_mode_ = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> world_camera_;
  float plane_distance_ = 100.0f;
  int sorting_order_ = 0;
  bool override_sorting_ = false;
  float scale_factor_ = 1.0f;
  float reference_pixels_per_unit_ = 100.0f;
};

}  // namespace qz::engine
