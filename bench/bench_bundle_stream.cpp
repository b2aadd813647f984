// Scrambled bundle reads: AssetBundleStream reads of a 16 MB file in 64 KiB blocks (each block
// unscrambled in place) against plain reads of the same file through the engine's file stream.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "engine/assets/file_stream.h"
#include "storage/asset_bundle_stream.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFile = 16u << 20;
constexpr int kBlock = 64 << 10;

class Fixture {
 public:
  Fixture() {
    std::string tmpl = (fs::temp_directory_path() / "qzbenchab-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
    root_ = tmpl;
    path_ = (root_ / "bundle.ab").string();
    std::vector<char> bytes(kFile);
    std::mt19937 rng(3);
    for (char& c : bytes) c = static_cast<char>(rng());
    std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  fs::path root_;
  std::string path_;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

template <class S>
void ReadAll(S& stream, std::vector<std::uint8_t>& buffer, benchmark::State& state) {
  std::size_t total = 0;
  for (int n; (n = stream.Read(buffer, 0, kBlock)) > 0;) total += static_cast<std::size_t>(n);
  if (total != kFile) state.SkipWithError("short read");
  benchmark::DoNotOptimize(buffer.data());
}

void BM_AssetBundleStreamRead(benchmark::State& state) {
  std::vector<std::uint8_t> buffer(kBlock);
  AssetBundleStream stream(Shared().path(), std::string("a-key-of-11"));
  for (auto _ : state) {
    stream.SetPosition(0);
    ReadAll(stream, buffer, state);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFile));
}
BENCHMARK(BM_AssetBundleStreamRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainFileStreamRead(benchmark::State& state) {
  std::vector<std::uint8_t> buffer(kBlock);
  qz::engine::FileStream stream(Shared().path());
  for (auto _ : state) {
    stream.SetPosition(0);
    ReadAll(stream, buffer, state);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFile));
}
BENCHMARK(BM_PlainFileStreamRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QZ_BENCH_SPEED_GOAL(bundle_stream_64k_vs_plain, "BM_AssetBundleStreamRead/real_time", "BM_PlainFileStreamRead/real_time",
                    ">=", 0.5);

QZ_BENCH_MAIN();
