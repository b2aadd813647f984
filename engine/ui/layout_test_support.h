// Test fixture of the layout pieces: a canvas, a group rectangle on it, children with layout
// values, and where a child ended up, measured from the group's top-left corner.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_test_support.h"

namespace qz::engine {

// A child's box: x from the parent's left edge, y from its top edge (downwards), and its size.
struct Box {
  float x, y, w, h;
};
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "{x " << b.x << ", y " << b.y << ", w " << b.w << ", h " << b.h << "}";
}

class LayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = &NewRect("Canvas");
    canvas_->gameObject()->AddComponent<Canvas>();
  }
  // A rectangle of `w` x `h` centred on the canvas (or under `parent`).
  RectTransform& NewBox(const char* name, float w, float h, RectTransform* parent = nullptr) {
    RectTransform& r = NewRect(name, parent != nullptr ? parent : canvas_);
    r.SetSizeDelta({w, h});
    return r;
  }
  // A child of `parent` whose LayoutElement offers these widths and heights (-1 = not set).
  static Handle<LayoutElement> NewElement(const char* name, RectTransform& parent, float minW, float prefW, float flexW,
                                          float minH = -1, float prefH = -1, float flexH = -1) {
    RectTransform& r = NewRect(name, &parent);
    auto e = r.gameObject()->AddComponent<LayoutElement>();
    e->min_width = minW;
    e->preferred_width = prefW;
    e->flexible_width = flexW;
    e->min_height = minH;
    e->preferred_height = prefH;
    e->flexible_height = flexH;
    return e;
  }
  static RectTransform& RectOf(const Component& c) { return static_cast<RectTransform&>(c.gameObject()->transform()); }
  static Box Placed(const RectTransform& child) {
    const auto* parent = dynamic_cast<const RectTransform*>(child.parent().Get());
    const Rect pr = parent != nullptr ? parent->rect() : Rect();
    const Rect r = child.rect();
    const Vector3 at = child.localPosition();
    return {at.x + r.xMin() - pr.xMin(), pr.yMax() - (at.y + r.yMax()), r.width, r.height};
  }

  RectTransform* canvas_ = nullptr;
};

inline void ExpectBox(const Box& got, const Box& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what << " x; got " << got;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what << " y; got " << got;
  EXPECT_NEAR(got.w, want.w, 1e-3) << what << " w; got " << got;
  EXPECT_NEAR(got.h, want.h, 1e-3) << what << " h; got " << got;
}

}  // namespace qz::engine
