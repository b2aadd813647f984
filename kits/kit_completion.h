// KitCompleter: how a fake kit finishes an asynchronous call.
//
//   Immediate  the completion runs inside the call, on the caller's thread
//   Deferred   the completion waits until Complete() (tests decide when)
//   KitThread  the completion runs on a named kit thread, joined before the call returns, so the
//              receiver has to hand it over to the main thread and the test knows it has arrived
//
// Threads: every member may be called from any thread. No lock is held while a completion runs.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace qz::kits {

enum class Completion { Immediate, Deferred, KitThread };

// "immediate", "deferred" or "thread"; std::invalid_argument naming the text otherwise.
Completion ParseCompletion(std::string_view text);
const char* CompletionName(Completion mode);

// Runs `work` on a new thread named `name` (at most 15 characters) and joins it. An exception of
// `work` is rethrown on the calling thread after the join.
void RunOnKitThread(const std::string& name, const std::function<void()>& work);

class KitCompleter {
 public:
  KitCompleter(std::string threadName, Completion initial);

  void SetMode(Completion mode);
  Completion mode() const;

  // Runs or keeps `done` as the mode says.
  void Finish(std::function<void()> done);

  // Runs the completions waiting now, oldest first, on this thread or on one kit thread (joined).
  // Completions that these add wait for the next Complete. Returns how many ran.
  std::size_t Complete(bool onKitThread = false);
  std::size_t pending() const;

  // Drops waiting completions and restores the initial mode.
  void Reset();

  const std::string& threadName() const { return thread_name_; }

 private:
  const std::string thread_name_;
  const Completion initial_;
  mutable std::mutex mutex_;  // guards mode_ and pending_
  Completion mode_;
  std::deque<std::function<void()>> pending_;
};

}  // namespace qz::kits
