// The recycling list scrolled end to end: one frame per iteration in which the content moves on
// by 37 units (wrapping to the top at the end) and the whole frame runs: the scroll view's late
// update and notice, the list's recycling and refills (a text per cell), the canvas phase that
// rebuilds the refilled texts. The list of 100,000 items costs per frame what the list of 100
// does (goal: at most 1.2x), and neither makes more cells than the visible count plus 2 (a run
// that does stops with an error, which leaves its goal short).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/bench_main.h"
#include "engine/assets/asset_classes.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_classes.h"
#include "ui/reuse_data_sources.h"
#include "ui/reuse_table_view.h"
#include "ui/ui_components.h"

namespace {

using namespace qz::engine;

constexpr float kView = 450.0f;
constexpr float kCell = 100.0f;
constexpr float kSpacing = 10.0f;
constexpr float kStepPerFrame = 37.0f;

RectTransform& NewRect(const char* name, const ObjectHandle& parent = {}) {
  ObjectHandle o = Engine::Get().CreateObject(name);
  RectTransform& r = RectTransform::Ensure(*o);
  if (parent) o->SetParent(parent, false);
  return r;
}

void BM_ScrollRecyclingList(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  Engine::Reset();
  RegisterEngineClasses();
  RegisterAssetClasses();
  RegisterEngineUiClasses();
  RegisterUiComponents();
  Engine::Get().CreateObject("EventSystem")->AddComponent<EventSystem>();
  RectTransform& canvas = NewRect("Canvas");
  canvas.gameObject()->AddComponent<Canvas>();
  RectTransform& scroll = NewRect("List", canvas.gameObject());
  scroll.SetSizeDelta({400, kView});
  scroll.gameObject()->AddComponent<Image>();
  RectTransform& viewport = NewRect("Viewport", scroll.gameObject());
  viewport.SetSizeDelta({400, kView});
  RectTransform& content = NewRect("Content", viewport.gameObject());
  auto sr = scroll.gameObject()->AddComponent<ScrollRect>();
  sr->SetContent(Handle<RectTransform>::From(&content));
  sr->SetViewport(Handle<RectTransform>::From(&viewport));
  sr->horizontal = false;
  sr->movementType = ScrollRect::MovementType::Unrestricted;
  sr->inertia = false;
  auto list = scroll.gameObject()->AddComponent<ReuseTableView>();
  list->spacing = kSpacing;

  RectTransform& item = NewRect("Item");
  item.SetSizeDelta({400, kCell});
  NewRect("Label", item.gameObject()).gameObject()->AddComponent<Text>();
  item.gameObject()->SetActive(false);
  auto source = ReuseDataSources::Create();
  source->SetItemTemplate(item.gameObject());
  source->SerializedData(items);
  source->ShowAll();
  source->SetResetSubItemHandler([](ObjectHandle cell, int id) {
    cell->SetActive(true);
    cell->GetChild(0)->GetComponent<Text>()->SetText("room " + std::to_string(id));
  });
  list->SetDataSourceDelegate(source);
  Engine::Get().Step(1.0f / 60.0f);

  const float end = (kCell + kSpacing) * static_cast<float>(items) - kView;
  float y = 0.0f;
  for (auto _ : state) {
    y += kStepPerFrame;
    if (y > end) y = 0.0f;
    content.SetAnchoredPosition({0.0f, y});
    Engine::Get().Step(1.0f / 60.0f);
  }
  const int visible = static_cast<int>(std::ceil(kView / (kCell + kSpacing)));
  state.counters["cells_created"] = source->CreateSceneObjectIndex;
  state.counters["visible"] = visible;
  if (source->CreateSceneObjectIndex > visible + 2) {
    state.SkipWithError(("made " + std::to_string(source->CreateSceneObjectIndex) + " cells for " +
                         std::to_string(visible) + " visible")
                            .c_str());
  }
  Engine::Reset();
}
BENCHMARK(BM_ScrollRecyclingList)->Arg(100)->Arg(100000);

}  // namespace

QZ_BENCH_COST_GOAL(reuse_list_frame_100k_vs_100, "BM_ScrollRecyclingList/100000", "BM_ScrollRecyclingList/100", "<=",
                   1.2);
QZ_BENCH_MAIN();
