/*
 * Maps a relative asset path to a regular file under the app's Resources folder and reads its
 * bytes. LoadText tries one extension at a time through FindFile and passes each hit to ReadFile.
 * A missing or unreadable file ends as nullopt.
 */
#include "engine/resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/application.h"

namespace qz::engine {

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path, std::initializer_list<const char*> extensions) {
  namespace fs = std::filesystem;
  const std::string app = Application::appFolder();
  if (app.empty() || path.empty()) return std::nullopt;
  const fs::path rel{std::string(path)};
  // Joining a rooted path with operator/ can discard the base folder. On Windows "C:x" has a root
  // name without being absolute, hence the separate tests.
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;
  }
  const fs::path base = fs::path(app) / "Resources" / rel;
  for (const char* ext : extensions) {
    fs::path candidate = base;
    // Appends without replacing an extension: "a/b.lua" with ".txt" becomes "a/b.lua.txt".
    candidate += ext;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadText(std::string_view path) {
  for (const char* ext : kExtensions) {
    // One candidate at a time: an unreadable file gives way to the next extension.
    auto file = FindFile(path, {ext});
    if (!file) continue;
    if (auto bytes = ReadFile(*file)) return bytes;
  }
  return std::nullopt;
}

}  // namespace qz::engine
