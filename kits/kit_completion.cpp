/*
 * Decides when and where a completion runs: in the call, later from a queue, or on a short-lived
 * named thread that is joined. Finish reads the mode and either runs the completion or queues it;
 * Complete takes the whole queue and runs it. Mode and queue share one mutex, which is released
 * before any completion runs, so completions may call back into the completer.
 */
#include "kits/kit_completion.h"

#include <pthread.h>

#include <exception>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace qz::kits {

Completion ParseCompletion(std::string_view text) {
  if (text == "immediate") return Completion::Immediate;
  if (text == "deferred") return Completion::Deferred;
  if (text == "thread") return Completion::KitThread;
  throw std::invalid_argument("unknown completion mode \"" + std::string(text) +
                              "\" (immediate, deferred or thread)");
}

const char* CompletionName(Completion mode) {
  switch (mode) {
    case Completion::Immediate: return "immediate";
    case Completion::Deferred: return "deferred";
    case Completion::KitThread: return "thread";
  }
  return "immediate";
}

void RunOnKitThread(const std::string& name, const std::function<void()>& work) {
  std::exception_ptr error;
  std::thread worker([&] {
    // Linux limits a thread name to 16 bytes with the terminator and rejects longer ones, hence
    // the cut to 15.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    try {
      work();
    } catch (...) {
      // An exception leaving a thread function would end the process, so it is carried across the
      // join instead.
      error = std::current_exception();
    }
  });
  worker.join();
  if (error) std::rethrow_exception(error);
}

KitCompleter::KitCompleter(std::string threadName, Completion initial)
    : thread_name_(std::move(threadName)), initial_(initial), mode_(initial) {}

void KitCompleter::SetMode(Completion mode) {
  std::lock_guard lock(mutex_);
  mode_ = mode;
}

Completion KitCompleter::mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

void KitCompleter::Finish(std::function<void()> done) {
  if (!done) return;
  Completion mode;
  {
    std::lock_guard lock(mutex_);
    mode = mode_;
    // Queued under the same lock that read the mode, so a concurrent Reset cannot slip in between.
    if (mode == Completion::Deferred) {
      pending_.push_back(std::move(done));
      return;
    }
  }
  if (mode == Completion::Immediate) {
    done();
  } else {
    RunOnKitThread(thread_name_, done);
  }
}

std::size_t KitCompleter::Complete(bool onKitThread) {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping leaves an empty queue for completions added by this batch.
    batch.swap(pending_);
  }
  auto runAll = [&batch] {
    for (auto& fn : batch) fn();
  };
  if (onKitThread) {
    RunOnKitThread(thread_name_, runAll);
  } else {
    runAll();
  }
  return batch.size();
}

std::size_t KitCompleter::pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void KitCompleter::Reset() {
  // Declared before the lock, so the dropped completions are destroyed after it is released.
  std::deque<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(pending_);
  mode_ = initial_;
}

}  // namespace qz::kits
