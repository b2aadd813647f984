// The layout values an object offers to a layout (the seven values of a layout element).
// -1 means "not set" for the preferred and flexible values.
//
// The layout pass (layout_rebuilder.h) calls CalculateLayoutInputHorizontal on every element of a
// layout tree, children before their parent, before it reads any width; then the same for the
// heights with CalculateLayoutInputVertical. Elements whose values need no work keep the no-ops.
#pragma once

namespace qz::engine {

class LayoutValues {
 public:
  virtual float minWidth() const { return 0.0f; }
  virtual float minHeight() const { return 0.0f; }
  virtual float preferredWidth() const { return 0.0f; }
  virtual float preferredHeight() const { return 0.0f; }
  virtual float flexibleWidth() const { return -1.0f; }
  virtual float flexibleHeight() const { return -1.0f; }
  virtual int layoutPriority() const { return 0; }
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}

 protected:
  ~LayoutValues() = default;
};

}  // namespace qz::engine
