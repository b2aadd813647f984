// Built-in text assets: files under <app folder>/Resources/.
//
// LoadText(path) looks for, in this order, <Resources>/<path>, then <path>.txt, <path>.bytes and
// <path>.lua, and returns the first regular file's bytes. Nothing when no app folder is set, when
// no candidate exists, or when the path is absolute or has a ".." part (assets never come from
// outside Resources/). Main thread or any thread: it only reads files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace qz::engine {

class Resources {
 public:
  static std::optional<std::vector<std::uint8_t>> LoadText(std::string_view path);
  // The first regular file <Resources>/<path><ext> for the extensions in order; nothing under the
  // same conditions as LoadText.
  static std::optional<std::filesystem::path> FindFile(std::string_view path, std::initializer_list<const char*> extensions);
  // The whole file, nothing when it cannot be read.
  static std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file);

  static constexpr const char* kExtensions[] = {"", ".txt", ".bytes", ".lua"};
};

}  // namespace qz::engine
