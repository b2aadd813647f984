// Script utilities:
// - LuaUsage.Utils.DecompressFile of a 50 MB stand-alone LZMA file (made with xz at start) against
//   the same decode written with bare liblzma calls (lzma_alone_decoder, 64 KiB fread/fwrite);
// - FileVersionControl.ReadFromFile of a 10,000-entry pack against one fread of the same bytes.
#include <lzma.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "script_host/file_version_control.h"
#include "script_host/utils.h"

namespace {

namespace fs = std::filesystem;

// Builds the input files once in a temporary folder that the benchmarks also write their outputs
// to, and deletes the folder when destroyed.
class Fixture {
 public:
  Fixture() {
    std::string tmpl = (fs::temp_directory_path() / "qzbenchutils-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
    root_ = tmpl;
    // The fixed seed gives the same file contents on every run, so results stay comparable.
    std::mt19937 rng(11);
    {
      // Mixed content: words (compress well) and random runs (do not).
      std::ofstream plain(root_ / "plain.bin", std::ios::binary);
      const char* words[] = {"table ", "card ", "hall ", "room ", "score ", "player ", "\n"};
      std::string block;
      std::size_t written = 0;
      while (written < kPlainSize) {
        block.clear();
        // About one block in four is random. A random block is exactly 4096 bytes, while a word
        // block may overshoot: 4095 bytes plus "player " makes 4102. The finished file can
        // therefore be slightly larger than kPlainSize.
        if (rng() % 4 == 0) {
          for (int i = 0; i < 4096; ++i) block += static_cast<char>(rng());
        } else {
          while (block.size() < 4096) block += words[rng() % 7];
        }
        plain << block;
        written += block.size();
      }
    }
    // The stream's scope has ended, so all of plain.bin is flushed before xz reads it. The lzma
    // format is the one lzma_alone_decoder accepts.
    const std::string cmd = "xz --format=lzma -1 -c '" + (root_ / "plain.bin").string() + "' > '" + Lzma() + "'";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("xz failed: " + cmd);
    fs::remove(root_ / "plain.bin");

    FileVersionControl pack;
    for (int i = 0; i < 10000; ++i) {
      // Sizes run from 1000 to 6999 bytes, about 4000 on average, so the pack holds roughly 40 MB
      // of content.
      std::vector<std::uint8_t> content(1000 + rng() % 6000);
      for (auto& b : content) b = static_cast<std::uint8_t>(rng());
      pack.AddFile("scripts/module_" + std::to_string(i) + ".luac", std::move(content));
    }
    pack.WriteToFile(Pack());
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Lzma() const { return (root_ / "data.lzma").string(); }
  std::string Out(const char* name) const { return (root_ / name).string(); }
  std::string Pack() const { return (root_ / "scripts.pack").string(); }
  static constexpr std::size_t kPlainSize = 50u << 20;

 private:
  fs::path root_;
};

// Built on the first call, which each benchmark makes before its timed loop, so the set-up is not
// measured. Later calls reuse the same files, and they are removed at program exit.
Fixture& Shared() {
  static Fixture f;
  return f;
}

void BareDecode(const std::string& in, const std::string& out) {
  std::FILE* fin = std::fopen(in.c_str(), "rb");
  std::FILE* fout = std::fopen(out.c_str(), "wb");
  lzma_stream s = LZMA_STREAM_INIT;
  // UINT64_MAX lifts the decoder's memory limit, so no dictionary size is refused for it.
  if (fin == nullptr || fout == nullptr || lzma_alone_decoder(&s, UINT64_MAX) != LZMA_OK) throw std::runtime_error("open");
  std::vector<std::uint8_t> ibuf(1 << 16), obuf(1 << 16);
  s.next_out = obuf.data();
  s.avail_out = obuf.size();
  bool eof = false;
  for (;;) {
    // Input is refilled only once the decoder has used all of it, since reading earlier would
    // overwrite unread bytes. A read of zero bytes sets eof, and no further read is tried.
    if (s.avail_in == 0 && !eof) {
      s.next_in = ibuf.data();
      s.avail_in = std::fread(ibuf.data(), 1, ibuf.size(), fin);
      eof = s.avail_in == 0;
    }
    // LZMA_FINISH tells the decoder that no input will follow, so a file cut short ends in an
    // error code instead of looping forever.
    const lzma_ret r = lzma_code(&s, eof ? LZMA_FINISH : LZMA_RUN);
    // Output is written when the buffer is full or the stream ends. The last piece is usually
    // partial: with 1000 bytes still free, 65536 - 1000 = 64536 are written.
    if (s.avail_out == 0 || r == LZMA_STREAM_END) {
      std::fwrite(obuf.data(), 1, obuf.size() - s.avail_out, fout);
      s.next_out = obuf.data();
      s.avail_out = obuf.size();
    }
    // Tested before the error check because LZMA_STREAM_END also differs from LZMA_OK.
    if (r == LZMA_STREAM_END) break;
    if (r != LZMA_OK) throw std::runtime_error("decode");
  }
  lzma_end(&s);
  std::fclose(fin);
  std::fclose(fout);
}

void BM_UtilsDecompressFile(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    if (!LuaUsage::Utils::DecompressFile(f.Lzma(), f.Out("utils.out"))) state.SkipWithError("decompression failed");
  }
  // Throughput counts decompressed bytes, using the nominal 50 MiB in both decoders, so their
  // rates compare directly.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Fixture::kPlainSize));
}
// Wall-clock time includes waiting on files, which CPU time would leave out. It also adds the
// "/real_time" suffix that the goals below must use in the names.
BENCHMARK(BM_UtilsDecompressFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareLiblzmaDecode(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) BareDecode(f.Lzma(), f.Out("bare.out"));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Fixture::kPlainSize));
}
BENCHMARK(BM_BareLiblzmaDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackReadFromFile(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    // A new object each time keeps entries from an earlier iteration out of the measurement.
    FileVersionControl pack;
    pack.ReadFromFile(f.Pack());
    benchmark::DoNotOptimize(pack.entries().size());
  }
}
BENCHMARK(BM_PackReadFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackBytesOneFread(benchmark::State& state) {
  Fixture& f = Shared();
  const auto size = static_cast<std::size_t>(fs::file_size(f.Pack()));
  for (auto _ : state) {
    // Allocated inside the loop, so the baseline also pays for fresh memory on every pass, not
    // just for the read.
    std::vector<std::uint8_t> bytes(size);
    std::FILE* in = std::fopen(f.Pack().c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, size, in));
    std::fclose(in);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_PackBytesOneFread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QZ_BENCH_SPEED_GOAL(lzma_50mb_file_vs_liblzma, "BM_UtilsDecompressFile/real_time", "BM_BareLiblzmaDecode/real_time",
                    ">=", 0.9);
// Reading the pack into entries may take at most twice as long as the single fread.
QZ_BENCH_SPEED_GOAL(pack_10k_entries_vs_fread, "BM_PackReadFromFile/real_time", "BM_PackBytesOneFread/real_time",
                    ">=", 0.5);

QZ_BENCH_MAIN();
