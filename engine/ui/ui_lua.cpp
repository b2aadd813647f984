// Script-facing classes of the interface model.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <lua.hpp>

#include <array>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "engine/camera.h"
#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system_lua.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_lua.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect_lua.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_classes.h"
#include "engine/ui/vertex_helper.h"

namespace qz::engine {

namespace {

using VertexRef = std::shared_ptr<UIVertex>;
using CameraArg = std::optional<Handle<Camera>>;

// Gives a null camera both when the script passes none and when the handle it passes is empty. The
// optional is tested first, since reading an empty one is undefined.
const Camera* CameraOf(const CameraArg& c) { return c && *c ? c->Get() : nullptr; }

// A null entry becomes a default vertex and is not skipped, so later vertices keep their positions
// and the index list given to AddUIVertexStream still points at the right ones.
std::vector<UIVertex> Values(const std::vector<VertexRef>& list) {
  std::vector<UIVertex> out;
  out.reserve(list.size());
  for (const VertexRef& v : list) out.push_back(v ? *v : UIVertex{});
  return out;
}

// Makes a separate shared copy of each vertex. A script can keep or edit these without touching
// the helper they came from, and has to add them back for an edit to count.
std::vector<VertexRef> Refs(const std::vector<UIVertex>& list) {
  std::vector<VertexRef> out;
  out.reserve(list.size());
  for (const UIVertex& v : list) out.push_back(std::make_shared<UIVertex>(v));
  return out;
}

// Writes `values` into the script's list (1-based, the rest cleared) when one was given, as the
// engine fills a list it is handed; the values also come back as the result.
std::vector<VertexRef> FillList(std::optional<qz::lua::LuaTable>& list, std::vector<VertexRef> values) {
  if (list) {
    // The old length is read before writing, because writing may lengthen the list and the
    // leftover entries could no longer be told apart.
    const int old = list->Length();
    for (std::size_t i = 0; i < values.size(); ++i) list->Set(static_cast<int>(i) + 1, values[i]);
    // Clears what the new values did not overwrite. With 9 old entries and 6 values, slots 1 to 6
    // are written and 7 to 9 set to nil; with 6 old and 9 new, the loop does not run.
    for (int i = static_cast<int>(values.size()) + 1; i <= old; ++i) list->Set(i, nullptr);
  }
  // The result shares its vertices with the script's list, so an edit through one is seen through
  // the other.
  return values;
}

void RegisterVertexLua(qz::lua::Registry& r) {
  using V = UIVertex;
  // Vertices are shared objects, but their vectors and colours are read and written by value: a
  // script changes a copy and must assign it back, as in v.position = p. simpleVert makes a new
  // vertex on each read, so editing one does not change the next.
  r.Class<V>("UIVertex")
      .Constructor([] { return std::make_shared<V>(); })
      .StaticProperty("simpleVert", [] { return std::make_shared<V>(V::simpleVert()); })
      .Property("position", [](const V& v) { return v.position; }, [](V& v, Vector3 p) { v.position = p; })
      .Property("normal", [](const V& v) { return v.normal; }, [](V& v, Vector3 n) { v.normal = n; })
      .Property("tangent", [](const V& v) { return v.tangent; }, [](V& v, Vector4 t) { v.tangent = t; })
      .Property("color", [](const V& v) { return v.color; }, [](V& v, Color32 c) { v.color = c; })
      .Property("uv0", [](const V& v) { return v.uv0; }, [](V& v, Vector4 uv) { v.uv0 = uv; })
      .Property("uv1", [](const V& v) { return v.uv1; }, [](V& v, Vector4 uv) { v.uv1 = uv; })
      .Property("uv2", [](const V& v) { return v.uv2; }, [](V& v, Vector4 uv) { v.uv2 = uv; })
      .Property("uv3", [](const V& v) { return v.uv3; }, [](V& v, Vector4 uv) { v.uv3 = uv; });

  using H = VertexHelper;
  using qz::lua::overloads;
  // Dispose has an empty body, so a helper keeps its contents and can still be used after it;
  // Clear is the call that empties it. The AddVert overloads take 1, 3, 6 and 8 arguments, so the
  // count alone tells them apart.
  r.Class<H>("VertexHelper")
      .Constructor([] { return std::make_shared<H>(); })
      .Property("currentVertCount", &H::currentVertCount)
      .Property("currentIndexCount", &H::currentIndexCount)
      .Method("Clear", &H::Clear)
      .Method("Dispose", [](H&) {})
      .Method("AddVert", overloads([](H& h, const V& v) { h.AddVert(v); },
                                   [](H& h, Vector3 p, Color32 c, Vector4 uv0) { h.AddVert(p, c, uv0); },
                                   [](H& h, Vector3 p, Color32 c, Vector4 uv0, Vector4 uv1, Vector3 n, Vector4 t) {
                                     h.AddVert(p, c, uv0, uv1, n, t);
                                   },
                                   [](H& h, Vector3 p, Color32 c, Vector4 uv0, Vector4 uv1, Vector4 uv2, Vector4 uv3,
                                      Vector3 n, Vector4 t) { h.AddVert(p, c, uv0, uv1, uv2, uv3, n, t); }))
      .Method("AddTriangle", &H::AddTriangle)
      .Method("AddUIVertexQuad",
              [](H& h, const std::vector<VertexRef>& quad) {
                // Checked before the indexing below, which would read past the end of a shorter
                // list. A longer list is refused too, not cut off.
                if (quad.size() != 4) throw std::invalid_argument("AddUIVertexQuad: a quad has 4 vertices");
                // A null corner becomes a default vertex, as in Values, so the four keep their
                // order.
                h.AddUIVertexQuad({quad[0] ? *quad[0] : V{}, quad[1] ? *quad[1] : V{}, quad[2] ? *quad[2] : V{},
                                   quad[3] ? *quad[3] : V{}});
              })
      .Method("AddUIVertexStream", [](H& h, const std::vector<VertexRef>& verts,
                                      const std::vector<int>& indices) { h.AddUIVertexStream(Values(verts), indices); })
      .Method("AddUIVertexTriangleStream",
              [](H& h, const std::vector<VertexRef>& stream) { h.AddUIVertexTriangleStream(Values(stream)); })
      .Method("GetUIVertexStream", [](const H& h, std::optional<qz::lua::LuaTable> list) {
        // The stream is copied out of the helper first, so filling the script's list cannot change
        // the mesh.
        return FillList(list, Refs(h.GetUIVertexStream()));
      })
      // The engine's `ref UIVertex`: the script's vertex is filled in place (and returned).
      .Method("PopulateUIVertex", [](const H& h, VertexRef v, int i) {
        // With no vertex given, one is made, so the assignment below has a target and the script
        // still gets its result.
        if (!v) v = std::make_shared<V>();
        *v = h.PopulateUIVertex(i);
        // The vertex object itself was overwritten, not replaced, so the variable the script
        // passed in shows the new values as well.
        return v;
      })
      .Method("SetUIVertex", [](H& h, const V& v, int i) { h.SetUIVertex(v, i); });
}

// Binds RectTransform, its Axis enum and the screen point helpers. The helpers take the rectangle
// as a handle and the camera as optional, so a script may pass an empty handle or leave the camera
// out.
void RegisterRectTransformLua(qz::lua::Registry& r) {
  using R = RectTransform;
  r.Class<R, Transform>("RectTransform")
      .Property("anchorMin", &R::anchorMin, &R::SetAnchorMin)
      .Property("anchorMax", &R::anchorMax, &R::SetAnchorMax)
      .Property("pivot", &R::pivot, &R::SetPivot)
      .Property("sizeDelta", &R::sizeDelta, &R::SetSizeDelta)
      .Property("anchoredPosition", &R::anchoredPosition, &R::SetAnchoredPosition)
      .Property("anchoredPosition3D", &R::anchoredPosition3D, &R::SetAnchoredPosition3D)
      .Property("offsetMin", &R::offsetMin, &R::SetOffsetMin)
      .Property("offsetMax", &R::offsetMax, &R::SetOffsetMax)
      .Property("rect", &R::rect)
      .Method("SetSizeWithCurrentAnchors", &R::SetSizeWithCurrentAnchors)
      // GetWorldCorners(corners): fills the script's table 1..4 (BL, TL, TR, BR) and returns it.
      .Method("GetWorldCorners",
              [](const R& t, std::optional<qz::lua::LuaTable> corners, lua_State* L) {
                const auto c = t.GetWorldCorners();
                // Without a table from the script, a new one is made on the Lua stack and held
                // through a reference.
                if (!corners) {
                  lua_newtable(L);
                  corners = qz::lua::LuaTable(qz::lua::LuaRef::FromStack(L, -1));
                  // Removes the table that lua_newtable pushed, so the stack is as high as before.
                  // The reference taken above keeps the table alive.
                  lua_pop(L, 1);
                }
                // Lua lists start at 1 and the array at 0, so c[0] goes to slot 1 and c[3] to slot
                // 4. Entries beyond the fourth in a script's table are left alone.
                for (int i = 0; i < 4; ++i) corners->Set(i + 1, c[static_cast<std::size_t>(i)]);
                return *corners;
              })
      .Method("GetLocalCorners", [](const R& t) {
        // Unlike GetWorldCorners, this takes no table and returns a new list on each call.
        const auto c = t.GetLocalCorners();
        return std::vector<Vector3>(c.begin(), c.end());
      });
  // Placed under the class name, so scripts write RectTransform.Axis.Horizontal, the kind of value
  // SetSizeWithCurrentAnchors takes.
  r.Namespace("RectTransform").Enum<R::Axis>("Axis", {{"Horizontal", R::Axis::Horizontal}, {"Vertical", R::Axis::Vertical}});

  using U = RectTransformUtility;
  r.Class<U>("RectTransformUtility")
      // (hit, localPoint): the engine's out parameter comes back as the second result.
      .StaticMethod("ScreenPointToLocalPointInRectangle",
                    [](const Handle<R>& rect, Vector2 sp, CameraArg cam) {
                      Vector2 local;
                      // The handle is tested before it is dereferenced, so an empty rectangle
                      // gives false and the call is never made. Scripts should use the point only
                      // when the first result is true.
                      const bool hit = rect && U::ScreenPointToLocalPointInRectangle(*rect, sp, CameraOf(cam), local);
                      return std::make_tuple(hit, local);
                    })
      .StaticMethod("ScreenPointToWorldPointInRectangle",
                    [](const Handle<R>& rect, Vector2 sp, CameraArg cam) {
                      Vector3 world;
                      // Same pattern as the local version, with a Vector3 in world space as the
                      // second result.
                      const bool hit = rect && U::ScreenPointToWorldPointInRectangle(*rect, sp, CameraOf(cam), world);
                      return std::make_tuple(hit, world);
                    })
      .StaticMethod("RectangleContainsScreenPoint",
                    [](const Handle<R>& rect, Vector2 sp, CameraArg cam) {
                      // Has no point to return, so an empty rectangle simply counts as not
                      // containing it.
                      return rect && U::RectangleContainsScreenPoint(*rect, sp, CameraOf(cam));
                    })
      .StaticMethod("WorldToScreenPoint", [](CameraArg cam, Vector3 world) { return U::WorldToScreenPoint(CameraOf(cam), world); })
      .StaticMethod("ScreenPointToRay", [](CameraArg cam, Vector2 sp) { return U::ScreenPointToRay(CameraOf(cam), sp); });
}

// Binds Canvas and CanvasScaler with the enums they use. RenderMode goes in the empty namespace
// and is a global name, while the scaler's enums sit under CanvasScaler.
void RegisterCanvasLua(qz::lua::Registry& r) {
  r.Namespace("").Enum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                  {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                  {"WorldSpace", RenderMode::WorldSpace}});
  using C = Canvas;
  // Setting worldCamera to nil passes an empty handle, which clears it. sortingOrder, scaleFactor
  // and referencePixelsPerUnit read the value the canvas reports, which may come from its root,
  // but write the canvas's own; a script may therefore not read back what it just set.
  // isRootCanvas and rootCanvas are read-only.
  r.Class<C, Component>("Canvas")
      .Property("renderMode", &C::renderMode, &C::SetRenderMode)
      .Property("worldCamera", &C::worldCamera,
                [](C& c, std::optional<Handle<Camera>> cam) { c.SetWorldCamera(cam.value_or(Handle<Camera>())); })
      .Property("planeDistance", &C::planeDistance, &C::SetPlaneDistance)
      .Property("sortingOrder", &C::sortingOrder, &C::SetSortingOrder)
      .Property("overrideSorting", &C::overrideSorting, &C::SetOverrideSorting)
      .Property("scaleFactor", &C::scaleFactor, &C::SetScaleFactor)
      .Property("referencePixelsPerUnit", &C::referencePixelsPerUnit, &C::SetReferencePixelsPerUnit)
      .Property("isRootCanvas", &C::isRootCanvas)
      .Property("rootCanvas", [](const C& c) { return Handle<C>::From(&c.rootCanvas()); })
      .StaticMethod("ForceUpdateCanvases", &C::ForceUpdateCanvases);

