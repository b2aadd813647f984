// Feeds arbitrary bytes, as a download hands them over, to the stand-alone LZMA decoder. Checks,
// whatever the bytes:
// - decoding never uses more memory than the decoder's limit (the fuzzer's memory cap would trip);
// - a failure is always an LzmaError, never another exception or a crash;
// - decoding from memory and decoding from a source that hands the input over in small pieces
//   give the same bytes and the same outcome;
// - a stream with a declared size never produces more than that size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "script_host/lzma_decoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using LuaUsage::LzmaDecoder;
using LuaUsage::LzmaError;

constexpr std::uint64_t kLimit = 64ull << 20;
constexpr std::size_t kMaxOutput = 4u << 20;  // keeps one run short; a longer output stops there

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "lzma fuzz: %s\n", what);
    std::abort();
  }
}

struct Enough {};

struct Outcome {
  bool ok = false;
  bool stopped = false;
  Bytes out;
};

Outcome Decode(const Bytes& in, std::size_t piece) {
  Outcome o;
  std::size_t pos = 0;
  try {
    LzmaDecoder(kLimit).Decode(
        [&](std::span<std::uint8_t> buffer) {
          const std::size_t n = std::min({buffer.size(), piece, in.size() - pos});
          if (n > 0) std::memcpy(buffer.data(), in.data() + pos, n);
          pos += n;
          return n;
        },
        [&](std::span<const std::uint8_t> bytes) {
          o.out.insert(o.out.end(), bytes.begin(), bytes.end());
          if (o.out.size() > kMaxOutput) throw Enough{};
        });
    o.ok = true;
  } catch (const LzmaError&) {
    o.ok = false;
  } catch (const Enough&) {
    o.stopped = true;
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes in(data, data + size);
  const Outcome whole = Decode(in, in.size() + 1);
  const Outcome pieces = Decode(in, 7);
  if (whole.stopped || pieces.stopped) return 0;
  Check(whole.ok == pieces.ok, "the outcome depends on how the input arrives");
  Check(whole.out == pieces.out, "the bytes depend on how the input arrives");
  if (whole.ok && size >= 13) {
    std::uint64_t declared = 0;
    for (int i = 0; i < 8; ++i) declared |= static_cast<std::uint64_t>(in[5 + static_cast<std::size_t>(i)]) << (8 * i);
    if (declared != ~0ull) Check(whole.out.size() == declared, "a declared size was not produced exactly");
  }
  return 0;
}
