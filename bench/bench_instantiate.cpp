// Instantiate of a 100-object tree against making the same objects and components directly.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_main.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/transform.h"

namespace {

using qz::engine::Component;
using qz::engine::Engine;
using qz::engine::ObjectHandle;

class Cell : public Component {
 public:
  int _index = 0;
  float _weight = 0;
  std::string _label;
  ObjectHandle _root;
};

constexpr int kObjects = 100;

// A root with 9 rows of 11 cells: 100 objects, one Cell each, every cell pointing at the root.
ObjectHandle MakeDirect(const ObjectHandle& parent = {}) {
  Engine& e = Engine::Get();
  ObjectHandle root = e.CreateObject("Grid");
  if (parent) root->SetParent(parent);
  int n = 0;
  const auto fill = [&](const ObjectHandle& o) {
    auto c = o->AddComponent<Cell>();
    c->_index = n++;
    c->_weight = 0.5f;
    c->_label = "cell";
    c->_root = root;
    o->transform().SetLocalPosition({static_cast<float>(n), 0, 0});
  };
  fill(root);
  while (n < kObjects) {
    ObjectHandle row = e.CreateObject("Row");
    row->SetParent(root, false);
    fill(row);
    for (int k = 0; k < 10 && n < kObjects; ++k) {
      ObjectHandle cell = e.CreateObject("Cell");
      cell->SetParent(row, false);
      fill(cell);
    }
  }
  return root;
}

void Setup() {
  Engine::Reset();
  qz::engine::ComponentRegistry::Register<Cell>("Bench.Cell")
      .Field("_index", &Cell::_index)
      .Field("_weight", &Cell::_weight)
      .Field("_label", &Cell::_label)
      .Field("_root", &Cell::_root);
}

void BM_CreateDirect(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    ObjectHandle root = MakeDirect();
    benchmark::DoNotOptimize(root.Get());
    Engine::Get().DestroyImmediate(root);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CreateDirect);

void BM_Instantiate(benchmark::State& state) {
  Setup();
  ObjectHandle original = MakeDirect();
  original->SetActive(false);  // the template itself does not run; its copies do
  for (auto _ : state) {
    ObjectHandle copy = qz::engine::Instantiate(original);
    copy->SetActive(true);
    benchmark::DoNotOptimize(copy.Get());
    Engine::Get().DestroyImmediate(copy);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Instantiate);

}  // namespace

QZ_BENCH_COST_GOAL(instantiate_100_vs_direct, "BM_Instantiate", "BM_CreateDirect", "<=", 3.0);
QZ_BENCH_MAIN();
