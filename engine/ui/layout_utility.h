// LayoutUtility: the layout values of a rectangle, gathered from the components of its object.
//
// Every active and enabled component offering LayoutValues takes part. For each value the highest
// layoutPriority among those that set it (a value of 0 or more) wins; among equal priorities the
// largest value. Nothing set gives 0. The preferred size is at least the min size. Values are those
// of the last CalculateLayoutInput* call for the elements that compute them (layout groups).
#pragma once

#include "engine/ui/rect_transform.h"

namespace qz::engine {

class LayoutValues;

struct LayoutUtility {
  struct Sizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
  };
  // axis 0 = width, 1 = height.
  static Sizes GetSizes(const RectTransform& rect, int axis);
  static float GetMinSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).min; }
  static float GetPreferredSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).preferred; }
  static float GetFlexibleSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).flexible; }
  static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
  static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }
};

}  // namespace qz::engine
