/*
 * Turns colour, material, size and enabling changes into a mesh rebuilt once per canvas phase, and
 * answers whether a pointer hits the rectangle. Setters and size callbacks set dirty marks, and
 * Enqueue hands an active graphic to CanvasUpdateRegistry, with queued_ keeping it from being
 * listed twice. Rebuild later clears the marks and, only when the vertices were marked, runs
 * OnPopulateMesh, then the mesh effects, then FillMesh. Layout marks also go to LayoutRebuilder,
 * whose pass has to run before the rebuilds.
 */
#include "engine/ui/graphic.h"

#include "engine/assets/shader.h"
#include "engine/scene_object.h"
#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/rect_transform_utility.h"

namespace qz::engine {

namespace {
// Engine objects are main-thread only; the shared defaults are made on first use there.
std::shared_ptr<Material>& DefaultSlot() {
  static std::shared_ptr<Material> def;
  return def;
}
}  // namespace

std::shared_ptr<Material> Graphic::defaultMaterial() {
  auto& def = DefaultSlot();
  // Made again after a reset. Graphics without a material of their own ask on each material()
  // call, so they pick up the fresh one, while a pointer already handed out keeps the old one
  // alive.
  if (!def) def = std::make_shared<Material>(Shader::Find("UI/Default"), "Default UI Material");
  return def;
}

void Graphic::ResetDefaultMaterial() { DefaultSlot().reset(); }

std::shared_ptr<Texture2D> Graphic::whiteTexture() {
  static const std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetPixel(0, 0, Color32{255, 255, 255, 255});
    t->SetName("UnityWhite");
    return t;
  }();
  return white;
}

std::shared_ptr<Material> Graphic::material() const { return material_ ? material_ : defaultMaterial(); }

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
  // Compares pointers, not contents: changing the current material in place and setting it again
  // marks nothing.
  if (m == material_) return;
  material_ = std::move(m);
  SetMaterialDirty();
}

std::shared_ptr<Texture2D> Graphic::mainTexture() const { return whiteTexture(); }

void Graphic::SetColor(Color c) {
  if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
  color_ = c;
  SetVerticesDirty();
}

void Graphic::Awake() {
  RectTransform::Ensure(*gameObject());
}

void Graphic::OnEnable() { SetAllDirty(); }

void Graphic::OnDisable() {
  // A disabled graphic is not drawn, and enabling marks it again; its layout values are gone.
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

RectTransform& Graphic::rectTransform() const {
  // Before Awake (an inactive object) the rectangle comes with the first look.
  return RectTransform::Ensure(*gameObject());
}

Canvas* Graphic::canvas() const { return Canvas::Above(*gameObject()); }

void Graphic::Enqueue() {
  // An inactive graphic keeps its mark but is not queued; OnEnable marks everything again, which
  // queues it then.
  if (queued_ || !isActiveAndEnabled()) return;
  queued_ = true;
  CanvasUpdateRegistry::Instance().MarkForRebuild(*this);
}

void Graphic::SetVerticesDirty() {
  vertices_dirty_ = true;
  Enqueue();
}

void Graphic::SetMaterialDirty() {
  material_dirty_ = true;
  Enqueue();
}

void Graphic::SetLayoutDirty() {
  layout_dirty_ = true;
  Enqueue();
  if (isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::SetAllDirty() {
  // The first call queues the graphic; the other two then only set their marks. All three are
  // virtual, so a subclass's overrides run as well.
  SetLayoutDirty();
  SetMaterialDirty();
  SetVerticesDirty();
}

void Graphic::OnRectTransformDimensionsChange() {
  // A size set by the layout pass is its result, not a reason to lay out again.
  if (!LayoutRebuilder::IsRebuildingLayout()) SetLayoutDirty();
  // Marked even during the layout pass, because the mesh is built from the rectangle and would
  // otherwise keep the old size.
  SetVerticesDirty();
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  const Rect r = GetPixelAdjustedRect();
  const Color32 c = color_;
  vh.Clear();
  vh.AddVert(Vector3(r.xMin(), r.yMin()), c, Vector4(0, 0));
  vh.AddVert(Vector3(r.xMin(), r.yMax()), c, Vector4(0, 1));
  vh.AddVert(Vector3(r.xMax(), r.yMax()), c, Vector4(1, 1));
  vh.AddVert(Vector3(r.xMax(), r.yMin()), c, Vector4(1, 0));
  // The two triangles share the diagonal from vertex 0 (bottom left) to vertex 2 (top right).
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

void Graphic::Rebuild() {
  // Cleared before the work, so that a mark set while rebuilding, say by an effect, can queue the
  // graphic again instead of being lost.
  queued_ = false;
  layout_dirty_ = false;  // the layout pass ran before the rebuilds
  material_dirty_ = false;
  if (!vertices_dirty_) return;
  vertices_dirty_ = false;
  VertexHelper vh;
  const Rect r = rectTransform().rect();
  if (r.width >= 0.0f && r.height >= 0.0f) OnPopulateMesh(vh);
  for (const Handle<Component>& c : gameObject()->components()) {
    auto* effect = dynamic_cast<BaseMeshEffect*>(c.Get());
    if (effect != nullptr && effect->IsActive()) effect->ModifyMesh(vh);
  }
  // Runs for an empty list too, so that a rectangle of negative size ends up with an empty mesh.
  vh.FillMesh(mesh_);
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!isActiveAndEnabled() || !raycast_target_) return false;
  if (!RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera)) return false;
  // Walks from the graphic's own object to the root; one refusing filter anywhere on the way
  // rejects the hit.
  for (const SceneObject* o = gameObject().Get(); o != nullptr;) {
    bool stop = false;
    for (const Handle<Component>& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* f = dynamic_cast<const CanvasRaycastFilter*>(c.Get())) {
        if (!f->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
      }
      // Only noted here and acted on after the loop, so filters listed after the canvas on the
      // same object still have their say. A disabled canvas was skipped above and does not end the
      // walk.
      if (auto* cv = dynamic_cast<const Canvas*>(c.Get()); cv != nullptr && cv->overrideSorting()) stop = true;
    }
    if (stop) break;
    const ObjectHandle p = o->parent();
    o = p ? p.Get() : nullptr;
  }
  return true;
}

}  // namespace qz::engine
