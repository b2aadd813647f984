/*
 * Runs functions on named worker threads and offers them waits that respect the engine's state.
 * The start calls go through StartWorker, which prunes finished threads, publishes the stop token
 * to the new thread and turns an escaping exception into a log entry. Stopping is cooperative:
 * Interrupt only requests it, and the worker notices in an interruptible sleep or in
 * ThrowIfInterrupted, which throws to unwind the body. The shared thread list lets
 * AbortRunningThreads end and join the workers.
 */
#include "foundation/loom.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "foundation/engine_activity_watch.h"
#include "foundation/loom_wait.h"

namespace QZPlat {
namespace detail {
namespace {
// Null on a thread that has published no token; such a thread sleeps plainly and cannot be
// interrupted. The token is borrowed, so it must outlive its stay here.
thread_local const std::stop_token* tl_stop = nullptr;
}  // namespace

void SetCurrentStopToken(const std::stop_token* token) { tl_stop = token; }

void ThrowIfInterrupted() {
  if (tl_stop != nullptr && tl_stop->stop_requested()) throw ThreadInterruptedException();
}

// Sleeps for ms milliseconds, with a negative value counting as 0, and throws
// ThreadInterruptedException if a stop is requested before or during the sleep.
void SleepInterruptible(int ms) {
  const auto span = std::chrono::milliseconds(std::max(ms, 0));
  if (tl_stop == nullptr) {
    std::this_thread::sleep_for(span);
    return;
  }
  std::mutex m;  // only for the wait below; guards nothing shared
  std::condition_variable_any cv;
  std::unique_lock lock(m);
  // The predicate stays false, so a spurious wake-up goes back to waiting; only the timeout or a
  // stop request ends the wait.
  cv.wait_for(lock, *tl_stop, span, [] { return false; });
  ThrowIfInterrupted();
}

}  // namespace detail

namespace {

std::mutex g_threadsLock;  // guards g_threads
// Shares ownership, so a worker runs on when its caller drops the returned handle.
std::vector<std::shared_ptr<LoomThread>> g_threads;

int NiceDelta(ThreadPriority p) {
  switch (p) {
    case ThreadPriority::Lowest: return 10;
    case ThreadPriority::BelowNormal: return 5;
    case ThreadPriority::Normal: return 0;
    case ThreadPriority::AboveNormal: return -5;
    case ThreadPriority::Highest: return -10;
  }
  return 0;
}

// Best effort: a thread's nice value is its own on Linux (0 = the calling thread).
void ApplyPriority(ThreadPriority p) {
  const int delta = NiceDelta(p);
  if (delta == 0) return;
  // -1 is also a valid nice value, so only errno, cleared beforehand, tells a failure from a
  // result.
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, 0);
  if (current == -1 && errno != 0) return;
  // Keeps the sum in the nice range, where lower means more processor time: 15 + 10 = 25 becomes
  // 19.
  setpriority(PRIO_PROCESS, 0, std::clamp(current + delta, -20, 19));  // refused without CAP_SYS_NICE: stays
}

// Drops the threads that are no longer alive. Releasing the last handle joins the thread, which is
// why that must not happen under the lock.
void Prune() {
  std::vector<std::shared_ptr<LoomThread>> finished;  // released after the lock
  std::lock_guard lock(g_threadsLock);
  auto it = std::stable_partition(g_threads.begin(), g_threads.end(), [](const auto& t) { return t->IsAlive(); });
  finished.assign(std::make_move_iterator(it), std::make_move_iterator(g_threads.end()));
  g_threads.erase(it, g_threads.end());
}

void ReportFromWorker(std::string text, bool error) {
  // Not waited for: a worker being joined by the main thread must not wait on the main thread.
  MainThreadDispatcher::DispatchToMainThread(
      [text = std::move(text), error] {
        if (error) {
          qz::engine::Log::Error(text);
        } else {
          qz::engine::Log::Info(text);
        }
      },
      false, true);
}

}  // namespace

std::shared_ptr<LoomThread> Loom::StartWorker(std::function<void()> body, ThreadPriority priority, bool safeMode) {
  Loom::Init();
  auto thread = std::make_shared<LoomThread>();
  thread->priority_ = priority;
  LoomThread* self = thread.get();  // the LoomThread joins its worker before it goes away
  thread->thread_ = std::jthread([self, priority, safeMode, body = std::move(body)](std::stop_token stop) {
    pthread_setname_np(pthread_self(), "LoomWorker");
    detail::SetCurrentStopToken(&stop);
    ApplyPriority(priority);
    try {
      body();
    } catch (const ThreadInterruptedException& e) {
      // An interruption is an expected end: an info entry in safe mode, silence otherwise. An
      // exception that left the thread function would terminate the process, hence the handlers
      // below down to the catch-all.
      if (safeMode) ReportFromWorker(std::string(e.what()) + "\n\n", false);
    } catch (const std::exception& e) {
      if (safeMode) {
        ReportFromWorker(std::string(e.what()) + "\n\n", true);
      } else {
        qz::engine::Log::Exception(e);
      }
    } catch (...) {
      if (safeMode) {
        ReportFromWorker("unknown exception\n\n", true);
      } else {
        qz::engine::Log::Exception("unknown exception", "");
      }
    }
    // stop is a parameter of this lambda, so the pointer to it has to go before the lambda
    // returns.
    detail::SetCurrentStopToken(nullptr);
    // Reached after a failed body too, so Prune can drop that thread as well.
    self->alive_.store(false, std::memory_order_release);
  });
  std::lock_guard lock(g_threadsLock);
  g_threads.push_back(thread);
  return thread;
}

