#include "storage/asset_bundle_stream.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/text_codec.h"
#include "storage/file_not_found_exception.h"

namespace {

constexpr int kBlock = 1 << 16;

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
  key_run_.resize(static_cast<std::size_t>(m_nKeyLen) + kBlock);
  for (std::size_t i = 0; i < key_run_.size(); ++i) key_run_[i] = low[i % low.size()];
} catch (const qz::engine::FileMissingError& e) {
  throw Tools::FileNotFoundException(e.what());
}

int AssetBundleStream::Read(std::span<std::uint8_t> array, int offset, int count) {
  const std::int64_t p = Position();
  const std::int64_t length = Length();
  if (p + count > length) count = static_cast<int>(std::max<std::int64_t>(0, length - p));
  if (count <= 0) return 0;
  const int r = FileStream::Read(array, offset, count);
  std::uint8_t* data = array.data() + offset;
  std::size_t k = static_cast<std::size_t>(p % m_nKeyLen);
  for (int done = 0; done < r;) {
    const int n = std::min(r - done, kBlock);
    const std::uint8_t* key = key_run_.data() + k;
    for (int i = 0; i < n; ++i) data[done + i] ^= key[i];
    done += n;
    k = (k + static_cast<std::size_t>(n)) % static_cast<std::size_t>(m_nKeyLen);
  }
  return r;
}
