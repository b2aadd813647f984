/*
 * Tells the component registry, at start-up, which interface components exist and how to read and
 * write their fields by name, so that scene data and copies can fill them without knowing the C++
 * type. Fields with a setter go through it, while plain data members are registered by member
 * pointer. Enums are registered ahead of the classes whose fields use them, and the graphics
 * classes take over their base's fields with Inherit. Once the classes are in place, the frame
 * phases and the screen composite are installed. The script bindings run this same function before
 * they bind their own classes.
 */
#include "engine/ui/ui_classes.h"

#include "engine/component_registry.h"
#include "engine/field_codec.h"
#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_lua.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_composite.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace qz::engine {

namespace {
// Registers a field from a getter and setter pair. T is deduced from the builder and from both
// member pointers, so they must be declared in the class being registered: &Image::color would be
// a Graphic member and fail to match. This is why derived classes call Inherit instead of listing
// base fields again.
template <class T, class V>
void Prop(ComponentRegistry::Builder<T>& b, const char* name, V (T::*get)() const, void (T::*set)(V)) {
  // The lambdas copy the member pointers, so they stay valid after Prop returns. The value is
  // moved into the setter, which saves a second copy of strings and shared pointers.
  b.template Property<V>(name, [get](const T& t) { return (t.*get)(); }, [set](T& t, V v) { (t.*set)(std::move(v)); });
}
// For getters that return a reference, paired with a setter that takes a value. The overload above
// would deduce const V& from one and V from the other and be dropped.
template <class T, class V>
void Prop(ComponentRegistry::Builder<T>& b, const char* name, const V& (T::*get)() const, void (T::*set)(V)) {
  // The getter lambda has a deduced return type, so it hands out a copy and not a reference into
  // the component.
  b.template Property<V>(name, [get](const T& t) { return (t.*get)(); }, [set](T& t, V v) { (t.*set)(std::move(v)); });
}
}  // namespace

