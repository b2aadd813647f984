// Platform services: the cost the HTTP log reporter adds to a log call on a worker thread.
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_main.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "platform/web_log.h"

namespace {

using qz::engine::Engine;
using qz::engine::Log;

const std::string kMessage = "room 3: player 1024 left the table, seat 5 released (state 7)";

// Makes the engine's main thread a helper that has ended, so the benchmark's own thread logs as a
// worker does. With `reporter`, a WebLog with a report address listens; no frame runs, so its
// queue stays at its bound and each call pays the whole listener path.
void Prepare(bool reporter) {
  std::thread([reporter] {
    Engine::Reset();
    Log::SetStderrEnabled(false);
    if (reporter) {
      auto weblog = Engine::Get().CreateObject("reporter")->AddComponent<WebLog>();
      weblog->SetWeblogParams("http://127.0.0.1:9/report?game=1");
    }
  }).join();
}

void BM_WorkerLogNoListener(benchmark::State& state) {
  Prepare(false);
  for (auto _ : state) Log::Error(kMessage);
}
BENCHMARK(BM_WorkerLogNoListener);

void BM_WorkerLogWithReporter(benchmark::State& state) {
  Prepare(true);
  for (auto _ : state) Log::Error(kMessage);
}
BENCHMARK(BM_WorkerLogWithReporter);

}  // namespace

QZ_BENCH_COST_GOAL(weblog_worker_log_vs_no_listener, "BM_WorkerLogWithReporter", "BM_WorkerLogNoListener", "<=", 2.0);
QZ_BENCH_MAIN();
