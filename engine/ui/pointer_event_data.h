// PointerEventData: what the event system knows about one pointer, handed to every handler.
//
// Screen positions are pixels from the bottom-left. `delta` is the movement since the pointer's
// previous frame. The raycast results name the topmost graphic's object under the pointer now
// (pointerCurrentRaycast) and when it was pressed (pointerPressRaycast), with the world point where
// the ray met that graphic's rectangle; an empty result has no object. `pressEventCamera` is the
// camera of the canvas hit at the press (null for an overlay canvas or no hit), so a handler can
// turn `position` into a point on a rectangle the way the press saw it.
#pragma once

#include <memory>

#include "engine/camera.h"
#include "engine/handle.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace qz::engine {

class EventSystem;

struct RaycastResult {
  ObjectHandle gameObject;
  Vector3 worldPosition;
  Vector2 screenPosition;
  Handle<Camera> eventCamera;  // empty for an overlay canvas
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  PointerEventData() = default;

  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  // The objects that received enter, down (or would take the click) and the drag.
  ObjectHandle pointerEnter;
  ObjectHandle pointerPress;
  ObjectHandle rawPointerPress;
  ObjectHandle pointerDrag;

  const Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera ? pointerPressRaycast.eventCamera.Get() : nullptr; }
  const Camera* enterEventCamera() const {
    return pointerCurrentRaycast.eventCamera ? pointerCurrentRaycast.eventCamera.Get() : nullptr;
  }
  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace qz::engine
