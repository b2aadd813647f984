// The queue of cut packets of one connection, between the framer (which adds each packet it cuts)
// and the connection's dispatch loop (which takes them one at a time).
//
// One in-progress counter is shared by every cache in the process: while any cache is adding a
// packet, every cache reports that it has nothing to give (Havedata false, GetPackage and
// PeekPackage null). Packets held back that way stay queued, in order.
//
// Threads: the queue has its own lock; the counter and this cache's count are atomics, so readers
// on any thread (another connection's receive thread, scripts on the main thread) are safe. The
// count changes only under the queue's lock and never exceeds what the queue holds: it is raised
// after a packet is queued and lowered just before one is taken.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "foundation/qz_safe_queue.h"
#include "net/i_package_cache.h"

namespace Sockets {

class QZMessageCache : public IPackageCache {
 public:
  QZMessageCache() = default;

  // Adds the packet (dropped once the cache is destroyed).
  void OnPushPackage(Common::IProtocolPtr package) override;
  // True exactly when no add is in progress anywhere, the cache is not destroyed and it holds a
  // packet.
  bool Havedata() const override;
  Common::IProtocolPtr GetPackage() override;
  Common::IProtocolPtr PeekPackage() const override;
  // Drops the queue and its packets; a second call does nothing.
  void DestroySelf() override;

  // True while an add runs in some cache of the process.
  static bool IsEnqueue() { return flag_.load() > 0; }
  // Packets queued and not yet given out, whatever adds are in progress elsewhere: lets a pump
  // that was told "nothing to give" see that packets are only held back.
  int32_t Count() const { return count_.load(); }

  // Returns once no add is in progress anywhere (at once when none is), asleep meanwhile. Another
  // add may have started again by the time the caller looks.
  static void WaitWhileAdding();

  // Marks one add in progress for its lifetime (the mark every add holds while it appends).
  class AddInProgress {
   public:
    AddInProgress() { flag_.fetch_add(1); }
    ~AddInProgress() {
      if (flag_.fetch_sub(1) == 1 && waiters_.load() > 0) WakeWaiters();
    }
    AddInProgress(const AddInProgress&) = delete;
    AddInProgress& operator=(const AddInProgress&) = delete;
  };

 private:
  void AddPackage(Common::IProtocolPtr package);

  static void WakeWaiters();

  static inline std::atomic<int64_t> flag_{0};  // adds running in all caches together
  static inline std::atomic<int> waiters_{0};   // threads in WaitWhileAdding

  Tools::QZSafeQueue<Common::IProtocolPtr> PackageCache;
  std::atomic<bool> destroyed_{false};
  std::atomic<int32_t> count_{0};  // packets queued here and not yet given out; written under the queue's lock
};

}  // namespace Sockets
