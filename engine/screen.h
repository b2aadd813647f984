// The device screen: its size in pixels and its density. One per engine (Engine::Get().screen());
// main thread. Engine::Reset restores the defaults.
#pragma once

namespace qz::engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;
  static constexpr float kDefaultDpi = 160.0f;  // the baseline density of the platform
  static constexpr int kMaxSide = 16384;

  int width() const { return width_; }
  int height() const { return height_; }
  float dpi() const { return dpi_; }
  // width / height.
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

  // Throws std::invalid_argument unless both sides are 1..kMaxSide.
  void SetSize(int width, int height);
  // Throws std::invalid_argument unless finite and above 0.
  void SetDpi(float dpi);
  void Reset();

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  float dpi_ = kDefaultDpi;
};

}  // namespace qz::engine
