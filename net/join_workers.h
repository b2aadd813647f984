// Joins the worker threads of an owner that is going away. The owner is shared with its workers,
// so the thread that drops it last may be one of them: that one cannot join itself and is detached
// (it is about to return); every other worker has ended its work and is joined.
#pragma once

#include <thread>

namespace Sockets {

template <class Workers>
void JoinWorkersButSelf(Workers& workers) {
  for (auto& w : workers) {
    if (!w.thread.joinable()) continue;
    if (w.thread.get_id() == std::this_thread::get_id()) {
      w.thread.detach();
    } else {
      w.thread.join();
    }
  }
}

}  // namespace Sockets
