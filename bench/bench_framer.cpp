// Framing a prebuilt stream of packets through the stream buffer, the framer and the cache, as a
// connection's receive thread does after every chunk, against a plain memcpy of the same bytes in
// the same chunks. Bodies of 0, 64 B, 1 KiB, 16 KiB and 1 MB; chunks of 16,400 bytes (the socket's
// read size) and of 1 byte. Also counts heap allocations per framed packet.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "net/byte_array.h"
#include "net/protocol_package.h"
#include "net/qz_array_byte_buff.h"
#include "net/qz_fetch_package.h"
#include "net/qz_message_cache.h"

// Every allocation of the program is counted, so the passes below can check what they allocate.
#include "bench/allocation_counter.h"

namespace {
using bench_support::g_allocations;
}  // namespace

namespace {

using Common::ByteArray;
using Common::NetMessageHead;

// About 4 MB of packets (at least 4) with bodies of `body` bytes.
std::vector<uint8_t> MakeStream(std::size_t body, std::size_t* packets) {
  const std::size_t count = std::max<std::size_t>(4, (4u << 20) / (body + NetMessageHead::kSize));
  std::vector<uint8_t> payload(body);
  for (std::size_t i = 0; i < body; ++i) payload[i] = static_cast<uint8_t>(i * 31);
  Common::ProtocolPackage p;
  p.CreatPackage(NetMessageHead{0, 1, 2, 0, 0}, ByteArray::CopyOf(payload));
  const auto wire = p.Getpackage().span();
  std::vector<uint8_t> out;
  out.reserve(count * wire.size());
  for (std::size_t i = 0; i < count; ++i) out.insert(out.end(), wire.begin(), wire.end());
  *packets = count;
  return out;
}

struct Pipeline {
  Pipeline() {
    framer.RegisterByteBuff(buff);
    framer.RegisterPackageCache(cache);
  }
  // Feeds one chunk and pumps it; the number of packets taken out.
  std::size_t Feed(std::span<const uint8_t> chunk) {
    buff->Enqueue(chunk);
    std::size_t n = 0;
    for (;;) {
      framer.TryFetchPackage();
      if (!cache->Havedata()) break;
      benchmark::DoNotOptimize(cache->GetPackage());
      ++n;
    }
    return n;
  }
  std::shared_ptr<Sockets::QZArrayByteBuff> buff = std::make_shared<Sockets::QZArrayByteBuff>();
  std::shared_ptr<Sockets::QZMessageCache> cache = std::make_shared<Sockets::QZMessageCache>();
  Sockets::QZFetchPackage framer{Sockets::QZSocketType::Room};
};

std::size_t ChunkOf(const benchmark::State& state) { return static_cast<std::size_t>(state.range(1)); }

void BM_Framer(benchmark::State& state) {
  std::size_t packets = 0;
  const auto stream = MakeStream(static_cast<std::size_t>(state.range(0)), &packets);
  const std::size_t chunk = ChunkOf(state);
  Pipeline pipe;
  for (auto _ : state) {
    std::size_t got = 0;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      got += pipe.Feed(std::span(stream).subspan(at, std::min(chunk, stream.size() - at)));
    }
    if (got != packets) state.SkipWithError("packets lost");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * packets));
}

void BM_Memcpy(benchmark::State& state) {
  std::size_t packets = 0;
  const auto stream = MakeStream(static_cast<std::size_t>(state.range(0)), &packets);
  const std::size_t chunk = ChunkOf(state);
  std::vector<uint8_t> target(stream.size());
  for (auto _ : state) {
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      std::memcpy(target.data() + at, stream.data() + at, std::min(chunk, stream.size() - at));
    }
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * packets));
}

constexpr int64_t kBodies[] = {0, 64, 1024, 16384, 1000000};
constexpr int64_t kChunks[] = {16400, 1};

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t body : kBodies) {
    for (int64_t chunk : kChunks) b->Args({body, chunk});
  }
}

BENCHMARK(BM_Framer)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

QZ_BENCH_SPEED_GOAL(framer_1k_vs_memcpy, "BM_Framer/1024/16400", "BM_Memcpy/1024/16400", ">=", 0.25);

// Heap allocations per packet while framing 1 KiB packets in socket-sized chunks, in steady state
// (the ring buffer has its size; the cache's queue is warm).
double AllocationsPerPacket() {
  std::size_t packets = 0;
  const auto stream = MakeStream(1024, &packets);
  Pipeline pipe;
  auto feedAll = [&] {
    std::size_t got = 0;
    for (std::size_t at = 0; at < stream.size(); at += 16400) {
      got += pipe.Feed(std::span(stream).subspan(at, std::min<std::size_t>(16400, stream.size() - at)));
    }
    return got;
  };
  feedAll();
  const long long before = g_allocations.load();
  const std::size_t got = feedAll();
  return static_cast<double>(g_allocations.load() - before) / static_cast<double>(got);
}

}  // namespace

// The ratio to memcpy of every body size and chunk size, beside the goal lines (only 1 KiB bodies
// in socket-sized chunks have a goal: with tiny bodies or 1-byte chunks the per-packet and
// per-chunk work is measured against a copy of almost nothing).
void PrintRatiosToMemcpy(const qz::bench::CollectingReporter& reporter) {
  const auto& times = reporter.times();
  for (int64_t body : kBodies) {
    for (int64_t chunk : kChunks) {
      const std::string sizes = std::to_string(body) + "/" + std::to_string(chunk);
      auto framer = times.find("BM_Framer/" + sizes);
      auto base = times.find("BM_Memcpy/" + sizes);
      if (framer == times.end() || base == times.end() || framer->second <= 0) continue;
      std::printf("vs_memcpy framer/%s %.3f\n", sizes.c_str(), base->second / framer->second);
    }
  }
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qz::bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintRatiosToMemcpy(reporter);
  qz::bench::PrintGoals(reporter);
  const double allocs = AllocationsPerPacket();
  std::printf("ratio framer_allocs_per_packet %.3f goal <=2 %s\n", allocs, allocs <= 2.0 ? "ok" : "short");
  return 0;
}