LoomThread::~LoomThread() {
  // A thread cannot join itself, which the jthread destructor would attempt if the worker dropped
  // the last handle. Otherwise that destructor requests a stop and joins.
  if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) thread_.detach();
}

void LoomThread::Interrupt() { thread_.request_stop(); }

// Does nothing on the worker itself or once the thread has been joined.
void LoomThread::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void Loom::Init() {
  Prune();
  MainThreadDispatcher::Init();
}

std::shared_ptr<LoomThread> Loom::StartSingleThread(ThreadStart targetMethod, ThreadPriority priority, bool safeMode) {
  return StartWorker(
      [fn = std::move(targetMethod)] {
        if (fn) fn();
      },
      priority, safeMode);
}

std::shared_ptr<LoomThread> Loom::StartSingleThread(ParameterizedThreadStart targetMethod, std::any argument,
                                                    ThreadPriority priority, bool safeMode) {
  return StartWorker(
      [fn = std::move(targetMethod), arg = std::move(argument)] {
        if (fn) fn(arg);
      },
      priority, safeMode);
}

void Loom::AbortRunningThreads() {
  std::vector<std::shared_ptr<LoomThread>> threads;
  {
    std::lock_guard lock(g_threadsLock);
    // Taken out under the lock, joined without it: a worker that is starting another thread needs
    // the same lock, and joining while holding it would deadlock.
    threads.swap(g_threads);
  }
  const auto alive = std::count_if(threads.begin(), threads.end(), [](const auto& t) { return t->IsAlive(); });
  qz::engine::Log::Info("Abort running Threads: " + std::to_string(alive));
  for (const auto& t : threads) {
    t->Interrupt();
    // Waits until the body really ends, so a body that neither sleeps here nor checks for
    // interruption holds up the caller.
    t->Join();
  }
}

void Loom::WaitForSeconds(float seconds) {
  if (CheckIfMainThread()) {
    qz::engine::Log::Info("Its not allowed to put the MainThread to sleep!");
    return;
  }
  if (!EngineActivityWatch::Running()) return;
  const double ms = std::round(static_cast<double>(seconds) * 1000.0);
  // 0.25 s gives 250 ms. Zero, negative and tiny values become 1 ms, and so do infinity and NaN,
  // which cannot be converted to int.
  detail::SleepInterruptible(std::isfinite(ms) ? static_cast<int>(std::clamp(ms, 1.0, 2147483647.0)) : 1);
  while (EngineActivityWatch::Running() && !EngineActivityWatch::Active()) detail::SleepInterruptible(5);
}

void Loom::WaitForNextFrame(int waitFrames) {
  if (CheckIfMainThread()) {
    qz::engine::Log::Info("Its not allowed to put the MainThread to sleep!");
    return;
  }
  // Counts from the frame seen now: starting at 100 with waitFrames 2, the wait ends at frame 102,
  // or later if the engine is inactive then. It also ends when the engine stops running.
  const int start = MainThreadDispatcher::currentFrame();
  while (EngineActivityWatch::Running() &&
         (MainThreadDispatcher::currentFrame() - start < waitFrames || !EngineActivityWatch::Active())) {
    detail::SleepInterruptible(5);
  }
}

void Loom::SleepOrAbortIfEngineInactive() {
  if (CheckIfMainThread()) return;
  while (!EngineActivityWatch::Active()) {
    // The engine is not coming back, so the worker is unwound; StartWorker treats this like an
    // interruption.
    if (!EngineActivityWatch::Running()) throw ThreadInterruptedException();
    detail::SleepInterruptible(100);
  }
}

Loom::Scheduler Loom::CreateThreadPoolScheduler(std::string_view name) {
  auto object = qz::engine::Engine::Get().CreateObject(name.empty() ? ThreadPoolScheduler::kDefaultName
                                                                    : std::string(name));
  return object->AddComponent<ThreadPoolScheduler>();
}

Loom::Scheduler Loom::StartMultithreadedWorkerObjects(ThreadPoolScheduler::Workers workerObjects,
                                                      ThreadPoolScheduler::CompleteCallback onComplete,
                                                      ThreadPoolScheduler::WorkerDoneCallback onWorkerDone,
                                                      int maxThreads, Scheduler scheduler, bool safeMode) {
  Init();
  // Without a scheduler given, each call creates one on an object of its own; passing the returned
  // one back reuses it.
  if (!scheduler) scheduler = CreateThreadPoolScheduler();
  scheduler->StartWorkers(std::move(workerObjects), std::move(onComplete), std::move(onWorkerDone), maxThreads,
                          safeMode);
  return scheduler;
}

bool Loom::CheckIfMainThread() { return qz::engine::Engine::IsMainThread(); }

bool Loom::CheckEngineActive() { return EngineActivityWatch::Active(); }

void Loom::ResetForTests() {
  std::vector<std::shared_ptr<LoomThread>> threads;
  {
    std::lock_guard lock(g_threadsLock);
    threads.swap(g_threads);
  }
  // Workers are joined before the watch and the dispatcher are reset, because their bodies and
  // error reports use both.
  for (const auto& t : threads) {
    t->Interrupt();
    t->Join();
  }
  EngineActivityWatch::ResetForTests();
  MainThreadDispatcher::ResetForTests();
}

}  // namespace QZPlat
