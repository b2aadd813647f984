/*
 * Turns a text into a QR matrix of pixels. encode checks its arguments first, has libqrencode make
 * the modules, then works out one whole-number scale and the offsets that centre the code, and
 * paints the dark modules. Failures of the library become exceptions in EncodeModules, so the
 * drawing code always has a symbol to read.
 */
#include "ui/multi_format_writer.h"

#include <qrencode.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <string>

namespace qz::qr {
namespace {

// The symbol is allocated by libqrencode and has to go back through QRcode_free, also when
// building the matrix throws.
struct CodeDeleter {
  void operator()(QRcode* c) const { QRcode_free(c); }
};
using Code = std::unique_ptr<QRcode, CodeDeleter>;

Code EncodeModules(std::string_view text) {
  // The library gives its reason for failing in errno. Clearing it first keeps a leftover ERANGE
  // from being reported as a text that is too long.
  errno = 0;
  QRcode* code = nullptr;
  if (text.find('\0') == std::string_view::npos) {
    // Mixed modes (digits and upper-case runs packed tighter), bytes kept as they are.
    const std::string zero_terminated(text);
    // Version 0 lets the library choose the size; the final 1 keeps lower and upper case apart.
    code = QRcode_encodeString(zero_terminated.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
  } else {
    // A NUL would end the text above: every byte as 8-bit data instead.
    code = QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                             QR_ECLEVEL_L);
  }
  if (code == nullptr) {
    if (errno == ERANGE) {
      throw std::invalid_argument("QR encoder: the text is too long for a QR code (" + std::to_string(text.size()) +
                                  " bytes)");
    }
    if (errno == ENOMEM) throw std::bad_alloc();
    throw std::invalid_argument("QR encoder: the text cannot be encoded");
  }
  return Code(code);
}

}  // namespace

BitMatrix MultiFormatWriter::encode(std::string_view contents, BarcodeFormat format, int width, int height,
                                    const EncodeHints& hints) const {
  if (format != BarcodeFormat::QR_CODE) throw std::invalid_argument("QR encoder: only QR_CODE is supported");
  if (contents.empty()) throw std::invalid_argument("QR encoder: the text is empty");
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    throw std::invalid_argument("QR encoder: the size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is outside 1.." + std::to_string(kMaxSide));
  }
  if (hints.characterSet != "UTF-8") {
    throw std::invalid_argument("QR encoder: unsupported character set " + std::string(hints.characterSet));
  }
  if (hints.margin < 0) throw std::invalid_argument("QR encoder: the margin must not be negative");

  const Code code = EncodeModules(contents);
  const int n = code->width;
  const int with_margin = n + 2 * hints.margin;
  const int out_w = std::max(width, with_margin);
  const int out_h = std::max(height, with_margin);
  // For a 21-module code with margin 4 in 100 x 100 pixels, with_margin is 29, the scale is 3, and
  // left and top are (100 - 63) / 2 = 18. The sides were raised to at least with_margin, so the
  // scale is never below 1.
  const int scale = std::min(out_w / with_margin, out_h / with_margin);
  const int left = (out_w - n * scale) / 2;
  const int top = (out_h - n * scale) / 2;

  BitMatrix matrix(out_w, out_h);
  const unsigned char* modules = code->data;
  for (int my = 0; my < n; ++my) {
    const int y = top + my * scale;
    for (int mx = 0; mx < n; ++mx) {
      // Only bit 0 says whether a module is dark; the other bits are the library's own flags.
      if ((modules[my * n + mx] & 1u) != 0) matrix.SetRegion(left + mx * scale, y, scale, 1);
    }
    // Each module row is painted as one pixel row and then copied scale - 1 times.
    for (int k = 1; k < scale; ++k) matrix.CopyRow(y, y + k);
  }
  return matrix;
}

}  // namespace qz::qr
