// QR-code images: QRCodeEncodeController.EncodeQRCode of a 100-character text at 512 x 512 (encode,
// scale into the bit matrix, release the old texture, make the new one with one bulk pixel set),
// against libqrencode's own encode of the same text plus a memset of the texture's bytes (the
// least any encoder that fills such a texture must pay).
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "engine/assets/texture2d.h"
#include "ui/qr_code_encode_controller.h"

namespace {

const std::string& Text100() {
  static const std::string text =
      "https://hall.example.invalid/invite?room=102938&seat=3&code=Zx81Qp&from=lobby&lang=zh-CN&v=2027.1.00";
  return text;
}

void BM_EncodeQRCode512(benchmark::State& state) {
  QRCodeEncodeController::Reset();
  for (auto _ : state) {
    QRCodeEncodeController::EncodeQRCode(Text100(), 512, nullptr);
    benchmark::DoNotOptimize(QRCodeEncodeController::m_EncodedTex.get());
  }
  QRCodeEncodeController::Reset();
}
BENCHMARK(BM_EncodeQRCode512);

void BM_QrencodePlusMemset512(benchmark::State& state) {
  std::vector<unsigned char> bytes(512u * 512u * sizeof(qz::engine::Color32));
  for (auto _ : state) {
    QRcode* code = QRcode_encodeString(Text100().c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    benchmark::DoNotOptimize(code);
    QRcode_free(code);
    std::memset(bytes.data(), 0xff, bytes.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QrencodePlusMemset512);

QZ_BENCH_COST_GOAL(qr_512_vs_qrencode_memset, "BM_EncodeQRCode512", "BM_QrencodePlusMemset512", "<=", 2.0);

}  // namespace

QZ_BENCH_MAIN();
