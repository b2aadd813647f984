// Utils::RectTransfomr2PointerData: a pointer event turned into a world point on a rectangle.
#include "engine/math/vector3.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "script_host/utils.h"

namespace LuaUsage {

qz::engine::Vector3 Utils::RectTransfomr2PointerData(const qz::engine::RectTransform& rectTrans,
                                                     const qz::engine::PointerEventData& pointerEvtData) {
  qz::engine::Vector3 world;
  if (!qz::engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
          rectTrans, pointerEvtData.position, pointerEvtData.pressEventCamera(), world))
    return qz::engine::Vector3();
  return world;
}

}  // namespace LuaUsage
