// Tweens: a frame of 10,000 running move tweens (endless yoyo loops, OutQuad) against the same
// frame with the same objects and a plain C++ loop writing the same eased interpolations into the
// same transforms. The tween frame must not allocate per tween (counted over the timed frames).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/bench_main.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/tween/dotween.h"

namespace {

using DG::Tweening::DOTween;
using qz::engine::Engine;
using qz::engine::Transform;

constexpr int kTweens = 10000;
constexpr float kDt = 1.0f / 60.0f;

std::vector<Transform*> Objects() {
  Engine::Reset();
  qz::engine::RegisterEngineClasses();
  DOTween::ResetForTests();
  std::vector<Transform*> out;
  out.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) out.push_back(&Engine::Get().CreateObject("box")->transform());
  return out;
}

void BM_FrameOf10kMoveTweens(benchmark::State& state) {
  const std::vector<Transform*> objects = Objects();
  for (Transform* t : objects) DOTween::DOLocalMove(*t, {10, 5, 0}, 2.0f)->SetLoops(-1, DG::Tweening::LoopType::Yoyo);
  Engine::Get().Step(kDt);
  Engine::Get().Step(kDt);
  const long long before = bench_support::g_allocations.load();
  for (auto _ : state) Engine::Get().Step(kDt);
  state.counters["allocs_per_tween_frame"] =
      static_cast<double>(bench_support::g_allocations.load() - before) / (static_cast<double>(state.iterations()) * kTweens);
  DOTween::ResetForTests();
  Engine::Reset();
}
BENCHMARK(BM_FrameOf10kMoveTweens)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPlainEasedLoop(benchmark::State& state) {
  const std::vector<Transform*> objects = Objects();
  std::vector<qz::engine::Vector3> starts;
  for (Transform* t : objects) starts.push_back(t->localPosition());
  float time = 0.0f;
  for (auto _ : state) {
    Engine::Get().Step(kDt);
    time += kDt;
    const float t = time / 2.0f - static_cast<float>(static_cast<int>(time / 2.0f));
    const float e = DG::Tweening::Evaluate(DG::Tweening::Ease::OutQuad, t);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const qz::engine::Vector3 s = starts[i];
      objects[i]->SetLocalPosition({s.x + (10 - s.x) * e, s.y + (5 - s.y) * e, s.z + (0 - s.z) * e});
    }
  }
  Engine::Reset();
}
BENCHMARK(BM_FrameWithPlainEasedLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

QZ_BENCH_COST_GOAL(tween_10k_moves_vs_plain_loop, "BM_FrameOf10kMoveTweens", "BM_FrameWithPlainEasedLoop", "<=", 3.0);
QZ_BENCH_MAIN();
