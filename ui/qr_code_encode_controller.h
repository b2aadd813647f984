// QRCodeEncodeController: turns a text into a black-and-white QR-code texture for scripts. Static;
// main thread only. The class owns the last texture it made (m_EncodedTex) and lets it go when it
// makes the next one; textures are shared values here, so a holder that kept the old one keeps a
// usable texture, while the controller no longer refers to it.
//
// EncodeQRCode(text, width, finished):
//  1. width > 0 becomes both e_QRCodeWidth and e_QRCodeHeight; 0 keeps the current size; a width
//     below 0 or above 16384 is refused (std::invalid_argument) and changes nothing.
//  2. QR_CODE: the text is encoded (UTF-8, margin 1) into byteMatrix at e_QRCodeWidth x
//     e_QRCodeHeight. NONE: the last matrix is used again; without one nothing happens at all.
//  3. The previous texture is released, then a new RGBA32 texture of the matrix's size is made:
//     pixel (x, y) black where bit (x, y) is set, white elsewhere, written in one bulk set.
//     Texture rows count from the bottom while the matrix counts from the top, so the picture
//     is the code mirrored top to bottom (readers accept mirrored codes).
//  4. `finished` (when given) is called with the texture.
// The encoder's error (an empty text, a size of 0 or below or above 16384, a text too long for a
// QR code) reaches the caller before anything changes: no texture, no callback, the last matrix
// and texture kept.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/texture2d.h"
#include "ui/bit_matrix.h"

class QRCodeEncodeController {
 public:
  enum class CodeMode { QR_CODE = 0, NONE = 1 };
  using Finished = std::function<void(std::shared_ptr<qz::engine::Texture2D>)>;

  QRCodeEncodeController() = delete;

  static void EncodeQRCode(const std::string& valueStr, int QRCodewidth, const Finished& qREncodeFinished);

  static std::optional<qz::qr::BitMatrix> byteMatrix;  // the last encoded code, one bit per pixel
  static CodeMode eCodeFormat;                         // QR_CODE
  static std::shared_ptr<qz::engine::Texture2D> m_EncodedTex;
  static int e_QRCodeWidth;   // 512
  static int e_QRCodeHeight;  // 512

  // The initial values, with no matrix and no texture (tests; a fresh engine).
  static void Reset();

  // The texture of a matrix as step 3 above makes it (the benchmark's and the tests' entry).
  static std::shared_ptr<qz::engine::Texture2D> MakeTexture(const qz::qr::BitMatrix& matrix);
};
