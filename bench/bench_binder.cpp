// A script function called through the binder (LuaFunction::Call: registry fetch, traceback
// handler, argument and result conversion) against a bare lua_pcall of the same function.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "bench/bench_main.h"
#include "binding/lua_ref.h"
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

}  // namespace

// Under load the ratio ranges from 1.29 to 1.47 from run to run, so the goal stays at 1.5.
QZ_BENCH_COST_GOAL(binder_call_vs_pcall, "BM_BinderCall", "BM_RawPcall", "<=", 1.5);
QZ_BENCH_MAIN();