  using S = CanvasScaler;
  // The lambdas read and write plain members, so an assignment only stores the value and calls
  // nothing on the canvas here.
  r.Class<S, Component>("CanvasScaler")
      .Property("uiScaleMode", [](const S& s) { return s.uiScaleMode; }, [](S& s, S::ScaleMode m) { s.uiScaleMode = m; })
      .Property("referenceResolution", [](const S& s) { return s.referenceResolution; },
                [](S& s, Vector2 v) { s.referenceResolution = v; })
      .Property("screenMatchMode", [](const S& s) { return s.screenMatchMode; },
                [](S& s, S::ScreenMatchMode m) { s.screenMatchMode = m; })
      .Property("matchWidthOrHeight", [](const S& s) { return s.matchWidthOrHeight; },
                [](S& s, float v) { s.matchWidthOrHeight = v; })
      .Property("scaleFactor", [](const S& s) { return s.scaleFactor; }, [](S& s, float v) { s.scaleFactor = v; })
      .Property("referencePixelsPerUnit", [](const S& s) { return s.referencePixelsPerUnit; },
                [](S& s, float v) { s.referencePixelsPerUnit = v; });
  r.Namespace("CanvasScaler")
      .Enum<S::ScaleMode>("ScaleMode", {{"ConstantPixelSize", S::ScaleMode::ConstantPixelSize},
                                        {"ScaleWithScreenSize", S::ScaleMode::ScaleWithScreenSize},
                                        {"ConstantPhysicalSize", S::ScaleMode::ConstantPhysicalSize}});
  // Asks for the same namespace again and adds a second enum beside ScaleMode.
  r.Namespace("CanvasScaler")
      .Enum<S::ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", S::ScreenMatchMode::MatchWidthOrHeight},
                                                    {"Expand", S::ScreenMatchMode::Expand},
                                                    {"Shrink", S::ScreenMatchMode::Shrink}});
}

