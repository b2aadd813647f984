// The layout pass's cost.
//
// A vertical group of 500 children (each a LayoutElement of preferred height 20, widths stretched
// to the group's): its spacing alternates between 1 and 2, so every child moves, and the group is
// laid out again (LayoutRebuilder::ForceRebuildLayoutImmediate: both axes, the inputs and the
// placements). The baseline sets the same 500 rectangles to the same sizes and positions directly.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_main.h"
#include "engine/assets/asset_classes.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_classes.h"
#include "engine/ui/vertical_layout_group.h"

namespace {

using namespace qz::engine;

constexpr int kChildren = 500;
constexpr float kWidth = 300.0f;
constexpr float kRowHeight = 20.0f;

struct Column {
  RectTransform* rect = nullptr;
  Handle<VerticalLayoutGroup> group;
  std::vector<RectTransform*> children;
};

Column BuildColumn() {
  Engine::Reset();
  RegisterEngineClasses();
  RegisterAssetClasses();
  RegisterEngineUiClasses();
  ObjectHandle canvas = Engine::Get().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  Column c;
  ObjectHandle col = Engine::Get().CreateObject("Column");
  col->SetParent(canvas, false);
  c.rect = &RectTransform::Ensure(*col);
  c.rect->SetSizeDelta({kWidth, 12000.0f});
  c.group = col->AddComponent<VerticalLayoutGroup>();
  c.group->SetChildForceExpandHeight(false);
  for (int i = 0; i < kChildren; ++i) {
    ObjectHandle o = Engine::Get().CreateObject("Row");
    o->SetParent(col, false);
    o->AddComponent<LayoutElement>()->preferred_height = kRowHeight;
    c.children.push_back(&RectTransform::Ensure(*o));
  }
  Engine::Get().Step(1.0f / 60.0f);  // the first layout
  return c;
}

void BM_LayoutRebuild500(benchmark::State& state) {
  Column c = BuildColumn();
  int i = 0;
  for (auto _ : state) {
    c.group->SetSpacing((++i & 1) != 0 ? 1.0f : 2.0f);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*c.rect);
    benchmark::DoNotOptimize(c.children.back()->localPosition());
  }
  Engine::Reset();
}
BENCHMARK(BM_LayoutRebuild500);

void BM_SetRects500Directly(benchmark::State& state) {
  Column c = BuildColumn();
  int i = 0;
  for (auto _ : state) {
    const float spacing = (++i & 1) != 0 ? 1.0f : 2.0f;
    float y = 0.0f;
    for (RectTransform* r : c.children) {
      r->SetSizeDelta({kWidth, kRowHeight});
      r->SetAnchoredPosition({kWidth * 0.5f, -y - kRowHeight * 0.5f});
      y += kRowHeight + spacing;
    }
    benchmark::DoNotOptimize(c.children.back()->localPosition());
  }
  Engine::Reset();
}
BENCHMARK(BM_SetRects500Directly);

}  // namespace

QZ_BENCH_COST_GOAL(layout_rebuild_500_vs_direct_sets, "BM_LayoutRebuild500", "BM_SetRects500Directly", "<=", 3.0);
QZ_BENCH_MAIN();
