// Font: a font asset. Opaque: text is laid out on the interface's synthetic metric, so a font is
// its name, its file's bytes and the size it draws at by default. Loaded from a TrueType or
// OpenType file under Resources/ (<path>.ttf, then <path>.otf).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qz::engine {

class Font {
 public:
  Font(std::string name, std::vector<std::uint8_t> data) : name_(std::move(name)), data_(std::move(data)) {}

  // The font at <Resources>/<path>.ttf or .otf, null when there is none.
  static std::shared_ptr<Font> Load(const std::string& path);

  const std::string& name() const { return name_; }
  // The size a text label takes when it sets none.
  int fontSize() const { return font_size_; }
  void SetFontSize(int size) { font_size_ = size; }
  const std::vector<std::uint8_t>& data() const { return data_; }

  static constexpr int kDefaultFontSize = 14;

 private:
  std::string name_;
  std::vector<std::uint8_t> data_;
  int font_size_ = kDefaultFontSize;
};

}  // namespace qz::engine
