// Transforms: (a) the cached world position of an unchanged object ten levels deep against its
// local position; (b) a script reading and writing transform.position (a Vector3 each way)
// 1,000 times against the same work on plain Lua tables: a new table of three numbers per read
// (the copy a property read makes) and three number stores per write.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_main.h"
#include "binding/bindings.h"
#include "binding/lua_ref.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace {

using qz::engine::Engine;
using qz::engine::ObjectHandle;
using qz::engine::Quaternion;
using qz::engine::Transform;
using qz::engine::Vector3;

// The innermost of a chain of `depth` objects, each moved, turned and scaled a little.
Transform& Chain(int depth) {
  Engine::Reset();
  ObjectHandle parent;
  ObjectHandle o;
  for (int i = 0; i < depth; ++i) {
    o = Engine::Get().CreateObject("level");
    if (parent) o->SetParent(parent, false);
    o->transform().SetLocalPosition({1.0f, 0.5f, 0.25f});
    o->transform().SetLocalRotation(Quaternion::Euler(5.0f, 10.0f, 15.0f));
    o->transform().SetLocalScale({1.01f, 0.99f, 1.0f});
    parent = o;
  }
  return o->transform();
}

// 16 objects ten levels deep (siblings under one chain of nine), read in a batch so that a run is
// long enough to time steadily.
constexpr int kBatch = 16;
std::vector<Transform*> DeepLeaves() {
  Transform& above = Chain(9);
  std::vector<Transform*> leaves;
  for (int i = 0; i < kBatch; ++i) {
    ObjectHandle o = Engine::Get().CreateObject("leaf");
    o->SetParent(above.sceneObject().handle(), false);
    o->transform().SetLocalPosition({static_cast<float>(i), 1.0f, 0.0f});
    leaves.push_back(&o->transform());
  }
  for (Transform* t : leaves) benchmark::DoNotOptimize(t->position());  // the poses are cached now
  return leaves;
}

void BM_TransformLocalPosition(benchmark::State& state) {
  const std::vector<Transform*> leaves = DeepLeaves();
  for (auto _ : state) {
    benchmark::ClobberMemory();  // read the objects each time, as a caller elsewhere would
    for (const Transform* t : leaves) {
      Vector3 p = t->localPosition();
      benchmark::DoNotOptimize(p);
    }
  }
  Engine::Reset();
}
BENCHMARK(BM_TransformLocalPosition);

void BM_TransformWorldPositionDepth10(benchmark::State& state) {
  const std::vector<Transform*> leaves = DeepLeaves();
  for (auto _ : state) {
    benchmark::ClobberMemory();
    for (const Transform* t : leaves) {
      Vector3 p = t->position();
      benchmark::DoNotOptimize(p);
    }
  }
  Engine::Reset();
}
BENCHMARK(BM_TransformWorldPositionDepth10);

constexpr const char* kScripts = R"(
function MoveTransform(t)
  for i = 1, 1000 do
    local p = t.position
    p.x = p.x + 1
    t.position = p
  end
end
function MovePlain(s)
  for i = 1, 1000 do
    local p = { x = s.x, y = s.y, z = s.z }
    p.x = p.x + 1
    s.x, s.y, s.z = p.x, p.y, p.z
  end
end
)";

void BM_ScriptPositionReadWrite1000(benchmark::State& state) {
  Transform& t = Chain(3);
  qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
  auto vm = qz::lua::Vm::Create();
  vm->DoString(kScripts);
  vm->SetGlobal("target", qz::engine::Handle<Transform>::From(&t));
  qz::lua::LuaFunction run = *vm->GlobalFunction("MoveTransform");
  qz::lua::LuaRef target = *vm->Global("target");
  for (auto _ : state) run.Call(target);
  vm->Close();
  Engine::Reset();
}
BENCHMARK(BM_ScriptPositionReadWrite1000);

// The same VM set-up as above (bindings and objects), so both pay for the same heap when the
// collector runs.
void BM_ScriptPlainTableReadWrite1000(benchmark::State& state) {
  Chain(3);
  qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
  auto vm = qz::lua::Vm::Create();
  vm->DoString(kScripts);
  vm->DoString("plain = { x = 1, y = 2, z = 3 }");
  qz::lua::LuaFunction run = *vm->GlobalFunction("MovePlain");
  qz::lua::LuaRef target = *vm->Global("plain");
  for (auto _ : state) run.Call(target);
  vm->Close();
  Engine::Reset();
}
BENCHMARK(BM_ScriptPlainTableReadWrite1000);

}  // namespace

QZ_BENCH_COST_GOAL(world_position_depth10_vs_local, "BM_TransformWorldPositionDepth10", "BM_TransformLocalPosition",
                   "<=", 2.0);
QZ_BENCH_COST_GOAL(script_position_vs_plain_table, "BM_ScriptPositionReadWrite1000",
                   "BM_ScriptPlainTableReadWrite1000", "<=", 3.0);
QZ_BENCH_MAIN();
