// 1,000 LuaBehaviourProxy components whose update tables have OnFrame, against calling the same
// 1,000 Lua functions with a bare lua_pcall each. Two candidates: the proxies' update moment
// alone (what the proxy adds to a call), and a whole engine frame with the proxies in it (what a
// frame costs the game), and the binder's own call by name of the same 1,000 table operations
// as a second baseline. Also counts heap allocations per forwarded call, both by operator new and
// by the VM's allocator.
#include <lua.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/bench_main.h"
#include "binding/bindings.h"
#include "binding/modules/builtin_modules.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/engine_lua.h"
#include "engine/scene_object.h"
#include "script_host/lua_behaviour_proxy.h"
#include "script_host/lua_env_manager.h"
#include "script_host/script_host_components.h"
#include "script_host/script_host_lua.h"

// Every allocation of the program is counted, so the passes below can check what they allocate.
#include "bench/allocation_counter.h"

namespace {
using bench_support::g_allocations;
}  // namespace

namespace {

using LuaUsage::LuaBehaviourProxy;
using qz::engine::Engine;

constexpr int kProxies = 1000;

// The VM's allocator, wrapped to count what the VM allocates or grows.
struct CountingAlloc {
  lua_Alloc inner = nullptr;
  void* innerUd = nullptr;
  static void* Alloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* self = static_cast<CountingAlloc*>(ud);
    if (nsize != 0 && (ptr == nullptr || nsize > osize)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return self->inner(self->innerUd, ptr, osize, nsize);
  }
};

struct World {
  World() {
    qz::lua::modules::RegisterBuiltinModules();
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&LuaUsage::RegisterScriptHostLua);
    Engine::Reset();
    qz::engine::RegisterEngineClasses();
    LuaUsage::RegisterScriptHostComponents();
    vm = LuaUsage::LuaEnvManager::Instance()->LuaEnv();
    L = vm->L();
    counting.inner = lua_getallocf(L, &counting.innerUd);
    lua_setallocf(L, &CountingAlloc::Alloc, &counting);
    vm->DoString(R"(
      Tables = {}
      for i = 1, 1000 do
        local t = {n = 0}
        t.OnFrame = function(self) self.n = self.n + 1 end  -- a function of its own per table
        Tables[i] = t
      end
    )");
    auto tables = *vm->GlobalTable("Tables");
    for (int i = 1; i <= kProxies; ++i) {
      auto proxy = Engine::Get().CreateObject("P")->AddComponent<LuaBehaviourProxy>();
      proxy->SetProxyUpdate(tables.Get<qz::lua::LuaTable>(i), true, false, false);
      proxies.push_back(proxy.Get());
      updateTables.push_back(proxy->_ProxyUpdate);
      // The baseline's refs: the table and its function.
      lua_getglobal(L, "Tables");
      lua_rawgeti(L, -1, i);
      lua_getfield(L, -1, "OnFrame");
      functionRefs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
      tableRefs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
      lua_pop(L, 1);
    }
    Engine::Get().Step(0.001f);  // starts
  }

  void UpdateMoments() {
    for (LuaBehaviourProxy* p : proxies) p->Update();
  }
  void CallMethods() {
    for (const qz::lua::LuaTable& t : updateTables) t.CallMethod("OnFrame");
  }
  void RawCalls() {
    for (int i = 0; i < kProxies; ++i) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, functionRefs[i]);
      lua_rawgeti(L, LUA_REGISTRYINDEX, tableRefs[i]);
      if (lua_pcall(L, 1, 0, 0) != LUA_OK) lua_pop(L, 1);
    }
  }

  std::shared_ptr<qz::lua::Vm> vm;
  lua_State* L = nullptr;
  CountingAlloc counting;
  std::vector<LuaBehaviourProxy*> proxies;
  std::vector<qz::lua::LuaTable> updateTables;
  std::vector<int> functionRefs;
  std::vector<int> tableRefs;
};

World& TheWorld() {
  static World w;
  return w;
}

void BM_ProxyUpdateMoments(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) w.UpdateMoments();
}
BENCHMARK(BM_ProxyUpdateMoments);

void BM_EngineFrameWithProxies(benchmark::State& state) {
  World& w = TheWorld();
  (void)w;
  for (auto _ : state) Engine::Get().Step(0.0001f);
}
BENCHMARK(BM_EngineFrameWithProxies);

// The same frame with every proxy's update flag off: what the engine's walk over the 1,000
// components costs without the script calls (explains the difference between the two above).
void BM_EngineFrameWithIdleProxies(benchmark::State& state) {
  World& w = TheWorld();
  for (LuaBehaviourProxy* p : w.proxies) p->_bUpdate = false;
  for (auto _ : state) Engine::Get().Step(0.0001f);
  for (LuaBehaviourProxy* p : w.proxies) p->_bUpdate = true;
}
BENCHMARK(BM_EngineFrameWithIdleProxies);

// The binder's call of a table's operation by name, without the proxies: what the proxies add is
// the difference to BM_ProxyUpdateMoments.
void BM_BinderCallMethod1000(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) w.CallMethods();
}
BENCHMARK(BM_BinderCallMethod1000);

void BM_RawPcall1000(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) w.RawCalls();
}
BENCHMARK(BM_RawPcall1000);

QZ_BENCH_COST_GOAL(proxy_onframe_1k_vs_pcall, "BM_ProxyUpdateMoments", "BM_RawPcall1000", "<=", 1.3);
QZ_BENCH_COST_GOAL(proxy_onframe_1k_vs_binder_call, "BM_ProxyUpdateMoments", "BM_BinderCallMethod1000", "<=", 1.3);
QZ_BENCH_COST_GOAL(proxy_frame_1k_vs_pcall, "BM_EngineFrameWithProxies", "BM_RawPcall1000", "<=", 1.3);

// Allocations per forwarded call, after a warm-up frame.
double AllocationsPerCall() {
  World& w = TheWorld();
  w.UpdateMoments();
  constexpr int kRounds = 100;
  const long long before = g_allocations.load();
  for (int i = 0; i < kRounds; ++i) w.UpdateMoments();
  return static_cast<double>(g_allocations.load() - before) / (kRounds * kProxies);
}

}  // namespace

int main(int argc, char** argv) {
  const int rc = ::qz::bench::Main(argc, argv);
  const double allocs = AllocationsPerCall();
  std::printf("ratio proxy_onframe_allocs_per_call %.3f goal <=0 %s\n", allocs, allocs <= 0.0 ? "ok" : "short");
  return rc;
}
