// BitMatrix: the QR encoder's result, one bit per output pixel. x runs left to right and y top to
// bottom, as the encoder lays the code out (row 0 is the code's top row).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qz::qr {

class BitMatrix {
 public:
  // Every bit clear. Throws std::invalid_argument for a side below 1.
  BitMatrix(int width, int height) : width_(width), height_(height), row_words_((width + 63) / 64) {
    if (width < 1 || height < 1) throw std::invalid_argument("BitMatrix: both sides must be at least 1");
    bits_.assign(static_cast<std::size_t>(row_words_) * static_cast<std::size_t>(height), 0);
  }

  int width() const { return width_; }
  int height() const { return height_; }

  // x in [0, width), y in [0, height); outside it reads false.
  bool get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return ((Row(y)[x / 64] >> (x % 64)) & 1u) != 0;
  }
  // Sets the rectangle [left, left + w) x [top, top + h), clipped to the matrix.
  void SetRegion(int left, int top, int w, int h);

  // Makes row `to` a copy of row `from` (both in range).
  void CopyRow(int from, int to) {
    std::copy(Row(from), Row(from) + row_words_, MutableRow(to));
  }

  // The words of row y (bit x % 64 of word x / 64); equal rows compare equal word by word.
  const std::uint64_t* Row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * row_words_; }
  int rowWords() const { return row_words_; }

 private:
  std::uint64_t* MutableRow(int y) { return bits_.data() + static_cast<std::size_t>(y) * row_words_; }
  int width_;
  int height_;
  int row_words_;
  std::vector<std::uint64_t> bits_;
};

inline void BitMatrix::SetRegion(int left, int top, int w, int h) {
  const int x0 = left < 0 ? 0 : left;
  const int y0 = top < 0 ? 0 : top;
  const int x1 = left + w > width_ ? width_ : left + w;
  const int y1 = top + h > height_ ? height_ : top + h;
  for (int y = y0; y < y1; ++y) {
    std::uint64_t* row = MutableRow(y);
    for (int x = x0; x < x1; ++x) row[x / 64] |= std::uint64_t{1} << (x % 64);
  }
}

}  // namespace qz::qr
