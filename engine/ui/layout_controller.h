// The roles a component plays in the layout pass (layout_rebuilder.h), besides offering layout
// values (layout_values.h).
//
// A LayoutController sets rectangles: SetLayoutHorizontal is called once every width of the tree
// is known, parents before children, and may set widths and x positions; SetLayoutVertical comes
// after every height is known and sets the heights and y positions. A LayoutGroupController places
// its object's children; a LayoutSelfController sizes its own rectangle and, on one object, runs
// before the groups there. A LayoutIgnorer may take its object out of its parent's layout.
#pragma once

namespace qz::engine {

class LayoutController {
 public:
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;

 protected:
  ~LayoutController() = default;
};

class LayoutGroupController : public LayoutController {
 protected:
  ~LayoutGroupController() = default;
};

class LayoutSelfController : public LayoutController {
 protected:
  ~LayoutSelfController() = default;
};

class LayoutIgnorer {
 public:
  virtual bool IgnoresLayout() const = 0;

 protected:
  ~LayoutIgnorer() = default;
};

}  // namespace qz::engine
