/*
 * Finds a font file under Resources, reads it whole and keeps its bytes unparsed in a Font named
 * after the last part of the path.
 */
#include "engine/assets/font.h"

#include <stdexcept>

#include "engine/resources.h"

namespace qz::engine {

std::shared_ptr<Font> Font::Load(const std::string& path) {
  auto file = Resources::FindFile(path, {".ttf", ".otf"});
  if (!file) return nullptr;
  auto bytes = Resources::ReadFile(*file);
  if (!bytes) throw std::invalid_argument("Resources/" + path + ": cannot read the font file");
  const auto slash = path.rfind('/');
  return std::make_shared<Font>(slash == std::string::npos ? path : path.substr(slash + 1), std::move(*bytes));
}

}  // namespace qz::engine
