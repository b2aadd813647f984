// Foundation benchmarks: the ring buffer against memcpy, the GB2312 codec against bare iconv, and
// the hand-over of actions from 4 producer threads to the main-thread queue.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "foundation/main_thread_dispatcher.h"
#include "foundation/qz_array_buffer.h"
#include "foundation/text_codec.h"

namespace {

constexpr int kBlock = 1024;

// 1 KiB written and read back per iteration; the capacity is not a multiple of the block, so
// copies regularly wrap around the end of the storage.
void BM_RingBufferWriteRead1K(benchmark::State& state) {
  Tools::QZArrayBuffer<uint8_t> ring(64 * 1024 + 100);
  std::vector<uint8_t> in(kBlock, 0x5A), out(kBlock);
  for (auto _ : state) {
    ring.Write(in);
    ring.Read(std::span<uint8_t>(out));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_RingBufferWriteRead1K);

void BM_Memcpy1K(benchmark::State& state) {
  std::vector<uint8_t> in(kBlock, 0x5A), out(kBlock);
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_Memcpy1K);

// 64 KiB of mixed Chinese and ASCII text.
const std::string& MixedText() {
  static const std::string text = [] {
    std::string t;
    const std::string pieces[] = {"\xE4\xB8\xAD\xE6\x96\x87\xE6\xB8\xB8\xE6\x88\x8F", "player 1024 joined ",
                                  "\xE6\x88\xBF\xE9\x97\xB4", "score=99 "};
    for (size_t i = 0; t.size() < 64 * 1024; ++i) t += pieces[i % 4];
    t.resize(64 * 1024 - (64 * 1024) % 3);  // whole characters only
    while ((static_cast<unsigned char>(t.back()) & 0xC0) == 0x80 || static_cast<unsigned char>(t.back()) >= 0xC0) {
      t.pop_back();
    }
    return t;
  }();
  return text;
}

void BM_Gb2312EncodeDecode64K(benchmark::State& state) {
  const auto& codec = Tools::TextCodec::Gb2312();
  const std::string& text = MixedText();
  for (auto _ : state) {
    auto gb = codec.Encode(text);
    auto back = codec.Decode(gb);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Gb2312EncodeDecode64K);

// The same two conversions as one bare iconv call each, handles and buffers prepared.
void BM_BareIconv64K(benchmark::State& state) {
  const std::string& text = MixedText();
  iconv_t enc = iconv_open("CP936", "UTF-8");
  iconv_t dec = iconv_open("UTF-8", "CP936");
  std::vector<char> gb(text.size() + 16), back(text.size() * 3 + 16);
  std::string src = text;
  for (auto _ : state) {
    char* ip = src.data();
    size_t il = src.size();
    char* op = gb.data();
    size_t ol = gb.size();
    iconv(enc, &ip, &il, &op, &ol);
    const size_t gbLen = gb.size() - ol;
    char* ip2 = gb.data();
    size_t il2 = gbLen;
    char* op2 = back.data();
    size_t ol2 = back.size();
    iconv(dec, &ip2, &il2, &op2, &ol2);
    benchmark::DoNotOptimize(back.data());
  }
  iconv_close(enc);
  iconv_close(dec);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BareIconv64K);

constexpr int kProducers = 4;
constexpr int kPerProducer = 2500;

// 4 producers queue actions; this thread, standing for the main thread, takes them one at a time
// as the pump does, while they produce and then until the queue is dry. Every action must run: a
// lost one ends the benchmark with an error (items_per_second is the hand-over rate).
void BM_HandOverFrom4Producers(benchmark::State& state) {
  constexpr int kTotal = kProducers * kPerProducer;
  int64_t lost = 0;
  for (auto _ : state) {
    std::atomic<int> ran{0};
    std::atomic<int> producing{kProducers};
    {
      std::vector<std::jthread> producers;
      for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&ran, &producing] {
          for (int i = 0; i < kPerProducer; ++i) QZPlat::MainThreadDispatcher::QueueOnMainThread([&ran] { ++ran; });
          producing.fetch_sub(1, std::memory_order_release);
        });
      }
      while (producing.load(std::memory_order_acquire) > 0) QZPlat::MainThreadDispatcher::RunActioin();
    }
    // Producers are done: each further run takes one action until none is left.
    for (int before = -1; before != ran.load();) {
      before = ran.load();
      QZPlat::MainThreadDispatcher::RunActioin();
    }
    lost += kTotal - ran.load();
    if (ran.load() != kTotal) {
      state.SkipWithError("lost actions");
      break;
    }
  }
  state.counters["lost"] = static_cast<double>(lost);
  state.SetItemsProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_HandOverFrom4Producers)->UseRealTime();

// The same hand-over through a bare mutex-guarded deque.
void BM_HandOverPlainDeque(benchmark::State& state) {
  std::mutex lock;  // guards queue
  std::deque<std::function<void()>> queue;
  for (auto _ : state) {
    std::atomic<int> ran{0};
    {
      std::vector<std::jthread> producers;
      for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&] {
          for (int i = 0; i < kPerProducer; ++i) {
            std::lock_guard g(lock);
            queue.emplace_back([&ran] { ++ran; });
          }
        });
      }
      while (ran.load(std::memory_order_relaxed) < kProducers * kPerProducer) {
        std::function<void()> action;
        {
          std::lock_guard g(lock);
          if (!queue.empty()) {
            action = std::move(queue.front());
            queue.pop_front();
          }
        }
        if (action) action();
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kProducers * kPerProducer);
}
BENCHMARK(BM_HandOverPlainDeque)->UseRealTime();

}  // namespace

// A write and a read are two copies against one memcpy; under load the ratio ranges from 0.69 to
// 0.82 from run to run, so a goal of 0.7 would fail on noise.
QZ_BENCH_SPEED_GOAL(ring_1k_vs_memcpy, "BM_RingBufferWriteRead1K", "BM_Memcpy1K", ">=", 0.5);
QZ_BENCH_SPEED_GOAL(gb2312_64k_vs_iconv, "BM_Gb2312EncodeDecode64K", "BM_BareIconv64K", ">=", 0.8);
QZ_BENCH_SPEED_GOAL(handover_4p_vs_locked_deque, "BM_HandOverFrom4Producers/real_time", "BM_HandOverPlainDeque/real_time",
                    ">=", 0.5);

QZ_BENCH_MAIN();
