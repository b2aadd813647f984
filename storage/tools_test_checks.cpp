// Tools_test's developer checks.
#include "engine/engine.h"
#include "engine/math/color.h"
#include "engine/scene_object.h"
#include "engine/tween/dotween.h"
#include "engine/tween/sequence.h"
#include "engine/ui/graphic.h"
#include "storage/tools_test_helper.h"

bool Tools_test::TestDestroy(const qz::engine::ObjectHandle& go) {
  if (go) qz::engine::Engine::Get().DestroyImmediate(go);
  const bool gone = !go;
  qz::engine::Log::Info(gone ? "TestDestroy OK" : "TestDestroy failed");
  return gone;
}

std::shared_ptr<DG::Tweening::Sequence> Tools_test::TestDOTween() {
  using DG::Tweening::DOTween;
  using qz::engine::Log;
  const qz::engine::ObjectHandle bg = qz::engine::Engine::Get().Find("Image_bg");
  qz::engine::Handle<qz::engine::Graphic> g = bg ? bg->GetComponent<qz::engine::Graphic>() : nullptr;
  if (!g) {
    Log::Warning("TestDOTween: no graphic on Image_bg");
    return nullptr;
  }
  auto seq = DOTween::Sequence();
  seq->AppendInterval(5.0f);
  seq->Append(DOTween::DOColor(*g, qz::engine::Color(0, 0, 0, 1), 1.0f));
  seq->Append(DOTween::DOFade(*g, 0.0f, 1.0f));
  seq->AppendCallback([] { Log::Info("DOFade OK "); });
  seq->Append(DOTween::DOColor(*g, qz::engine::Color(0, 1, 0, 1), 1.0f));
  seq->AppendCallback([] { Log::Info("DOColor OK"); });
  seq->OnComplete([] { Log::Info(" OnComplete OK"); });
  return seq;
}
