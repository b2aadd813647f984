// Descrambling a 1 MiB module buffer against a plain copy of the same bytes.
#include <cstring>
#include <vector>

#include "bench/bench_main.h"
#include "script_host/lua_env_manager.h"
#include "tools/scramble/scramble.h"

namespace {

constexpr std::size_t kSize = 1 << 20;

std::vector<std::uint8_t> Scrambled() {
  std::vector<std::uint8_t> payload(kSize);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>('a' + i % 26);
  return qz::tools::Scramble(payload, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAB});
}

void BM_Descramble(benchmark::State& state) {
  auto buffer = Scrambled();
  for (auto _ : state) {
    // Restoring the magic makes every iteration descramble the whole buffer again (keyed by the
    // comment header the previous one wrote): the same work each time, without a copy.
    buffer[0] = 0x14;
    buffer[1] = 0x12;
    buffer[2] = 0x08;
    buffer[3] = 0x07;
    LuaUsage::LuaEnvManager::wahaha1(buffer);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_Descramble);

void BM_Memcpy(benchmark::State& state) {
  auto src = Scrambled();
  std::vector<std::uint8_t> dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_Memcpy);

}  // namespace

QZ_BENCH_SPEED_GOAL(descramble_1m_vs_memcpy, "BM_Descramble", "BM_Memcpy", ">=", 0.8);
QZ_BENCH_MAIN();
