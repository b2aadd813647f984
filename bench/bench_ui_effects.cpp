// Rebuilding a label's mesh with mesh effects against building its plain glyph quads.
#include <string>

#include "bench/bench_main.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"
#include "ui/gradient.h"
#include "ui/letter_spacing.h"

namespace {

using qz::engine::Engine;

// 1,000 glyphs on 10 lines: Latin and CJK mixed.
std::string Glyphs1000() {
  std::string text;
  for (int line = 0; line < 10; ++line) {
    for (int i = 0; i < 99; ++i) text += (i % 3 == 0) ? "万" : "a";
    if (line < 9) text += '\n';
  }
  return text + "z";
}

qz::engine::Text* Label(bool effects) {
  Engine::Reset();
  auto go = Engine::Get().CreateObject("label");
  auto label = go->AddComponent<qz::engine::Text>();
  label->SetText(Glyphs1000());
  label->SetAlignment(qz::engine::TextAnchor::MiddleCenter);
  label->rectTransform().SetSizeDelta({2000.0f, 400.0f});
  if (effects) {
    go->AddComponent<LetterSpacing>()->Spacing = 2.0f;
    go->AddComponent<LuaUsage::Gradient>();
  }
  return label.Get();
}

void Rebuild(benchmark::State& state, bool effects) {
  auto* label = Label(effects);
  for (auto _ : state) {
    label->SetVerticesDirty();
    label->Rebuild();
    benchmark::DoNotOptimize(label->mesh().vertices.data());
  }
  Engine::Reset();
}

void BM_LabelPlainQuads1000(benchmark::State& state) { Rebuild(state, false); }
BENCHMARK(BM_LabelPlainQuads1000);

void BM_LabelSpacingGradient1000(benchmark::State& state) { Rebuild(state, true); }
BENCHMARK(BM_LabelSpacingGradient1000);

}  // namespace

QZ_BENCH_COST_GOAL(label_spacing_gradient_vs_plain, "BM_LabelSpacingGradient1000", "BM_LabelPlainQuads1000", "<=", 4.0);
QZ_BENCH_MAIN();
