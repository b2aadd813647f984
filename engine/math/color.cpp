// The out-of-line parts of Color and Color32.
#include <stdexcept>
#include <string>

#include "engine/math/color.h"
#include "engine/math/color32.h"

namespace qz::engine {

// Borrows the switch of the non-const overload. Casting const away is harmless here, since the
// element is only read and returned by value.
float Color::operator[](int i) const { return const_cast<Color&>(*this)[i]; }
float& Color::operator[](int i) {
  switch (i) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Invalid Color index " + std::to_string(i));
  }
}

uint8_t Color32::operator[](int i) const { return const_cast<Color32&>(*this)[i]; }
uint8_t& Color32::operator[](int i) {
  switch (i) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Invalid Color32 index " + std::to_string(i));
  }
}

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
  auto mix = [t](uint8_t from, uint8_t to) {
    // `to - from` is computed as int, so falling values work: 200 to 100 at 0.5 gives 150. The
    // cast to int drops the fraction, so 0 to 255 at 0.5 gives 127.
    return static_cast<uint8_t>(static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * t));
  };
  return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

}  // namespace qz::engine
