/*
 * Both conversions give the pointer's screen position and press camera to RectTransformUtility and
 * return the point it writes only when it reports a hit.
 */
#include "script_host/lua_extension_pointer.h"

#include "engine/ui/rect_transform_utility.h"

namespace LuaUsage {

using qz::engine::RectTransformUtility;

qz::engine::Vector3 LuaExtensionPointer::Point2World(const qz::engine::RectTransform& rectTrans,
                                                     const qz::engine::PointerEventData& pointer) {
  qz::engine::Vector3 world;
  if (RectTransformUtility::ScreenPointToWorldPointInRectangle(rectTrans, pointer.position, pointer.pressEventCamera(),
                                                               world)) {
    return world;
  }
  // A miss ignores whatever the call left in world.
  return {};
}

qz::engine::Vector2 LuaExtensionPointer::Point2Local(const qz::engine::RectTransform& rectTrans,
                                                     const qz::engine::PointerEventData& pointer) {
  qz::engine::Vector2 local;
  if (RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTrans, pointer.position, pointer.pressEventCamera(),
                                                               local)) {
    return local;
  }
  // A hit exactly on the rectangle's local origin is also zero, so the value alone does not tell a
  // miss.
  return {};
}

}  // namespace LuaUsage
