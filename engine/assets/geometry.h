// Small value types of the engine's graphics: 2D vectors, rectangles and colours.
#pragma once

#include <cstdint>

namespace qz::engine {

struct Vector2 {
  float x = 0;
  float y = 0;
  bool operator==(const Vector2&) const = default;
};

// x, y: the lower-left corner; width, height: the size.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool operator==(const Rect&) const = default;
};

// A colour of four bytes (RGBA).
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  bool operator==(const Color32&) const = default;
};

}  // namespace qz::engine
