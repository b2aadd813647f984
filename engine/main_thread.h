// Engine internals: identity of the main thread. The process's first thread (the one that runs
// static initialisers) is the main thread until Engine::Reset names the calling thread.
#pragma once

namespace qz::engine::detail {

bool OnMainThread();
void SetMainThreadToCurrent();

}  // namespace qz::engine::detail
