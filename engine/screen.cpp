/*
 * Checks a new size or density before storing it, so a refused call leaves the screen unchanged.
 */
#include "engine/screen.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace qz::engine {

void Screen::SetSize(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw std::invalid_argument("screen size must be 1 to " + std::to_string(kMaxSide) + " pixels a side, not " +
                                std::to_string(width) + "x" + std::to_string(height));
  }
  width_ = width;
  height_ = height;
}

void Screen::SetDpi(float dpi) {
  // Comparisons with NaN are false, so dpi <= 0 alone would let it through.
  if (!std::isfinite(dpi) || dpi <= 0.0f) throw std::invalid_argument("screen dpi must be above 0");
  dpi_ = dpi;
}

void Screen::Reset() { *this = Screen(); }

}  // namespace qz::engine
