#include "binding/callable.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "binding/lua_error.h"
#include "binding/vm.h"
#include "binding/vm_classes.h"

namespace qz::lua::detail {

namespace {

using SetPtr = std::unique_ptr<OverloadSet>;

// Pushes where the script called the bound function. A property's accessor is called by the
// class's __index/__newindex (a C metamethod), so the script's line is one level further out.
void PushWhere(lua_State* L) {
  lua_Debug ar;
  int level = 1;
  if (lua_getstack(L, 1, &ar) != 0 && lua_getinfo(L, "Sn", &ar) != 0 && std::strcmp(ar.what, "C") == 0 &&
      ar.namewhat != nullptr && std::strcmp(ar.namewhat, "metamethod") == 0) {
    level = 2;
  }
  luaL_where(L, level);
}

[[noreturn]] void RaiseWithWhere(lua_State* L, const std::string& message) {
  PushWhere(L);
  lua_pushlstring(L, message.data(), message.size());
  lua_concat(L, 2);
  lua_error(L);
  std::abort();  // not reached: lua_error raises
}

int SetGc(lua_State* L) {
  auto* holder = static_cast<SetPtr*>(lua_touserdata(L, 1));
  holder->~SetPtr();
  return 0;
}

std::string ArgTypes(lua_State* L, int first) {
  std::string out;
  for (int i = first; i <= lua_gettop(L); ++i) {
    if (!out.empty()) out += ", ";
    // A bound object shows its class.
    if (luaL_getmetafield(L, i, "__name") == LUA_TSTRING) {
      out += lua_tostring(L, -1);
      lua_pop(L, 1);
    } else {
      out += luaL_typename(L, i);
    }
  }
  return out;
}

int DispatchImpl(lua_State* L) {
  const OverloadSet& set = **static_cast<SetPtr*>(lua_touserdata(L, lua_upvalueindex(1)));
  int nargs = lua_gettop(L) - set.first + 1;
  if (set.candidates.size() == 1) {
    const Callable& c = *set.candidates.front();
    if (nargs < c.MinArgs() || nargs > c.MaxArgs()) {
      if (c.MinArgs() == c.MaxArgs()) {
        return luaL_error(L, "'%s' takes %d argument(s), got %d", set.name.c_str(), c.MaxArgs(), nargs);
      }
      return luaL_error(L, "'%s' takes %d to %d arguments, got %d", set.name.c_str(), c.MinArgs(), c.MaxArgs(), nargs);
    }
    return c.Invoke(L, set.first);
  }
  const Callable* best = nullptr;
  int best_score = kNoMatch;
  for (const auto& c : set.candidates) {
    if (nargs < c->MinArgs() || nargs > c->MaxArgs()) continue;
    int score = c->Score(L, set.first, nargs);
    if (score != kNoMatch && nargs == c->MaxArgs()) score += kExactArity;
    if (score > best_score) {
      best_score = score;
      best = c.get();
    }
  }
  if (best == nullptr) {
    std::string types = ArgTypes(L, set.first);
    return luaL_error(L, "no overload of '%s' matches the arguments (%s)", set.name.c_str(), types.c_str());
  }
  return best->Invoke(L, set.first);
}

int Dispatch(lua_State* L) { return Protected<&DispatchImpl>(L); }

}  // namespace

void ArgError(lua_State* L, int idx, const char* message) {
  idx = lua_absindex(L, idx);
  lua_Debug ar;
  const OverloadSet* set = nullptr;
  if (lua_getstack(L, 0, &ar) != 0 && lua_getinfo(L, "nf", &ar) != 0) {
    set = ToOverloadSet(L, -1);
    lua_pop(L, 1);
  }
  if (set == nullptr) luaL_argerror(L, idx, message);
  int n = idx - set->arg_base;
  // obj:Method(a) passes obj as argument 1, which the script did not write.
  if (set->arg_base == 0 && ar.namewhat != nullptr && std::strcmp(ar.namewhat, "method") == 0) --n;
  if (n <= 0) RaiseWithWhere(L, "calling '" + set->name + "' on bad self (" + message + ")");
  RaiseWithWhere(L, "bad argument #" + std::to_string(n) + " to '" + set->name + "' (" + message + ")");
}

void ArgTypeError(lua_State* L, int idx, const char* expected) {
  const char* got = nullptr;
  if (luaL_getmetafield(L, idx, "__name") == LUA_TSTRING) {
    got = lua_tostring(L, -1);
  } else if (lua_type(L, idx) == LUA_TLIGHTUSERDATA) {
    got = "light userdata";
  } else {
    got = luaL_typename(L, idx);
  }
  ArgError(L, idx, lua_pushfstring(L, "%s expected, got %s", expected, got));
}

void RangeError(lua_State* L, int idx, lua_Integer v, long long min, unsigned long long max) {
  std::string message = "value " + std::to_string(v) + " out of range " + std::to_string(min) + ".." + std::to_string(max);
  ArgError(L, lua_absindex(L, idx), lua_pushstring(L, message.c_str()));
}

void PushExceptionMessage(lua_State* L, const std::exception& e) {
  const auto* failed_call = dynamic_cast<const LuaError*>(&e);
  if (failed_call != nullptr && !failed_call->traceback().empty()) {
    // A script function that failed inside the bound one: its message already says where.
    lua_pushlstring(L, failed_call->message().data(), failed_call->message().size());
    return;
  }
  PushWhere(L);
  if (const auto* le = failed_call) {
    lua_pushlstring(L, le->message().data(), le->message().size());
  } else {
    lua_pushstring(L, e.what());
  }
  lua_concat(L, 2);
}

void PushOverloadSet(lua_State* L, std::unique_ptr<OverloadSet> set) {
  auto& classes = Vm::From(L).classes();
  void* mem = lua_newuserdatauv(L, sizeof(SetPtr), 0);
  new (mem) SetPtr(std::move(set));
  if (classes.set_meta == LUA_NOREF) {
    lua_newtable(L);
    lua_pushcfunction(L, &SetGc);
    lua_setfield(L, -2, "__gc");
    classes.set_meta = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, classes.set_meta);
  lua_setmetatable(L, -2);
  lua_pushcclosure(L, &Dispatch, 1);
}

OverloadSet* ToOverloadSet(lua_State* L, int idx) {
  if (lua_tocfunction(L, idx) != &Dispatch) return nullptr;
  if (lua_getupvalue(L, idx, 1) == nullptr) return nullptr;
  auto* holder = static_cast<SetPtr*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return holder != nullptr ? holder->get() : nullptr;
}

}  // namespace qz::lua::detail
