// The interface model's frame costs.
//
// Idle canvas: a frame of 2,000 images under one canvas with nothing marked, against the same
// objects stepped without the interface phases (no scaler update, no canvas phase).
// Rasterizer: one full-screen textured quad blended at half alpha onto a 1920 x 1080 picture,
// against a memset of the picture's bytes (the memory traffic any full-screen draw must pay).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_main.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/assets/asset_classes.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rasterizer.h"
#include "engine/ui/ui_classes.h"

namespace {

using namespace qz::engine;

void BuildCanvas() {
  Engine::Reset();
  RegisterEngineClasses();
  RegisterAssetClasses();
  RegisterEngineUiClasses();
  ObjectHandle root = Engine::Get().CreateObject("Canvas");
  root->AddComponent<Canvas>();
  for (int i = 0; i < 2000; ++i) {
    ObjectHandle o = Engine::Get().CreateObject("Image");
    o->SetParent(root, false);
    auto image = o->AddComponent<Image>();
    image->rectTransform().SetAnchoredPosition(Vector2(static_cast<float>(i % 40) * 20.0f, static_cast<float>(i / 40) * 20.0f));
  }
  Engine::Get().Step(1.0f / 60.0f);  // the first canvas phase builds every mesh
}

void BM_IdleFrameWithoutCanvasPhase(benchmark::State& state) {
  BuildCanvas();
  CanvasUpdateRegistry::Uninstall();
  for (auto _ : state) Engine::Get().Step(1.0f / 60.0f);
  CanvasUpdateRegistry::Install();
  Engine::Reset();
}
BENCHMARK(BM_IdleFrameWithoutCanvasPhase);

void BM_IdleFrameOfCanvas(benchmark::State& state) {
  BuildCanvas();
  for (auto _ : state) Engine::Get().Step(1.0f / 60.0f);
  Engine::Reset();
}
BENCHMARK(BM_IdleFrameOfCanvas);

constexpr int kW = 1920;
constexpr int kH = 1080;

void BM_MemsetScreen(benchmark::State& state) {
  std::vector<Color32> pixels(static_cast<std::size_t>(kW) * kH);
  int v = 0;
  for (auto _ : state) {
    std::memset(pixels.data(), ++v & 0xFF, pixels.size() * sizeof(Color32));
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetScreen);

void BM_RasterizeFullScreenTexturedQuad(benchmark::State& state) {
  Texture2D texture(256, 256);
  std::vector<Color32> texels(256 * 256);
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = Color32(static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 90, 255);
  texture.SetPixels32(texels);
  Rasterizer raster(kW, kH, Color32{0, 0, 0, 255});
  const Color32 half{255, 255, 255, 128};
  const RasterVertex bl{0, 0, half, 0, 0}, tl{0, kH, half, 0, 1}, tr{kW, kH, half, 1, 1}, br{kW, 0, half, 1, 0};
  for (auto _ : state) {
    raster.DrawTriangle(bl, tl, tr, &texture);
    raster.DrawTriangle(tr, br, bl, &texture);
    benchmark::DoNotOptimize(raster.pixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RasterizeFullScreenTexturedQuad);

}  // namespace

QZ_BENCH_COST_GOAL(ui_idle_canvas_frame_vs_no_canvas_phase, "BM_IdleFrameOfCanvas", "BM_IdleFrameWithoutCanvasPhase", "<=", 1.2);
QZ_BENCH_COST_GOAL(ui_fullscreen_textured_quad_vs_memset, "BM_RasterizeFullScreenTexturedQuad", "BM_MemsetScreen", "<=", 10.0);
QZ_BENCH_MAIN();
