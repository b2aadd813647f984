// Start-up registration of the interface model: the component classes (RectTransform, Canvas,
// CanvasScaler, Graphic, MaskableGraphic, Image, RawImage, Text, LayoutElement, EventSystem, Button,
// Toggle, ToggleGroup;
// BaseMeshEffect for lookups) with their scene fields, the enums of those fields, and the frame phases
// (CanvasUpdateRegistry::Install), and the screen picture's provider (screen_composite.h). Call once at start (RegisterEverything); again changes nothing.
//
// Scene fields (names as the scripts' properties): RectTransform anchorMin, anchorMax, pivot,
// sizeDelta, anchoredPosition (Vector2), anchoredPosition3D (Vector3); Canvas renderMode
// (ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace), worldCamera, planeDistance, sortingOrder,
// overrideSorting, scaleFactor, referencePixelsPerUnit; CanvasScaler uiScaleMode, referenceResolution,
// screenMatchMode, matchWidthOrHeight, scaleFactor, referencePixelsPerUnit; Graphic color (Color32
// bytes), material, raycastTarget; MaskableGraphic maskable; Image sprite; RawImage texture,
// uvRect; Text text, font, fontSize, alignment (UpperLeft .. LowerRight), lineSpacing,
// supportRichText; LayoutElement ignoreLayout, minWidth, minHeight, preferredWidth,
// preferredHeight, flexibleWidth, flexibleHeight, layoutPriority; EventSystem pixelDragThreshold;
// Button interactable; ToggleGroup allowSwitchOff; Toggle isOn, interactable, group.
// Dropdown options ({text, image} records), value, captionText, captionImage.
// ScrollRect content, viewport, horizontal, vertical, movementType (Unrestricted, Elastic, Clamped),
// elasticity, inertia, decelerationRate, scrollSensitivity.
#pragma once

namespace qz::lua {
class Registry;
}

namespace qz::engine {

void RegisterEngineUiClasses();

// Script-facing classes of the interface model (see engine/README.md, "Interface model").
// Add with qz::lua::Bindings::Add(&RegisterEngineUiLua) after RegisterEngineLua and
// RegisterAssetsLua.
void RegisterEngineUiLua(qz::lua::Registry& r);

}  // namespace qz::engine
