#include "storage/asset_bundle_stream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "foundation/text_codec.h"
#include "storage/file_not_found_exception.h"

namespace {

// Unscrambling works in lanes of 64 bytes: the key run holds the key repeated over `period_` bytes
// (a whole number of key lengths, at least one lane) plus one more lane, so a lane starting at any
// key index below the period is one contiguous XOR, and the run stays small enough for L1.
constexpr std::size_t kLane = 64;

// Unscrambles n bytes whose first key index is k (below period): lane by lane, each one contiguous
// XOR with the key run (the two never overlap: the run is the stream's own). The fixed-length inner
// loop becomes vector instructions; on x86-64 an AVX2 build of the same loop is used when the CPU
// has it (chosen by a plain test at first use, not an ifunc, so sanitizer runtimes are not
// entered before they start).
[[gnu::always_inline]] inline void UnscrambleBody(std::uint8_t* __restrict data, const std::uint8_t* __restrict key,
                                                 std::size_t n, std::size_t k, std::size_t period) {
  std::size_t i = 0;
  for (; i + kLane <= n; i += kLane) {
    std::uint8_t* __restrict d = data + i;
    const std::uint8_t* __restrict kk = key + k;
    for (std::size_t j = 0; j < kLane; ++j) d[j] ^= kk[j];
    k += kLane;
    if (k >= period) k -= period;  // a whole number of key lengths: the key index is unchanged
  }
  for (std::size_t j = 0; i < n; ++i, ++j) data[i] ^= key[k + j];
}

void UnscrambleBase(std::uint8_t* __restrict data, const std::uint8_t* __restrict key, std::size_t n, std::size_t k,
                    std::size_t period) {
  UnscrambleBody(data, key, n, k, period);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) void UnscrambleAvx2(std::uint8_t* __restrict data,
                                                     const std::uint8_t* __restrict key, std::size_t n,
                                                     std::size_t k, std::size_t period) {
  UnscrambleBody(data, key, n, k, period);
}

void Unscramble(std::uint8_t* data, const std::uint8_t* key, std::size_t n, std::size_t k, std::size_t period) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    UnscrambleAvx2(data, key, n, k, period);
  } else {
    UnscrambleBase(data, key, n, k, period);
  }
}
#else
void Unscramble(std::uint8_t* data, const std::uint8_t* key, std::size_t n, std::size_t k, std::size_t period) {
  UnscrambleBase(data, key, n, k, period);
}
#endif

const std::string& RequireKey(const std::optional<std::string>& key) {
  if (!key) throw std::invalid_argument("AssetBundleStream: the key is absent");
  if (key->empty()) throw std::invalid_argument("AssetBundleStream: the key is empty");
  return *key;
}

}  // namespace

AssetBundleStream::AssetBundleStream(const std::string& path, const std::optional<std::string>& encryptKey) try
    : qz::engine::FileStream((RequireKey(encryptKey), path)), m_nKey(*encryptKey) {
  const std::vector<std::uint8_t> utf16 = Tools::TextCodec::ForCodePage(1200).Encode(m_nKey);
  std::vector<std::uint8_t> low;
  for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) low.push_back(utf16[i]);  // little-endian: low byte first
  m_nKeyLen = static_cast<int>(low.size());
  const std::size_t len = low.size();
  period_ = len * ((kLane + len - 1) / len);
  key_run_.resize(period_ + kLane);
  for (std::size_t i = 0; i < key_run_.size(); ++i) key_run_[i] = low[i % len];
} catch (const qz::engine::FileMissingError& e) {
  throw Tools::FileNotFoundException(e.what());
}

int AssetBundleStream::Read(std::span<std::uint8_t> array, int offset, int count) {
  const std::int64_t p = Position();
  // The file read itself stops at the end of the file; the length is asked for (a system call)
  // only when the cut decides whether the asked range fits the buffer.
  if (count > 0 && (offset < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > array.size())) {
    const std::int64_t length = Length();
    if (p + count > length) count = static_cast<int>(std::max<std::int64_t>(0, length - p));
  }
  if (count <= 0) return 0;
  const int r = FileStream::Read(array, offset, count);
  Unscramble(array.data() + offset, key_run_.data(), static_cast<std::size_t>(r),
             static_cast<std::size_t>(p % m_nKeyLen), period_);
  return r;
}
