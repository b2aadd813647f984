// GuiLayoutTree: the automatic layout of one layout root (a handler's screen, or a window).
//
// The layout pass records the groups and the controls' content sizes (Add*, Begin/End); Arrange
// then places them inside the root's rectangle; every other pass of the frame walks the same
// calls again and takes the placed rectangles in order (Next*). A pass that asks for more than
// the layout pass recorded (the drawn content changed between passes) gets empty rectangles,
// never a wrong index.
//
// Placement: a vertical group stacks its entries top to bottom, a horizontal one left to right,
// kSpacing apart. An entry that expands along the group's direction shares the space left over
// (equally among the expanding ones); across it, an expanding entry takes the group's whole
// width (height), the others their own. A scroll view is an entry that expands both ways; its
// content is a vertical group laid out in the content's own coordinates, as wide as the view and
// as tall as it needs.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace qz::engine::gui {

class GuiLayoutTree {
 public:
  // --- the layout pass ---
  void BeginRoot(Rect area);
  void AddControl(Vector2 size, bool expandWidth, bool expandHeight);
  void BeginGroup(bool horizontal);
  void BeginScroll();
  void EndGroup();
  // Places everything inside the root's area.
  void Arrange();

  // --- other passes ---
  void Rewind();
  Rect NextControl();
  // Enters the next entry's group (an empty one when the entry is not a group).
  void EnterGroup();
  // A scroll view: its rectangle and its content's size; enters the content group.
  struct ScrollSlot {
    Rect view;
    Vector2 content;
  };
  ScrollSlot EnterScroll();
  void LeaveGroup();

  bool empty() const { return groups_.empty(); }

 private:
  struct Entry {
    Vector2 size;  // content size (measured for groups)
    bool expandWidth = false;
    bool expandHeight = false;
    int group = -1;  // child group index
    Rect rect;
  };
  struct Group {
    bool horizontal = false;
    bool scroll = false;  // a scroll view's content
    std::vector<Entry> entries;
    Vector2 measured;
    std::size_t next = 0;  // the cursor of a non-layout pass
  };

  Vector2 Measure(int g);
  void Place(int g, Rect area);
  Entry* TakeEntry();

  Rect area_;
  std::vector<Group> groups_;   // [0] is the root (vertical)
  std::vector<int> stack_;      // open groups; -1 marks a group that did not match the layout
};

}  // namespace qz::engine::gui
