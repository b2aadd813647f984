// TextAsset: a text or byte file under Resources/ (Resources::LoadText finds it), as scene fields
// and Resources.Load hand it out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qz::engine {

class TextAsset {
 public:
  TextAsset(std::string name, std::vector<std::uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}

  // The file at `path` (see Resources::LoadText), null when none. Its name is the last part of
  // the path.
  static std::shared_ptr<TextAsset> Load(const std::string& path);

  const std::string& name() const { return name_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::string name_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace qz::engine
