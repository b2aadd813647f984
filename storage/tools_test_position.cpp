// Tools_test::GoConvertToGoPosition.
#include <stdexcept>

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "storage/tools_test_helper.h"

qz::engine::Vector2 Tools_test::GoConvertToGoPosition(const qz::engine::ObjectHandle& go1,
                                                      const qz::engine::ObjectHandle& go2,
                                                      const qz::engine::Handle<qz::engine::Camera>& cam) {
  using qz::engine::RectTransformUtility;
  if (!go1) throw std::invalid_argument("GoConvertToGoPosition: go1 is absent");
  if (!go2) throw std::invalid_argument("GoConvertToGoPosition: go2 is absent");
  const auto* rect = dynamic_cast<const qz::engine::RectTransform*>(&go1->transform());
  if (!rect) throw std::invalid_argument("GoConvertToGoPosition: " + go1->name() + " has no RectTransform");
  const qz::engine::Camera* camera = cam.Get();
  const qz::engine::Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, go2->transform().position());
  qz::engine::Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, camera, local)) return {};
  return local;
}
