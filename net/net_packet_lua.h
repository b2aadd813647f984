// Script access to the packet layer: the header and packet (namespace Common), the stream buffer,
// framer, packet cache and handler tables (namespace Sockets), under the same names in Lua (also
// under CS, e.g. CS.Common.ProtocolPackage).
//
// Also the conversions other binding files of the network client use:
// - Common::ByteArray travels as a Lua string (a copy); a missing array is nil;
// - Common::PrecessPackage is made from a Lua function (nil gives a missing handler). Handlers
//   made from the same function are the same handler, so a script can remove what it added; a
//   handler made from one function pushes back as that function. Such a handler runs only on the
//   main thread (the VM's thread); called elsewhere it fails with a LuaError.
#pragma once

#include <memory>
#include <utility>

#include "binding/delegate.h"
#include "binding/registry.h"
#include "binding/stack.h"
#include "net/byte_array.h"
#include "net/i_protocol.h"
#include "net/precess_package.h"

namespace Common {

// A handler member that calls a script function.
class LuaPrecessMember final : public PrecessPackage::Member {
 public:
  using Function = qz::lua::Delegate<void(IProtocolPtr)>;
  explicit LuaPrecessMember(Function fn) : fn_(std::move(fn)) {}
  void Invoke(const IProtocolPtr& package) const override { fn_(package); }
  bool Same(const Member& other) const override {
    const auto* o = dynamic_cast<const LuaPrecessMember*>(&other);
    return o != nullptr && o->fn_ == fn_;
  }
  const Function& function() const { return fn_; }

 private:
  Function fn_;
};

}  // namespace Common

namespace qz::lua {

template <>
struct Stack<Common::ByteArray> {
  static void Push(lua_State* L, const Common::ByteArray& a) {
    if (!a) {
      lua_pushnil(L);
    } else {
      lua_pushlstring(L, reinterpret_cast<const char*>(a.data()), a.size());
    }
  }
  static int Match(lua_State* L, int idx) {
    const int t = lua_type(L, idx);
    return t == LUA_TSTRING ? kExact : (t == LUA_TNIL || t == LUA_TNONE) ? kLoose : kNoMatch;
  }
  static Common::ByteArray Get(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return {};
    std::size_t n = 0;
    const char* s = lua_tolstring(L, idx, &n);
    return Common::ByteArray::CopyOf(std::string_view(s, n));
  }
};

template <>
struct Stack<Common::PrecessPackage> {
  static void Push(lua_State* L, const Common::PrecessPackage& p);
  static int Match(lua_State* L, int idx) { return Stack<LuaFunction>::Match(L, idx); }
  static Common::PrecessPackage Get(lua_State* L, int idx);
};

}  // namespace qz::lua

// Registers every class of the packet layer. Add it with qz::lua::Bindings::Add.
void RegisterNetPacketLua(qz::lua::Registry& r);

// One binding set per class, each in the *_lua.cpp beside its class.
namespace net_lua_detail {
void RegisterNetMessageHeadLua(qz::lua::Registry& r);
void RegisterNetHeadLua(qz::lua::Registry& r);
void RegisterProtocolPackageLua(qz::lua::Registry& r);
void RegisterQZArrayByteBuffLua(qz::lua::Registry& r);
void RegisterQZFetchPackageLua(qz::lua::Registry& r);
void RegisterQZMessageCacheLua(qz::lua::Registry& r);
void RegisterQZMessageIDLua(qz::lua::Registry& r);
void RegisterQZMessageObserversLua(qz::lua::Registry& r);
}  // namespace net_lua_detail
