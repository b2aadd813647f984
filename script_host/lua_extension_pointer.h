// LuaExtensionPointer: the LuaExtension shortcuts that turn a pointer event into a point on an
// interface rectangle. The pointer's screen position is seen through its press camera (none: the
// overlay ray from (x, y, -100) along +z).
//   Point2World: where that ray meets the rectangle's plane, in world space;
//   Point2Local: the same point in the rectangle's local coordinates.
// Both give the zero vector when the ray misses the plane (parallel, or the plane behind it).
#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace LuaUsage {

class LuaExtensionPointer {
 public:
  static qz::engine::Vector3 Point2World(const qz::engine::RectTransform& rectTrans,
                                         const qz::engine::PointerEventData& pointer);
  static qz::engine::Vector2 Point2Local(const qz::engine::RectTransform& rectTrans,
                                         const qz::engine::PointerEventData& pointer);
};

}  // namespace LuaUsage
