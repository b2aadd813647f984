// Lists of bound records for the scripts: a field read gives a table of copies (each its own Lua
// object), as a read of one record field does; a write takes a table of records.
//
// (The binder pushes the elements of a std::vector of a bound class by reference, which points
// into the temporary vector that a field read returns; these properties hand out copies instead.)
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "binding/lua_ref.h"
#include "binding/stack.h"

namespace LuaUsage::detail {

template <class R>
qz::lua::LuaRef RecordList(lua_State* L, const std::vector<R>& list) {
  lua_createtable(L, static_cast<int>(list.size()), 0);
  lua_Integer i = 1;
  for (const R& r : list) {
    qz::lua::Push(L, std::make_shared<R>(r));
    lua_rawseti(L, -2, i++);
  }
  qz::lua::LuaRef ref = qz::lua::LuaRef::FromStack(L, -1);
  lua_pop(L, 1);
  return ref;
}

// A read and write property of `member`, a std::vector<R> or std::optional<std::vector<R>>.
template <class C, class R>
auto RecordListGetter(std::vector<R> C::*member) {
  return [member](const C& c, lua_State* L) { return RecordList(L, c.*member); };
}
template <class C, class R>
auto RecordListGetter(std::optional<std::vector<R>> C::*member) {
  return [member](const C& c, lua_State* L) -> qz::lua::LuaRef {
    if (!(c.*member)) return {};
    return RecordList(L, *(c.*member));
  };
}
template <class C, class M>
auto RecordListSetter(M C::*member) {
  return [member](C& c, M value) { c.*member = std::move(value); };
}

}  // namespace LuaUsage::detail
