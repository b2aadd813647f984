// Test helpers for the builtin modules: a bare VM with the builtins in package.preload, and
// script runs that report errors as text.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include <lua.hpp>

#include "binding/modules/pb_module.h"
#include "binding/modules/socket_modules.h"

namespace qz::lua::modules::testing {

// A plain lua_State with the standard libraries, "pb", "socket.core" and "mime.core" preloaded.
class BareVm {
 public:
  BareVm() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    luaL_getsubtable(L_, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(L_, OpenPb);
    lua_setfield(L_, -2, "pb");
    lua_pushcfunction(L_, OpenSocketCore());
    lua_setfield(L_, -2, "socket.core");
    lua_pushcfunction(L_, OpenMimeCore());
    lua_setfield(L_, -2, "mime.core");
    lua_pop(L_, 1);
    std::string path = std::string(kLuaSocketScriptDir) + "/?.lua";
    lua_getglobal(L_, "package");
    lua_pushstring(L_, path.c_str());
    lua_setfield(L_, -2, "path");
    lua_pushliteral(L_, "");
    lua_setfield(L_, -2, "cpath");
    lua_pop(L_, 1);
  }
  BareVm(const BareVm&) = delete;
  BareVm& operator=(const BareVm&) = delete;
  ~BareVm() { lua_close(L_); }

  lua_State* L() const { return L_; }

  // Runs `code`; returns "" on success, else the error message. Results stay on the stack
  // (cleared first).
  std::string Run(const std::string& code, int results = 0) {
    lua_settop(L_, 0);
    if (luaL_loadbuffer(L_, code.data(), code.size(), "=test") != LUA_OK ||
        lua_pcall(L_, 0, results, 0) != LUA_OK) {
      std::string error = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "(non-string error)";
      lua_settop(L_, 0);
      return error.empty() ? "(empty error)" : error;
    }
    return {};
  }

  // Sets a global string (bytes may hold zeros).
  void SetGlobal(const char* name, const std::string& bytes) {
    lua_pushlstring(L_, bytes.data(), bytes.size());
    lua_setglobal(L_, name);
  }

  std::string String(int index) const {
    std::size_t len = 0;
    const char* s = lua_tolstring(L_, index, &len);
    return s ? std::string(s, len) : std::string();
  }

 private:
  lua_State* L_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace qz::lua::modules::testing
