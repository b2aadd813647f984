// QZPlat::ThreadPoolScheduler: a component that runs a set of worker objects on at most a given
// number of threads and reports on the main thread, from its per-frame update, each object that
// finished and then the completion of the whole set. Made by Loom::CreateThreadPoolScheduler on a
// scene object of its own.
//
// One set at a time: starting a new set while one runs aborts the running one first (its
// completion is not reported). Abort (or destroying the component) asks the threads to stop:
// objects not yet begun are skipped, and a running object's facade waits throw
// ThreadInterruptedException; the threads are joined before Abort returns.
//
// A worker object that throws: with safeMode the failure is written to the engine's error log on
// the main thread and the object counts as finished; without, it is logged at once as an exception
// entry on its thread, and it counts as finished too (nothing is ever left waiting).
//
// Threads: Start, Abort and the callbacks on the main thread; the worker objects on the pool's
// threads. Finished objects reach the main thread through a locked queue.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/component.h"
#include "foundation/qz_safe_queue.h"

namespace QZPlat {

// A unit of work for the pool.
class IThreadWorker {
 public:
  virtual ~IThreadWorker() = default;
  // Runs on one of the pool's threads.
  virtual void ExecuteWork() = 0;
};

class ThreadPoolScheduler : public qz::engine::Component {
 public:
  using Workers = std::vector<std::shared_ptr<IThreadWorker>>;
  using CompleteCallback = std::function<void(const Workers&)>;
  using WorkerDoneCallback = std::function<void(const std::shared_ptr<IThreadWorker>&)>;

  static constexpr const char* kDefaultName = "ThreadPoolScheduler";

  ~ThreadPoolScheduler() override;

  // Runs `workerObjects` on min(maxThreads, count) threads (maxThreads 0 or less: one per core).
  // An empty set completes on the next update.
  void StartWorkers(Workers workerObjects, CompleteCallback onComplete, WorkerDoneCallback onWorkerDone,
                    int maxThreads, bool safeMode);
  // Stops the running set (see above); nothing is reported for it.
  void Abort();

  // A set has been started and its completion not yet reported.
  bool IsBusy() const { return busy_; }
  // Finished objects of the current set, from 0 to 1 (1 when idle).
  float Progress() const;

  void Update() override;
  void OnDestroy() override;

 private:
  void RunThread(std::stop_token stop);

  Workers workers_;
  CompleteCallback onComplete_;
  WorkerDoneCallback onWorkerDone_;
  bool safeMode_ = true;
  bool busy_ = false;
  size_t reported_ = 0;  // finished objects handed to onWorkerDone (main thread)
  std::atomic<size_t> next_{0};
  std::vector<std::jthread> threads_;
  struct Finished {
    size_t index;
    std::string error;  // empty when the object ran through
  };
  Tools::QZSafeQueue<Finished> finished_;
};

}  // namespace QZPlat
