// LayoutRoles: which layout interfaces a component implements, found once per class.
//
// The layout pass asks this of every component of every object it walks, several times per pass;
// a cross-cast from Component to an interface walks the whole class tree each time. The answer
// depends only on the component's class (the interface sits at a fixed offset inside an object of
// that class), so it is worked out once per class and then applied by that offset.
// Main-thread only, like the layout pass.
#pragma once

#include <cstddef>

#include "engine/component.h"
#include "engine/ui/layout_controller.h"
#include "engine/ui/layout_values.h"

namespace qz::engine {

class LayoutRoles {
 public:
  static const LayoutRoles& Of(const Component& c);

  template <class I>
  I* As(Component& c) const {
    const Slot& s = SlotOf<I>();
    return s.present ? reinterpret_cast<I*>(reinterpret_cast<char*>(&c) + s.offset) : nullptr;
  }
  template <class I>
  const I* As(const Component& c) const {
    return As<I>(const_cast<Component&>(c));
  }
  bool group() const { return group_.present; }
  bool controller() const { return controller_.present; }
  bool values() const { return values_.present; }

 private:
  struct Slot {
    bool present = false;
    std::ptrdiff_t offset = 0;
  };
  template <class I>
  const Slot& SlotOf() const;
  template <class I>
  static Slot Find(Component& c);
  friend struct LayoutRolesTable;

  Slot values_, controller_, self_, group_, ignorer_;
};

template <>
inline const LayoutRoles::Slot& LayoutRoles::SlotOf<LayoutValues>() const { return values_; }
template <>
inline const LayoutRoles::Slot& LayoutRoles::SlotOf<LayoutController>() const { return controller_; }
template <>
inline const LayoutRoles::Slot& LayoutRoles::SlotOf<LayoutSelfController>() const { return self_; }
template <>
inline const LayoutRoles::Slot& LayoutRoles::SlotOf<LayoutGroupController>() const { return group_; }
template <>
inline const LayoutRoles::Slot& LayoutRoles::SlotOf<LayoutIgnorer>() const { return ignorer_; }

}  // namespace qz::engine
