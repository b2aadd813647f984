#include "engine/main_thread.h"

#include <atomic>
#include <thread>

namespace qz::engine::detail {
namespace {

std::atomic<std::thread::id>& MainId() {
  static std::atomic<std::thread::id> id{std::this_thread::get_id()};
  return id;
}

// Records the thread that runs static initialisers, before any worker can exist.
[[maybe_unused]] const bool kRecorded = (MainId().load(), true);

}  // namespace

bool OnMainThread() { return MainId().load(std::memory_order_acquire) == std::this_thread::get_id(); }

void SetMainThreadToCurrent() { MainId().store(std::this_thread::get_id(), std::memory_order_release); }

}  // namespace qz::engine::detail
