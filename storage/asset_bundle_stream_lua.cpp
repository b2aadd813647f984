// AssetBundleStream for scripts: no constructor (scripts get streams from the bundle loads).
#include <stdexcept>

#include "binding/registry.h"
#include "storage/asset_bundle_stream.h"
#include "storage/storage_files_lua.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The read lands in the script's buffer, which comes back as the second result.
std::tuple<int, Bytes> Read(AssetBundleStream& s, Bytes array, int offset, int count) {
  if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > array.size()) {
    throw std::out_of_range("AssetBundleStream.Read: offset " + std::to_string(offset) + " and count " +
                            std::to_string(count) + " do not fit a buffer of " + std::to_string(array.size()));
  }
  const int n = s.Read(array, offset, count);
  return {n, std::move(array)};
}

}  // namespace

void RegisterAssetBundleStreamLua(qz::lua::Registry& r) {
  r.Class<AssetBundleStream>("AssetBundleStream")
      .Method("Read", &Read)
      .Method("Seek", [](AssetBundleStream& s, std::int64_t offset, int origin) {
        if (origin < 0 || origin > 2) throw std::invalid_argument("AssetBundleStream.Seek: origin must be 0, 1 or 2");
        return s.Seek(offset, static_cast<qz::engine::SeekOrigin>(origin));
      })
      .Property("Position", [](const AssetBundleStream& s) { return s.Position(); },
                [](AssetBundleStream& s, std::int64_t p) { s.SetPosition(p); })
      .Property("Length", [](const AssetBundleStream& s) { return s.Length(); })
      .Method("Close", [](AssetBundleStream& s) { s.Close(); });
}
