#include "foundation/engine_activity_watch.h"

#include <atomic>

#include "engine/engine.h"

namespace QZPlat {
namespace {

std::atomic<bool> g_alive{false};
std::atomic<bool> g_paused{false};
std::atomic<bool> g_focused{true};
std::atomic<bool> g_quitting{false};

}  // namespace

void EngineActivityWatch::Ensure() {
  if (g_alive.load(std::memory_order_acquire)) return;
  auto object = qz::engine::Engine::Get().CreateObject("LoomActivityWatch");
  object->SetHidden(true);
  object->SetSurviveScene(true);
  object->AddComponent<EngineActivityWatch>();
}

bool EngineActivityWatch::Running() {
  return !g_quitting.load(std::memory_order_acquire) && !qz::engine::Engine::Get().IsQuitRequested();
}

bool EngineActivityWatch::Active() {
  return Running() && !g_paused.load(std::memory_order_acquire) && g_focused.load(std::memory_order_acquire);
}

void EngineActivityWatch::Awake() {
  ResetForTests();
  g_alive.store(true, std::memory_order_release);
}

void EngineActivityWatch::OnApplicationPause(bool paused) { g_paused.store(paused, std::memory_order_release); }

void EngineActivityWatch::OnApplicationFocus(bool focused) { g_focused.store(focused, std::memory_order_release); }

void EngineActivityWatch::OnApplicationQuit() { g_quitting.store(true, std::memory_order_release); }

void EngineActivityWatch::OnDestroy() { g_alive.store(false, std::memory_order_release); }

void EngineActivityWatch::ResetForTests() {
  g_paused.store(false, std::memory_order_release);
  g_focused.store(true, std::memory_order_release);
  g_quitting.store(false, std::memory_order_release);
}

}  // namespace QZPlat