void RegisterEngineUiClasses() {
  // The strings are the names used in data, so renaming one breaks scenes that hold it.
  // RegisterCanvasLua lists the same names for scripts, and the two lists have to agree.
  Enums::Register<RenderMode>({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                               {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                               {"WorldSpace", RenderMode::WorldSpace}});
  Enums::Register<CanvasScaler::ScaleMode>({{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                            {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
                                            {"ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize}});
  Enums::Register<CanvasScaler::ScreenMatchMode>({{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                                                  {"Expand", CanvasScaler::ScreenMatchMode::Expand},
                                                  {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
  Enums::Register<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                               {"UpperCenter", TextAnchor::UpperCenter},
                               {"UpperRight", TextAnchor::UpperRight},
                               {"MiddleLeft", TextAnchor::MiddleLeft},
                               {"MiddleCenter", TextAnchor::MiddleCenter},
                               {"MiddleRight", TextAnchor::MiddleRight},
                               {"LowerLeft", TextAnchor::LowerLeft},
                               {"LowerCenter", TextAnchor::LowerCenter},
                               {"LowerRight", TextAnchor::LowerRight}});

  {
    // Only stored values are fields. offsetMin, offsetMax and rect, which scripts can also read,
    // are left out here.
    auto b = ComponentRegistry::Register<RectTransform>("RectTransform");
    Prop(b, "anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    Prop(b, "anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    Prop(b, "pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    Prop(b, "sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    Prop(b, "anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    Prop(b, "anchoredPosition3D", &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D);
  }
  {
    auto b = ComponentRegistry::Register<Canvas>("Canvas");
    Prop(b, "renderMode", &Canvas::renderMode, &Canvas::SetRenderMode);
    Prop(b, "worldCamera", &Canvas::worldCamera, &Canvas::SetWorldCamera);
    Prop(b, "planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance);
    // Copies take the canvas's own values, not those it reports from its root.
    Prop(b, "sortingOrder", &Canvas::ownSortingOrder, &Canvas::SetSortingOrder);
    Prop(b, "overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting);
    // The script properties scaleFactor and referencePixelsPerUnit read through scaleFactor() and
    // referencePixelsPerUnit() instead, so on a nested canvas a script may see another number than
    // the one copied here.
    Prop(b, "scaleFactor", &Canvas::ownScaleFactor, &Canvas::SetScaleFactor);
    Prop(b, "referencePixelsPerUnit", &Canvas::ownReferencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit);
  }
  // These are plain data members, written directly: no setter runs when one of them is loaded.
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
  {
    // Reading converts to Color32, so a colour taken through this field is rounded to bytes. The
    // script property of the same name uses Color itself and is not rounded.
    auto b = ComponentRegistry::Register<Graphic>("Graphic");
    // Scene files give the colour as bytes (as they always have).
    b.Property<Color32>("color", [](const Graphic& g) { return Color32(g.color()); },
                        [](Graphic& g, Color32 c) { g.SetColor(c); });
    Prop(b, "material", &Graphic::material, &Graphic::SetMaterial);
    Prop(b, "raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
  }
  {
    auto b = ComponentRegistry::Register<MaskableGraphic>("MaskableGraphic");
    // Brings in color, material and raycastTarget from Graphic. Image, RawImage and Text then
    // inherit from this class and get those along with maskable, so a new Graphic field needs
    // adding in one place.
    b.Inherit<Graphic>();
    Prop(b, "maskable", &MaskableGraphic::maskable, &MaskableGraphic::SetMaskable);
  }
  {
    auto b = ComponentRegistry::Register<Image>("Image");
    b.Inherit<MaskableGraphic>();
    Prop(b, "sprite", &Image::sprite, &Image::SetSprite);
  }
  {
    auto b = ComponentRegistry::Register<RawImage>("RawImage");
    b.Inherit<MaskableGraphic>();
    Prop(b, "texture", &RawImage::texture, &RawImage::SetTexture);
    Prop(b, "uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
  }
  {
    auto b = ComponentRegistry::Register<Text>("Text");
    b.Inherit<MaskableGraphic>();
    Prop(b, "text", &Text::text, &Text::SetText);
    Prop(b, "font", &Text::font, &Text::SetFont);
    Prop(b, "fontSize", &Text::fontSize, &Text::SetFontSize);
    Prop(b, "alignment", &Text::alignment, &Text::SetAlignment);
    Prop(b, "lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing);
    Prop(b, "supportRichText", &Text::supportRichText, &Text::SetSupportRichText);
  }
  // The members have names such as min_width, but data uses minWidth. RegisterGraphicLua maps the
  // same pairs for scripts.
  ComponentRegistry::Register<LayoutElement>("LayoutElement")
      .Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::min_width)
      .Field("minHeight", &LayoutElement::min_height)
      .Field("preferredWidth", &LayoutElement::preferred_width)
      .Field("preferredHeight", &LayoutElement::preferred_height)
      .Field("flexibleWidth", &LayoutElement::flexible_width)
      .Field("flexibleHeight", &LayoutElement::flexible_height)
      .Field("layoutPriority", &LayoutElement::layout_priority);
  // Makes the class findable by name and gives it no fields of its own.
  ComponentRegistry::RegisterLookupOnly<BaseMeshEffect>("BaseMeshEffect");
  {
    auto b = ComponentRegistry::Register<EventSystem>("EventSystem");
    Prop(b, "pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::SetPixelDragThreshold);
  }
  {
    auto b = ComponentRegistry::Register<Button>("Button");
    Prop(b, "interactable", &Button::interactable, &Button::SetInteractable);
  }
  {
    auto b = ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    Prop(b, "allowSwitchOff", &ToggleGroup::allowSwitchOff, &ToggleGroup::SetAllowSwitchOff);
  }
  {
    auto b = ComponentRegistry::Register<Toggle>("Toggle");
    // Goes through SetIsOn, the same path as a script's assignment, so setting this field can
    // reach listeners and the toggle's group.
    Prop(b, "isOn", &Toggle::isOn, &Toggle::SetIsOn);
    Prop(b, "interactable", &Toggle::interactable, &Toggle::SetInteractable);
    // Uses the handle forms of the getter and setter, since an empty handle can stand for a toggle
    // without a group.
    Prop(b, "group", &Toggle::groupHandle, &Toggle::SetGroupHandle);
  }

  RegisterLayoutClasses();
  // Must stay ahead of the ScrollRect block below, whose movementType field is of this type.
  Enums::Register<ScrollRect::MovementType>({{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                             {"Elastic", ScrollRect::MovementType::Elastic},
                                             {"Clamped", ScrollRect::MovementType::Clamped}});
  {
    auto b = ComponentRegistry::Register<ScrollRect>("ScrollRect");
    Prop(b, "content", &ScrollRect::content, &ScrollRect::SetContent);
    Prop(b, "viewport", &ScrollRect::viewport, &ScrollRect::SetViewport);
    // Continues on the same builder: content and viewport need their setters, while the rest are
    // plain members.
    b.Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  }

  // The last two steps set up running services, not classes. Leaving them out would still let
  // components load, but without the interface's frame phases and the screen picture.
  CanvasUpdateRegistry::Install();
  InstallScreenComposite();
}

}  // namespace qz::engine