void RegisterGraphicLua(qz::lua::Registry& r) {
  using G = Graphic;
  // depth is a fixed -1 whatever the graphic, so scripts cannot order graphics by it. mainTexture,
  // canvas and rectTransform have no setter. canvas is passed on as a pointer and rectTransform as
  // the address of a reference, so only the first may be null. Raycast accepts a missing camera
  // through CameraOf.
  r.Class<G, Component>("Graphic")
      .Property("color", &G::color, &G::SetColor)
      .Property("raycastTarget", &G::raycastTarget, &G::SetRaycastTarget)
      .Property("material", &G::material, &G::SetMaterial)
      .Property("mainTexture", &G::mainTexture)
      .Property("canvas", [](const G& g) { return Handle<Canvas>::From(g.canvas()); })
      .Property("rectTransform", [](const G& g) { return Handle<RectTransform>::From(&g.rectTransform()); })
      .Property("depth", [](const G&) { return -1; })
      .StaticProperty("defaultGraphicMaterial", [] { return G::defaultMaterial(); })
      .Method("SetVerticesDirty", &G::SetVerticesDirty)
      .Method("SetMaterialDirty", &G::SetMaterialDirty)
      .Method("SetLayoutDirty", &G::SetLayoutDirty)
      .Method("SetAllDirty", &G::SetAllDirty)
      .Method("GetPixelAdjustedRect", &G::GetPixelAdjustedRect)
      .Method("Raycast", [](const G& g, Vector2 sp, CameraArg cam) { return g.Raycast(sp, CameraOf(cam)); });
  // Names Graphic as its base, so color, material and the dirty calls are not bound again here.
  // Text, Image and RawImage below build on this class in turn.
  r.Class<MaskableGraphic, G>("MaskableGraphic")
      .Property("maskable", &MaskableGraphic::maskable, &MaskableGraphic::SetMaskable);

  // The same nine names as in RegisterEngineUiClasses; a value added to one list is needed in the
  // other, or scenes and scripts will differ.
  r.Namespace("").Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                  {"UpperCenter", TextAnchor::UpperCenter},
                                                  {"UpperRight", TextAnchor::UpperRight},
                                                  {"MiddleLeft", TextAnchor::MiddleLeft},
                                                  {"MiddleCenter", TextAnchor::MiddleCenter},
                                                  {"MiddleRight", TextAnchor::MiddleRight},
                                                  {"LowerLeft", TextAnchor::LowerLeft},
                                                  {"LowerCenter", TextAnchor::LowerCenter},
                                                  {"LowerRight", TextAnchor::LowerRight}});
  using T = Text;
  // Setting text to nil stores an empty string, so scripts need no check of their own. The
  // preferred sizes are results of the text and its settings, and are read-only.
  r.Class<T, MaskableGraphic>("Text")
      .Property("text", &T::text, [](T& t, std::optional<std::string> s) { t.SetText(s.value_or("")); })
      .Property("font", &T::font, &T::SetFont)
      .Property("fontSize", &T::fontSize, &T::SetFontSize)
      .Property("alignment", &T::alignment, &T::SetAlignment)
      .Property("lineSpacing", &T::lineSpacing, &T::SetLineSpacing)
      .Property("supportRichText", &T::supportRichText, &T::SetSupportRichText)
      .Property("preferredWidth", &T::preferredWidth)
      .Property("preferredHeight", &T::preferredHeight);

  // Only the sprite can be set; pixelsPerUnit and the preferred sizes are for reading.
  r.Class<Image, MaskableGraphic>("Image")
      .Property("sprite", &Image::sprite, &Image::SetSprite)
      .Property("pixelsPerUnit", &Image::pixelsPerUnit)
      .Property("preferredWidth", &Image::preferredWidth)
      .Property("preferredHeight", &Image::preferredHeight);
  r.Class<RawImage, MaskableGraphic>("RawImage")
      .Property("texture", &RawImage::texture, &RawImage::SetTexture)
      .Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect)
      .Property("preferredWidth", &RawImage::preferredWidth)
      .Property("preferredHeight", &RawImage::preferredHeight);
  r.Class<DataUtility>("DataUtility").StaticMethod("GetOuterUV", [](const std::shared_ptr<Sprite>& s) {
    // Hands over a borrowed pointer, which is null for a nil sprite. The shared pointer argument
    // keeps a sprite alive for the length of the call.
    return DataUtility::GetOuterUV(s.get());
  });

  using L = LayoutElement;
  // Bound with Field, so scripts write the members directly. The names match the scene fields in
  // ui_classes.cpp.
  r.Class<L, Component>("LayoutElement")
      .Field("ignoreLayout", &L::ignoreLayout)
      .Field("minWidth", &L::min_width)
      .Field("minHeight", &L::min_height)
      .Field("preferredWidth", &L::preferred_width)
      .Field("preferredHeight", &L::preferred_height)
      .Field("flexibleWidth", &L::flexible_width)
      .Field("flexibleHeight", &L::flexible_height)
      .Field("layoutPriority", &L::layout_priority);

  // Gives scripts the effect's graphic and its active state, both for reading only. The graphic
  // comes back as a handle, not as an owned object.
  r.Class<BaseMeshEffect, Component>("BaseMeshEffect")
      .Property("graphic", [](const BaseMeshEffect& e) { return Handle<Graphic>::From(e.graphic()); })
      .Method("IsActive", &BaseMeshEffect::IsActive);
}

}  // namespace

// Runs the C++ registration first, so that component names such as "Toggle" are known to
// AddComponent, and then binds the script classes group by group. A new interface class needs an
// entry in both: without the first, scripts cannot add it by name, and without the second they
// cannot reach its properties.
void RegisterEngineUiLua(qz::lua::Registry& r) {
  // Repeating this call changes nothing, so it does no harm when start-up has already made it.
  RegisterEngineUiClasses();
  RegisterVertexLua(r);
  RegisterRectTransformLua(r);
  RegisterCanvasLua(r);
  RegisterGraphicLua(r);
  RegisterEventSystemLua(r);
  RegisterButtonLua(r);
  RegisterToggleLua(r);
  RegisterLayoutLua(r);
  RegisterScrollRectLua(r);
}

}  // namespace qz::engine
