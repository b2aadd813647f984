// QRCodeEncodeController (+ QRCodeEncodeController.CodeMode) for scripts: the static
// EncodeQRCode(text, width, fn or nil) and the static fields. byteMatrix reads as a BitMatrix
// (width, height, get(x, y)) or nil, m_EncodedTex as the last texture or nil; both read-only.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "binding/registry.h"
#include "ui/qr_code_encode_controller.h"
#include "ui/ui_lua.h"

void RegisterQRCodeLua(qz::lua::Registry& r) {
  using Q = QRCodeEncodeController;
  using qz::engine::Texture2D;
  using qz::qr::BitMatrix;

  r.Class<BitMatrix>("BitMatrix")
      .Property("width", &BitMatrix::width)
      .Property("height", &BitMatrix::height)
      .Method("get", &BitMatrix::get);

  r.Class<Q>("QRCodeEncodeController")
      .StaticMethod("EncodeQRCode",
                    [](const std::string& valueStr, int QRCodewidth,
                       std::optional<std::function<void(std::shared_ptr<Texture2D>)>> qREncodeFinished) {
                      Q::EncodeQRCode(valueStr, QRCodewidth, qREncodeFinished.value_or(nullptr));
                    })
      .StaticProperty("eCodeFormat", [] { return Q::eCodeFormat; }, [](Q::CodeMode m) { Q::eCodeFormat = m; })
      .StaticField("e_QRCodeWidth", &Q::e_QRCodeWidth)
      .StaticField("e_QRCodeHeight", &Q::e_QRCodeHeight)
      .StaticProperty("m_EncodedTex", [] { return Q::m_EncodedTex; })
      .StaticProperty("byteMatrix", []() -> std::shared_ptr<BitMatrix> {
        if (!Q::byteMatrix) return nullptr;
        return std::make_shared<BitMatrix>(*Q::byteMatrix);
      });
  r.Namespace("QRCodeEncodeController")
      .Enum<Q::CodeMode>("CodeMode", {{"QR_CODE", Q::CodeMode::QR_CODE}, {"NONE", Q::CodeMode::NONE}});
}
