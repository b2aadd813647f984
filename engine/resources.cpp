#include "engine/resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/application.h"

namespace qz::engine {

std::optional<std::vector<std::uint8_t>> Resources::LoadText(std::string_view path) {
  namespace fs = std::filesystem;
  const std::string app = Application::appFolder();
  if (app.empty() || path.empty()) return std::nullopt;
  const fs::path rel{std::string(path)};
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;
  }
  const fs::path base = fs::path(app) / "Resources" / rel;
  for (const char* ext : kExtensions) {
    fs::path candidate = base;
    candidate += ext;
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) continue;
    std::ifstream in(candidate, std::ios::binary);
    if (!in) continue;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
  }
  return std::nullopt;
}

}  // namespace qz::engine
