// Fuzz target for pb.decode: the first byte picks a message type, the rest is decoded from a
// script. Malformed bytes must give a Lua error and nothing worse; whatever decodes must encode
// again and decode once more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "binding/modules/pb_module.h"

namespace {

const char* kSchema = R"(
syntax = "proto3";
package fz;
enum Suit { SUIT_NONE = 0; HEARTS = 1; SPADES = 2; }
message Card { Suit suit = 1; int32 rank = 2; }
message All {
  int32 a = 1; int64 b = 2; uint32 c = 3; uint64 d = 4; sint32 e = 5; sint64 f = 6;
  fixed32 g = 7; fixed64 h = 8; sfixed32 i = 9; sfixed64 j = 10; float k = 11; double l = 12;
  bool m = 13; string n = 14; bytes o = 15;
  message Inner { int32 id = 1; string label = 2; Inner child = 3; }
  Inner inner = 16;
  repeated int32 packed = 17;
  repeated int32 plain = 18 [packed = false];
  repeated string names = 19;
  repeated Inner inners = 20;
  map<string, int32> scores = 21;
  map<int32, Card> cards = 22;
  Suit suit = 23;
  repeated Suit suits = 24;
  oneof choice { string text = 25; int32 number = 26; Card card = 27; }
  optional int32 maybe = 28;
}
)";

const char* kLegacy = R"(
syntax = "proto2";
package fz;
message Legacy {
  enum Mode { SLOW = 1; FAST = 2; }
  required int32 id = 1;
  optional string name = 2 [default = "guest"];
  optional Mode mode = 3 [default = FAST];
  repeated sint64 values = 4 [packed = true];
  optional Legacy parent = 5;
  optional group Extra = 6 { optional int32 x = 7; }
}
)";

const char* kScript = R"lua(
local pb = require "pb"
local types = { "fz.All", "fz.All.Inner", "fz.Card", "fz.Legacy" }
assert(pb.loadtext(...))
assert(pb.loadtext(select(2, ...)))
return function(selector, bytes)
  local name = types[selector % #types + 1]
  local ok, t = pcall(pb.decode, name, bytes)
  if not ok then
    assert(type(t) == "string" and t:find("pb.decode", 1, true), t)
    return
  end
  -- A decoded table is always a valid value for its type.
  local again = pb.encode(name, t)
  pb.decode(name, again)
end
)lua";

lua_State* Setup() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  lua_pushcfunction(L, qz::lua::modules::OpenPb);
  lua_setfield(L, -2, "pb");
  lua_pop(L, 1);
  if (luaL_loadstring(L, kScript) != LUA_OK) std::abort();
  lua_pushstring(L, kSchema);
  lua_pushstring(L, kLegacy);
  if (lua_pcall(L, 2, 1, 0) != LUA_OK) std::abort();
  lua_setglobal(L, "check");
  return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static lua_State* L = Setup();
  if (size == 0) return 0;
  lua_settop(L, 0);
  lua_getglobal(L, "check");
  lua_pushinteger(L, data[0]);
  lua_pushlstring(L, reinterpret_cast<const char*>(data + 1), size - 1);
  if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
    // Any error other than a decode refusal (an encode of a decoded table failing) is a bug.
    std::abort();
  }
  return 0;
}
