// A script function called through the binder (LuaFunction::Call: registry fetch, traceback
// handler, argument and result conversion) against a bare lua_pcall of the same function.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "bench/bench_main.h"
#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "binding/vm.h"

namespace {

constexpr const char* kScript = "function add(a, b) return a + b end";

void BM_RawPcall(benchmark::State& state) {
  auto vm = qz::lua::Vm::Create();
  vm->DoString(kScript);
  lua_State* L = vm->L();
  lua_getglobal(L, "add");
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_Integer i = 0;
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushinteger(L, i);
    lua_pushinteger(L, 2);
    if (lua_pcall(L, 2, 1, 0) != LUA_OK) state.SkipWithError("pcall failed");
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
    ++i;
  }
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
}
BENCHMARK(BM_RawPcall);

void BM_BinderCall(benchmark::State& state) {
  auto vm = qz::lua::Vm::Create();
  vm->DoString(kScript);
  qz::lua::LuaFunction add = *vm->GlobalFunction("add");
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(add.Call<int>(i, 2));
    ++i;
  }
}
BENCHMARK(BM_BinderCall);

// The other direction: a script calling C++ (argument checks and conversion, overload choice, the
// exception trampoline) against a bare lua_CFunction doing the same sum. 100 calls per iteration,
// from a Lua loop, so the loop and not the C++ -> Lua call is what is measured.
constexpr int kCallsPerLoop = 100;
constexpr const char* kLoop =
    "function loop(f, n) local s = 0 for i = 1, n do s = s + f(i, 2) end return s end";

int RawAdd(lua_State* L) {
  lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
  return 1;
}

void RunLoop(benchmark::State& state, qz::lua::Vm& vm, const char* fn) {
  vm.DoString(kLoop);
  qz::lua::LuaFunction loop = *vm.GlobalFunction("loop");
  qz::lua::LuaRef f = *vm.Global(fn);
  for (auto _ : state) benchmark::DoNotOptimize(loop.Call<lua_Integer>(f, kCallsPerLoop));
  state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}

void BM_ScriptCallsRawCFunction(benchmark::State& state) {
  auto vm = qz::lua::Vm::Create();
  lua_register(vm->L(), "RawAdd", &RawAdd);
  RunLoop(state, *vm, "RawAdd");
}
BENCHMARK(BM_ScriptCallsRawCFunction);

void BM_ScriptCallsBoundFunction(benchmark::State& state) {
  auto vm = qz::lua::Vm::Create();
  qz::lua::Registry(*vm).Namespace("Bench").Function("Add", [](int a, int b) { return a + b; });
  RunLoop(state, *vm, "Bench.Add");
}
BENCHMARK(BM_ScriptCallsBoundFunction);

// Two candidates of the same arity: every call scores both before converting.
void BM_ScriptCallsOverloadSet(benchmark::State& state) {
  auto vm = qz::lua::Vm::Create();
  qz::lua::Registry(*vm).Namespace("Bench").Function(
      "Add", qz::lua::overloads([](int a, const std::string& b) { return a + static_cast<int>(b.size()); },
                                [](int a, int b) { return a + b; }));
  RunLoop(state, *vm, "Bench.Add");
}
BENCHMARK(BM_ScriptCallsOverloadSet);

// Measured 1.4x to 1.7x on a loaded machine; the margin is for load, not for regressions.
QZ_BENCH_COST_GOAL(script_calls_bound_vs_cfunction, "BM_ScriptCallsBoundFunction", "BM_ScriptCallsRawCFunction",
                   "<=", 2.5);

}  // namespace

// Under load the ratio ranges from 1.29 to 1.47 from run to run, so the goal stays at 1.5.
QZ_BENCH_COST_GOAL(binder_call_vs_pcall, "BM_BinderCall", "BM_RawPcall", "<=", 1.5);
QZ_BENCH_MAIN();
