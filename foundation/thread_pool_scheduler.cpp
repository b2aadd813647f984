/*
 * Shares a set of workers among threads that each claim the next index until none is left, and
 * hands the outcomes to the main thread through a queue. Update drains that queue, reports each
 * worker and, once all are reported, joins the threads and reports the set. The worker list stays
 * unchanged while threads run, so they read it without a lock; it is replaced or emptied only
 * after they are joined.
 */
#include "foundation/thread_pool_scheduler.h"

#include <pthread.h>

#include <algorithm>
#include <exception>

#include "engine/log.h"
#include "foundation/loom.h"
#include "foundation/loom_wait.h"

namespace QZPlat {

ThreadPoolScheduler::~ThreadPoolScheduler() { Abort(); }

void ThreadPoolScheduler::StartWorkers(Workers workerObjects, CompleteCallback onComplete,
                                       WorkerDoneCallback onWorkerDone, int maxThreads, bool safeMode) {
  Abort();
  workers_ = std::move(workerObjects);
  onComplete_ = std::move(onComplete);
  onWorkerDone_ = std::move(onWorkerDone);
  safeMode_ = safeMode;
  busy_ = true;
  reported_ = 0;
  next_.store(0, std::memory_order_relaxed);
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t limit = maxThreads > 0 ? static_cast<size_t>(maxThreads) : cores;
  // With maxThreads 0, 8 cores and 3 workers this starts 3 threads; an empty set starts none.
  const size_t count = std::min(limit, workers_.size());
  for (size_t i = 0; i < count; ++i) {
    threads_.emplace_back([this](std::stop_token stop) { RunThread(std::move(stop)); });
  }
}

void ThreadPoolScheduler::RunThread(std::stop_token stop) {
  pthread_setname_np(pthread_self(), "LoomPool");
  // The token lives on this thread's stack, so the pointer is cleared again below, before the
  // function returns.
  detail::SetCurrentStopToken(&stop);
  for (;;) {
    if (stop.stop_requested()) break;
    // The atomic increment gives each index to one thread only, so no worker runs twice.
    const size_t index = next_.fetch_add(1, std::memory_order_relaxed);
    if (index >= workers_.size()) break;
    std::string error;
    try {
      if (workers_[index]) workers_[index]->ExecuteWork();
    } catch (const ThreadInterruptedException&) {
      break;  // aborted: nothing is reported for this set
    } catch (const std::exception& e) {
      if (safeMode_) {
        // The added line breaks keep the text non-empty even when what() is empty, and Update
        // recognises a failure by non-empty text.
        error = std::string(e.what()) + "\n\n";
      } else {
        qz::engine::Log::Exception(e);
      }
    } catch (...) {
      if (safeMode_) {
        error = "unknown exception\n\n";
      } else {
        qz::engine::Log::Exception("unknown exception", "");
      }
    }
    finished_.Enqueue(Finished{index, std::move(error)});
  }
  detail::SetCurrentStopToken(nullptr);
}

void ThreadPoolScheduler::Abort() {
  // All threads are asked to stop before the first join, so they wind down together instead of one
  // after another.
  for (auto& t : threads_) t.request_stop();
  threads_.clear();  // joins
  // Cleared after the join, when no thread can add another result of the old set.
  finished_.Clear();
  workers_.clear();
  onComplete_ = nullptr;
  onWorkerDone_ = nullptr;
  busy_ = false;
  reported_ = 0;
}

float ThreadPoolScheduler::Progress() const {
  if (!busy_ || workers_.empty()) return 1.0f;
  // Counts results still waiting in the queue: of 4 workers, 1 reported and 1 queued give 0.5.
  return static_cast<float>(reported_ + static_cast<size_t>(finished_.Count())) / static_cast<float>(workers_.size());
}

void ThreadPoolScheduler::Update() {
  if (!busy_) return;
  while (finished_.Count() > 0) {  // the main thread is the only taker
    const Finished done = finished_.Dequeue();
    ++reported_;
    if (!done.error.empty()) qz::engine::Log::Error(done.error);
    if (onWorkerDone_) {
      // Copies: the callback may abort this set or start a new one.
      const WorkerDoneCallback callback = onWorkerDone_;
      const std::shared_ptr<IThreadWorker> worker = workers_[done.index];
      callback(worker);
      // The count was raised just above, so 0 here means the callback aborted the set or started
      // another, and the rest of this loop would mix the two.
      if (!busy_ || reported_ == 0) return;
    }
  }
  if (reported_ < workers_.size()) return;
  for (auto& t : threads_) t.join();
  threads_.clear();
  // The set is moved out and the state made idle before the callback, so the callback may start
  // the next set.
  const Workers workers = std::move(workers_);
  const CompleteCallback callback = std::move(onComplete_);
  workers_.clear();
  onComplete_ = nullptr;
  onWorkerDone_ = nullptr;
  busy_ = false;
  if (callback) callback(workers);
}

void ThreadPoolScheduler::OnDestroy() { Abort(); }

}  // namespace QZPlat
