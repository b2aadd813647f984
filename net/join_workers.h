// Joins worker threads that have ended their work or are about to. The thread doing the joining
// may be one of them (an owner shared with its workers can be dropped last by one of them): that one
// cannot join itself and is detached (it is about to return); every other one is joined.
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
