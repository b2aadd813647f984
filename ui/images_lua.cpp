// BaseImage, CircleImage and LuaUsage.UICircle for scripts.
//
// Field changes of CircleImage redraw nothing by themselves: scripts call SetVerticesDirty().
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <memory>
#include <optional>

#include "binding/registry.h"
#include "engine/camera.h"
#include "engine/math/value_types_lua.h"
#include "ui/base_image.h"
#include "ui/circle_image.h"
#include "ui/ui_circle.h"
#include "ui/ui_lua.h"

namespace {

using qz::engine::Camera;
using qz::engine::Handle;
using qz::engine::Sprite;
using qz::engine::Vector2;

// One template serves both image classes, so the camera argument is handled the same way for each.
// The image is taken by const reference: a hit test asked by a script can't change it.
template <class T>
bool HitTest(const T& image, Vector2 screenPoint, std::optional<Handle<Camera>> eventCamera) {
  // Two cases end in a null camera: no camera argument at all, and a handle that tests false. The
  // optional has to be tested first, because dereferencing an empty one is undefined. Get() is
  // reached only for a handle that tests true.
  const Camera* cam = eventCamera && *eventCamera ? eventCamera->Get() : nullptr;
  return image.IsRaycastLocationValid(screenPoint, cam);
}

}  // namespace

// Binds the three classes to their script names. These strings are what scripts look members up
// by, so renaming one here breaks scripts even though the C++ still builds.
void RegisterImagesLua(qz::lua::Registry& r) {
  using qz::engine::MaskableGraphic;
  // The two sprite properties write through SetSprite and SetOverrideSprite, and the shared_ptr
  // arrives by value and is moved on, which saves a reference count change. From mainTexture to
  // layoutPriority just a getter is given.
  r.Class<BaseImage, MaskableGraphic>("BaseImage")
      .Property("sprite", [](const BaseImage& i) { return i.sprite(); },
                [](BaseImage& i, std::shared_ptr<Sprite> s) { i.SetSprite(std::move(s)); })
      .Property("overrideSprite", [](const BaseImage& i) { return i.overrideSprite(); },
                [](BaseImage& i, std::shared_ptr<Sprite> s) { i.SetOverrideSprite(std::move(s)); })
      .Property("mainTexture", [](const BaseImage& i) { return i.mainTexture(); })
      .Property("pixelsPerUnit", &BaseImage::pixelsPerUnit)
      .Property("minWidth", [](const BaseImage& i) { return i.minWidth(); })
      .Property("preferredWidth", [](const BaseImage& i) { return i.preferredWidth(); })
      .Property("flexibleWidth", [](const BaseImage& i) { return i.flexibleWidth(); })
      .Property("minHeight", [](const BaseImage& i) { return i.minHeight(); })
      .Property("preferredHeight", [](const BaseImage& i) { return i.preferredHeight(); })
      .Property("flexibleHeight", [](const BaseImage& i) { return i.flexibleHeight(); })
      .Property("layoutPriority", [](const BaseImage& i) { return i.layoutPriority(); })
      .Method("OnBeforeSerialize", &BaseImage::OnBeforeSerialize)
      .Method("OnAfterDeserialize", &BaseImage::OnAfterDeserialize)
      .Method("CalculateLayoutInputHorizontal", &BaseImage::CalculateLayoutInputHorizontal)
      .Method("CalculateLayoutInputVertical", &BaseImage::CalculateLayoutInputVertical)
      .Method("IsRaycastLocationValid", &HitTest<BaseImage>);

  // Fields are bound by member address, so a script's write runs no code of the class. The
  // spelling "segements" follows the C++ member and is the one scripts must use.
  r.Class<CircleImage, BaseImage>("CircleImage")
      .Field("fillPercent", &CircleImage::fillPercent)
      .Field("fill", &CircleImage::fill)
      .Field("thickness", &CircleImage::thickness)
      .Field("segements", &CircleImage::segements)
      .Method("IsRaycastLocationValid", &HitTest<CircleImage>);

  // Unlike the plain fields of CircleImage, segments is written through SetSegments, so the class
  // takes part in each change.
  r.Namespace("LuaUsage")
      .Class<LuaUsage::UICircle, qz::engine::RawImage>("UICircle")
      .Property("segments", &LuaUsage::UICircle::segments, &LuaUsage::UICircle::SetSegments);
}
