/*
 * Carries a screen point to an interface rectangle in stages: a ray, the point where it meets the
 * rectangle's plane, that point in local space, and a bounds test there. Each stage calls the one
 * before and passes its failure on as false.
 */
#include "engine/ui/rect_transform_utility.h"

#include "engine/camera.h"
#include "engine/math/plane.h"
#include "engine/ui/rect_transform.h"

namespace qz::engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
  if (camera != nullptr) return camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
  // Starting at z = -100 leaves room in front of an overlay plane at z = 0, which the ray then
  // meets at distance 100.
  return Ray(Vector3(screenPoint.x, screenPoint.y, -100.0f), Vector3::forward);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  worldPoint = Vector3::zero;
  const Ray ray = ScreenPointToRay(camera, screenPoint);
  // The plane passes through the pivot and turns with the rectangle, so tilted rectangles are hit
  // correctly; it has no edges, and a hit may lie outside the rectangle.
  const Plane plane(rect.rotation() * Vector3::back, rect.position());
  float enter = 0.0f;
  if (!plane.Raycast(ray, enter)) return false;
  worldPoint = ray.GetPoint(enter);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  localPoint = Vector2::zero;
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  const Vector3 local = rect.InverseTransformPoint(world);
  localPoint = Vector2(local.x, local.y);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  const Rect r = rect.rect();
  // With half-open bounds, a point on the edge shared by two neighbouring rectangles belongs to
  // one of them.
  return local.x >= r.xMin() && local.x < r.xMax() && local.y >= r.yMin() && local.y < r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
  if (camera == nullptr) return Vector2(worldPoint.x, worldPoint.y);
  const Vector3 s = camera->WorldToScreenPoint(worldPoint);
  return Vector2(s.x, s.y);
}

}  // namespace qz::engine
