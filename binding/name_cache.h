// NameCache: registry refs of the operation names that C++ calls on script tables, so a call by
// name pushes its key without hashing the text (a short-string push hashes it and searches the
// VM's string table every time).
//
// Entries are chosen by the address of the caller's text and hit only when the text is equal, so
// any text is safe; a literal hits from its second call on. An entry, once filled, keeps its name
// for the life of the VM (the ref keeps the string alive); a name whose entry is taken is pushed
// as text, uncached. Owned by the VM and used on its thread only.
#pragma once

#include <lua.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace qz::lua::detail {

class NameCache {
 public:
  // Pushes the string `name` (size bytes).
  [[gnu::always_inline]] void Push(lua_State* L, const char* name, std::size_t size) {
    Entry& e = entries_[(reinterpret_cast<std::uintptr_t>(name) >> 3) % kEntries];
    if (e.text.size() == size && e.ref != LUA_NOREF && std::memcmp(e.text.data(), name, size) == 0) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, e.ref);
      return;
    }
    PushAndRemember(L, e, name, size);
  }

 private:
  static constexpr std::size_t kEntries = 64;
  static constexpr std::size_t kMaxSize = 64;  // longer names are pushed as text
  struct Entry {
    std::string text;
    int ref = LUA_NOREF;
  };

  static void PushAndRemember(lua_State* L, Entry& e, const char* name, std::size_t size) {
    lua_pushlstring(L, name, size);
    if (e.ref != LUA_NOREF || size > kMaxSize) return;
    lua_pushvalue(L, -1);
    e.ref = luaL_ref(L, LUA_REGISTRYINDEX);
    e.text.assign(name, size);
  }

  std::array<Entry, kEntries> entries_;
};

}  // namespace qz::lua::detail
