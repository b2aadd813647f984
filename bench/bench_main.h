// Shared main for the benchmark programs: runs Google Benchmark as usual, then prints one line per
// goal, "ratio <name> <value> goal <op><target> <ok|short>", each a ratio of two benchmarks measured
// in the same run, so the figures do not depend on how fast the machine is.
//
//   QZ_BENCH_SPEED_GOAL(framer_1k_vs_memcpy, "BM_Framer/1024", "BM_Memcpy/1024", ">=", 0.25);
//     ratio = baseline time / candidate time (1.0 = as fast as the baseline)
//   QZ_BENCH_COST_GOAL(call_vs_pcall, "BM_BinderCall", "BM_RawPcall", "<=", 1.5);
//     ratio = candidate time / baseline time (1.0 = costs as much as the baseline)
//   QZ_BENCH_MAIN();
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qz::bench {

struct Goal {
  std::string name;
  std::string candidate;
  std::string baseline;
  std::string op;  // ">=" or "<="
  double target;
  bool cost;  // true: candidate/baseline; false: baseline/candidate
};

inline std::vector<Goal>& Goals() {
  static std::vector<Goal> goals;
  return goals;
}

struct GoalRegistrar {
  GoalRegistrar(Goal g) { Goals().push_back(std::move(g)); }
};

// Keeps the console output and remembers the time per iteration of every run by name. Colour
// only on a terminal: written to a file or a pipe, the lines stay plain text.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  CollectingReporter()
      : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? ConsoleReporter::OO_Defaults : ConsoleReporter::OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
  }
  const std::map<std::string, double>& times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};

inline int PrintGoals(const CollectingReporter& reporter) {
  int missing = 0;
  for (const auto& g : Goals()) {
    auto c = reporter.times().find(g.candidate);
    auto b = reporter.times().find(g.baseline);
    if (c == reporter.times().end() || b == reporter.times().end() || c->second <= 0 || b->second <= 0) {
      std::printf("ratio %s n/a goal %s%g short (missing run %s or %s)\n", g.name.c_str(), g.op.c_str(),
                  g.target, g.candidate.c_str(), g.baseline.c_str());
      ++missing;
      continue;
    }
    double ratio = g.cost ? c->second / b->second : b->second / c->second;
    bool ok = g.op == "<=" ? ratio <= g.target : ratio >= g.target;
    std::printf("ratio %s %.3f goal %s%g %s\n", g.name.c_str(), ratio, g.op.c_str(), g.target, ok ? "ok" : "short");
  }
  return missing;
}

inline int Main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintGoals(reporter);
  return 0;
}

}  // namespace qz::bench

#define QZ_BENCH_CAT2(a, b) a##b
#define QZ_BENCH_CAT(a, b) QZ_BENCH_CAT2(a, b)
#define QZ_BENCH_SPEED_GOAL(name, candidate, baseline, op, target) \
  static ::qz::bench::GoalRegistrar QZ_BENCH_CAT(qz_goal_, __LINE__){     \
      ::qz::bench::Goal{#name, candidate, baseline, op, target, false}}
#define QZ_BENCH_COST_GOAL(name, candidate, baseline, op, target) \
  static ::qz::bench::GoalRegistrar QZ_BENCH_CAT(qz_goal_, __LINE__){    \
      ::qz::bench::Goal{#name, candidate, baseline, op, target, true}}
#define QZ_BENCH_MAIN() \
  int main(int argc, char** argv) { return ::qz::bench::Main(argc, argv); }
