#include "ui/qr_code_encode_controller.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ui/multi_format_writer.h"

using qz::engine::Color32;
using qz::engine::Texture2D;

std::optional<qz::qr::BitMatrix> QRCodeEncodeController::byteMatrix;
QRCodeEncodeController::CodeMode QRCodeEncodeController::eCodeFormat = CodeMode::QR_CODE;
std::shared_ptr<Texture2D> QRCodeEncodeController::m_EncodedTex;
int QRCodeEncodeController::e_QRCodeWidth = 512;
int QRCodeEncodeController::e_QRCodeHeight = 512;

void QRCodeEncodeController::Reset() {
  byteMatrix.reset();
  eCodeFormat = CodeMode::QR_CODE;
  m_EncodedTex.reset();
  e_QRCodeWidth = 512;
  e_QRCodeHeight = 512;
}

std::shared_ptr<Texture2D> QRCodeEncodeController::MakeTexture(const qz::qr::BitMatrix& matrix) {
  static constexpr Color32 kBlack{0, 0, 0, 255};
  static constexpr Color32 kWhite{255, 255, 255, 255};
  const int w = matrix.width();
  const int h = matrix.height();
  std::vector<Color32> pixels;
  pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // A module row repeats over many pixel rows: each distinct row is built once and appended.
  std::vector<Color32> row(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    const bool same_as_last =
        y > 0 && std::equal(matrix.Row(y), matrix.Row(y) + matrix.rowWords(), matrix.Row(y - 1));
    if (!same_as_last) {
      for (int x = 0; x < w; ++x) row[static_cast<std::size_t>(x)] = matrix.get(x, y) ? kBlack : kWhite;
    }
    pixels.insert(pixels.end(), row.begin(), row.end());  // texture row y = matrix row y
  }
  // One bulk set: the texture takes the pixels as they are, with no cleared buffer in between.
  return std::make_shared<Texture2D>(w, h, std::move(pixels), qz::engine::TextureFormat::RGBA32);
}

void QRCodeEncodeController::EncodeQRCode(const std::string& valueStr, int QRCodewidth,
                                          const Finished& qREncodeFinished) {
  // A refused width is not kept: later calls with 0 still use the last good size.
  if (QRCodewidth < 0 || QRCodewidth > qz::qr::MultiFormatWriter::kMaxSide) {
    throw std::invalid_argument("EncodeQRCode: the width " + std::to_string(QRCodewidth) + " is outside 0.." +
                                std::to_string(qz::qr::MultiFormatWriter::kMaxSide));
  }
  if (QRCodewidth != 0) {
    e_QRCodeWidth = QRCodewidth;
    e_QRCodeHeight = QRCodewidth;
  }
  if (eCodeFormat == CodeMode::QR_CODE) {
    qz::qr::EncodeHints hints;
    hints.characterSet = "UTF-8";
    hints.margin = 1;
    byteMatrix = qz::qr::MultiFormatWriter().encode(valueStr, qz::qr::BarcodeFormat::QR_CODE, e_QRCodeWidth,
                                                     e_QRCodeHeight, hints);
  }
  if (!byteMatrix) return;  // NONE before any code: nothing to draw

  m_EncodedTex.reset();  // the old texture goes before the new one is made
  m_EncodedTex = MakeTexture(*byteMatrix);
  if (qREncodeFinished) qREncodeFinished(m_EncodedTex);
}
