// Graphic: an interface component that draws a mesh built from its rectangle.
//
// Dirty marks: SetVerticesDirty (the mesh), SetMaterialDirty (the material or texture),
// SetLayoutDirty (the layout values), SetAllDirty (all three). Marks only note the work; it is
// done once, in the canvas phase of the frame, however often a mark was set. The layout mark (and
// enabling, disabling or resizing the graphic outside the layout pass) also marks its rectangle for
// the layout pass (layout_rebuilder.h). A graphic that is
// not active and enabled keeps its marks and is rebuilt after it is enabled (enabling marks all).
// Colour, material and size changes mark it themselves.
//
// Rebuilding the mesh: a rectangle of negative width or height gives an empty vertex list, else
// OnPopulateMesh fills it (the default: one quad BL, TL, TR, BR in the graphic's colour, uv0
// (0,0), (0,1), (1,1), (1,0)); then every active BaseMeshEffect on the object modifies it, in
// component order; the result is the graphic's mesh, in the rectangle's local space.
//
// Adding a graphic gives its object a RectTransform when it has none.
//
// MaskableGraphic adds the maskable flag (there is no masking in this engine: it only holds it).
#pragma once

#include <memory>

#include "engine/assets/material.h"
#include "engine/assets/texture2d.h"
#include "engine/component.h"
#include "engine/math/color.h"
#include "engine/ui/layout_values.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertex_helper.h"

namespace qz::engine {

class Canvas;
class Camera;

class Graphic : public Component, public RectSizeListener, public LayoutValues {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  Color color() const { return color_; }
  void SetColor(Color c);
  bool raycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool on) { raycast_target_ = on; }

  // Its own material when one was set, else defaultMaterial().
  std::shared_ptr<Material> material() const;
  void SetMaterial(std::shared_ptr<Material> m);
  // The engine's shared "Default UI Material" (shader "UI/Default"); a change to it shows on every
  // graphic that uses it.
  static std::shared_ptr<Material> defaultMaterial();
  // Tests: the next defaultMaterial() is a fresh one.
  static void ResetDefaultMaterial();
  // The texture it draws with (the white texture unless a subclass has one).
  virtual std::shared_ptr<Texture2D> mainTexture() const;
  // A 1 x 1 opaque white texture, shared.
  static std::shared_ptr<Texture2D> whiteTexture();

  virtual void SetVerticesDirty();
  virtual void SetMaterialDirty();
  virtual void SetLayoutDirty();
  void SetAllDirty();
  bool verticesDirty() const { return vertices_dirty_; }
  bool materialDirty() const { return material_dirty_; }
  bool layoutDirty() const { return layout_dirty_; }

  RectTransform& rectTransform() const;
  // The nearest enabled canvas on its object or above; null when none.
  Canvas* canvas() const;
  // The rectangle, as the mesh is built from it.
  Rect GetPixelAdjustedRect() const { return rectTransform().rect(); }

  // The last built mesh (local space of the rectangle).
  const UiMesh& mesh() const { return mesh_; }

  // Whether a pointer at `screenPoint` hits this graphic: it is active, a raycast target, the
  // point lies in its rectangle (seen through `eventCamera`, null for overlay), and every raycast
  // filter on its object and above it (up to and including the first canvas that sorts on its
  // own) lets it through.
  bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

  // Canvas phase: rebuilds what is marked. Called by CanvasUpdateRegistry.
  void Rebuild();
  void OnRectTransformDimensionsChange() override;

 protected:
  // Fills the vertex list from the rectangle (called only for a rectangle of non-negative size).
  virtual void OnPopulateMesh(VertexHelper& vh);

 private:
  friend class CanvasUpdateRegistry;
  void Enqueue();

  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycast_target_ = true;
  std::shared_ptr<Material> material_;
  UiMesh mesh_;
  bool vertices_dirty_ = false;
  bool material_dirty_ = false;
  bool layout_dirty_ = false;
  bool queued_ = false;  // in the registry's list for this frame's canvas phase
};

class MaskableGraphic : public Graphic {
 public:
  bool maskable() const { return maskable_; }
  void SetMaskable(bool on) { maskable_ = on; }

 private:
  bool maskable_ = true;
};

}  // namespace qz::engine
