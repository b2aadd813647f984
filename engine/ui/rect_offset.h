// RectOffset: the padding of a layout group, in whole units from each edge of its rectangle.
//
// Groups hold theirs shared (std::shared_ptr), so a script that changes `group.padding.left` changes
// the group's own padding, as the engine's reference type does; the change is laid out with the
// group's next layout pass (assigning a new padding marks the group at once).
#pragma once

namespace qz::engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace qz::engine
