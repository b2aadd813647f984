// CanvasScaler: sets its root canvas's scale factor from the screen size.
//
// ScaleWithScreenSize with MatchWidthOrHeight: scale = 2^lerp(log2(W / refW), log2(H / refH), match);
// Expand: the smaller of W / refW and H / refH; Shrink: the larger. ConstantPixelSize (and
// ConstantPhysicalSize, which this engine has no physical screen for) use scaleFactor.
//
// The scaler applies in its own update, which runs at the start of each frame before the
// components' updates: a change to its values (or to the screen) shows from the next frame on.
// Enabling a scaler applies it at once. A scaler on a nested canvas does nothing.
#pragma once

#include "engine/component.h"
#include "engine/math/vector2.h"

namespace qz::engine {

class Canvas;

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  void OnEnable() override;
  void OnDisable() override;

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;
  float referencePixelsPerUnit = 100.0f;

  // The scale its mode gives for a screen of w x h pixels.
  float ScaleFor(int w, int h) const;
  // Applies the scale to the canvas on its object (when that is a root canvas).
  void Handle();
};

}  // namespace qz::engine
