/*
 * Reads the bytes through Resources::LoadText and names the asset after the last path segment:
 * "a/b.txt" gives "b.txt".
 */
#include "engine/text_asset.h"

#include "engine/resources.h"

namespace qz::engine {

std::shared_ptr<TextAsset> TextAsset::Load(const std::string& path) {
  auto bytes = Resources::LoadText(path);
  if (!bytes) return nullptr;
  const auto slash = path.rfind('/');
  return std::make_shared<TextAsset>(slash == std::string::npos ? path : path.substr(slash + 1), std::move(*bytes));
}

}  // namespace qz::engine
