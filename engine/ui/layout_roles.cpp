#include "engine/ui/layout_roles.h"

#include <deque>
#include <typeinfo>
#include <utility>

namespace qz::engine {

struct LayoutRolesTable {
  // By class; a handful of classes take part in any interface.
  std::deque<std::pair<const std::type_info*, LayoutRoles>> known;  // a deque: entries never move
};

template <class I>
LayoutRoles::Slot LayoutRoles::Find(Component& c) {
  Slot s;
  if (I* i = dynamic_cast<I*>(&c)) {
    s.present = true;
    s.offset = reinterpret_cast<char*>(i) - reinterpret_cast<char*>(&c);
  }
  return s;
}

const LayoutRoles& LayoutRoles::Of(const Component& c) {
  static LayoutRolesTable table;  // facts about classes, the same for the whole process
  const std::type_info* type = &typeid(c);
  for (const auto& [t, roles] : table.known) {
    if (t == type) return roles;
  }
  auto& m = const_cast<Component&>(c);
  LayoutRoles r;
  r.values_ = Find<LayoutValues>(m);
  r.controller_ = Find<LayoutController>(m);
  r.self_ = Find<LayoutSelfController>(m);
  r.group_ = Find<LayoutGroupController>(m);
  r.ignorer_ = Find<LayoutIgnorer>(m);
  table.known.emplace_back(type, r);
  return table.known.back().second;
}

}  // namespace qz::engine
