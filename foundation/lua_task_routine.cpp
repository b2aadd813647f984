/*
 * Runs a Lua function as a coroutine behind the engine's Routine interface. MakeLuaTaskRoutine
 * prepares the coroutine, and each Resume runs it to its next yield and translates the first
 * yielded value into an engine Yield. A return or an error ends it for good.
 */
#include "foundation/lua_task_routine.h"

#include <lua.hpp>

#include <string>

#include "binding/lua_error.h"
#include "binding/stack.h"
#include "binding/vm.h"

namespace Tools {
namespace {

class LuaTaskRoutine final : public qz::engine::Routine {
 public:
  LuaTaskRoutine(std::shared_ptr<qz::lua::Vm> vm, qz::lua::LuaFunction fn, qz::lua::LuaRef thread)
      : vm_(std::move(vm)), fn_(std::move(fn)), thread_(std::move(thread)) {}

  const qz::lua::LuaFunction& function() const { return fn_; }

  qz::engine::Yield Resume() override {
    lua_State* L = vm_->L();
    if (L == nullptr || done_) return qz::engine::Yield::Done();
    // Popping the thread leaves `co` valid because thread_ still references it and keeps it from
    // being collected.
    thread_.Push(L);
    lua_State* co = lua_tothread(L, -1);
    lua_pop(L, 1);
    int results = 0;
    const int status = lua_resume(co, L, 0, &results);
    if (status == LUA_OK) {
      lua_pop(co, results);
      done_ = true;
      return qz::engine::Yield::Done();
    }
    if (status == LUA_YIELD) {
      qz::engine::Yield next = qz::engine::Yield::NextFrame();
      // -results indexes the first yielded value: with 3 results it is -3. Yielding 0.5 waits half
      // a second; unrecognised values wait one frame.
      if (results > 0 && lua_type(co, -results) == LUA_TNUMBER) {
        next = qz::engine::Yield::Seconds(static_cast<float>(lua_tonumber(co, -results)));
      } else if (results > 0 && lua_type(co, -results) == LUA_TUSERDATA) {
        // An engine operation (a sent web request, a scene load): resume once it is done.
        using Op = std::shared_ptr<qz::engine::AsyncOperation>;
        if (qz::lua::Stack<Op>::Match(co, -results) != qz::lua::kNoMatch) {
          if (Op op = qz::lua::Stack<Op>::Get(co, -results)) next = qz::engine::Yield::Until(std::move(op));
        }
      }
      lua_pop(co, results);
      return next;
    }
    done_ = true;
    const char* msg = lua_tostring(co, -1);
    std::string message = msg != nullptr ? msg : "error in task";
    // The traceback reads the failed coroutine's stack, so it must come before lua_settop clears
    // it.
    luaL_traceback(L, co, nullptr, 0);
    std::string traceback = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    lua_settop(co, 0);
    throw qz::lua::LuaError(message, traceback);
  }

 private:
  // Declared first and so destroyed last, after the references into the VM.
  std::shared_ptr<qz::lua::Vm> vm_;
  qz::lua::LuaFunction fn_;
  qz::lua::LuaRef thread_;
  bool done_ = false;
};

}  // namespace

std::shared_ptr<qz::engine::Routine> MakeLuaTaskRoutine(lua_State* L, const qz::lua::LuaFunction& fn) {
  if (fn.IsNil()) return nullptr;
  lua_State* co = lua_newthread(L);
  fn.Push(L);
  lua_xmove(L, co, 1);  // the function is the coroutine's body
  // Taken before the pop, which would otherwise leave the new coroutine open to collection.
  qz::lua::LuaRef thread = qz::lua::LuaRef::FromStack(L, -1);
  lua_pop(L, 1);
  return std::make_shared<LuaTaskRoutine>(qz::lua::Vm::From(L).shared_from_this(), fn, std::move(thread));
}

// Gives null for a null or foreign routine; the pointer is valid only while the routine lives.
const qz::lua::LuaFunction* LuaTaskFunction(const qz::engine::Routine* routine) {
  const auto* task = dynamic_cast<const LuaTaskRoutine*>(routine);
  return task != nullptr ? &task->function() : nullptr;
}

}  // namespace Tools
