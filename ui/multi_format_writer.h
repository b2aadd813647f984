// MultiFormatWriter: the QR encoder as the interface code calls it: encode(text, format, width,
// height, hints) gives a BitMatrix of the asked size with the code scaled into it. Built on
// libqrencode (error correction level L, the smallest version that holds the text).
//
// Layout: the code of n x n modules plus `margin` quiet modules on each side is scaled by the
// largest whole number of pixels per module that fits width x height, and centred. A size smaller
// than the code with its margin grows to it (one pixel per module).
//
// Errors (std::invalid_argument): an empty text, a side of 0 or below, a side above kMaxSide, a
// character set other than UTF-8, a negative margin, a text too long for any QR code.
#pragma once

#include <string_view>

#include "ui/bit_matrix.h"

namespace qz::qr {

enum class BarcodeFormat { QR_CODE = 0 };

struct EncodeHints {
  std::string_view characterSet = "UTF-8";  // the text's bytes are put into the code as they are
  int margin = 4;                           // quiet modules on each side
};

class MultiFormatWriter {
 public:
  // The largest side of a matrix (the largest texture the engine makes).
  static constexpr int kMaxSide = 16384;

  BitMatrix encode(std::string_view contents, BarcodeFormat format, int width, int height,
                   const EncodeHints& hints = {}) const;
};

}  // namespace qz::qr
