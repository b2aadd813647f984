// The engine log: thread-safe entries of five kinds, listeners, a stderr sink and a capture sink.
//
// Any thread may write. Every entry goes at once, on the writing thread, to the stderr sink, to
// every live LogCapture and to every threaded listener. Main-thread listeners are called on the
// main thread only: an entry written on the main thread reaches them synchronously, before Write
// returns; an entry written on another thread is queued and reaches them during the next
// Engine::Step, in the order written.
//
// Re-entry: an entry written by a listener while it runs reaches the listeners once more; entries
// written one level deeper go to the sinks only, so a listener that logs cannot recurse forever.
//
// No lock is held while a listener runs.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz::engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// "log", "warning", "error", "exception", "assert".
const char* LogTypeName(LogType type);
// The inverse of LogTypeName (also "info" for Log); nothing for other text.
std::optional<LogType> ParseLogType(std::string_view name);

using ListenerId = std::uint64_t;
using LogListener = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Assert(std::string_view message);
  // The exception's what() as the condition, no stack trace; a script error (qz::lua::LuaError)
  // gives its message as the condition and its traceback as the stack trace.
  static void Exception(const std::exception& e);
  static void Exception(std::string_view message, std::string_view stackTrace);
  static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

  // Main-thread listeners (call from the main thread). Adding the same function twice makes two
  // listeners; each id removes one.
  static ListenerId AddMainThreadListener(LogListener listener);
  static void RemoveMainThreadListener(ListenerId id);
  // Threaded listeners run on the writing thread, for every entry; any thread may add or remove.
  static ListenerId AddThreadedListener(LogListener listener);
  static void RemoveThreadedListener(ListenerId id);

  // The stderr sink writes one line per entry: "[error] message" (a stack trace, when present,
  // follows on the same line after " | "; line breaks inside an entry are written as "\n").
  static void SetStderrEnabled(bool enabled);
  // Entries less severe than `least` are not written to stderr (severity: log < warning < assert
  // < error < exception). Default: everything.
  static void SetStderrLevel(LogType least);

  // Engine internals: delivers the entries other threads wrote to the main-thread listeners.
  // Called by Engine::Step; takes no lock when nothing is pending.
  static void DeliverPending();
  // Engine internals (Engine::Reset): drops every listener and every pending entry, re-enables
  // stderr with the default level.
  static void ResetForTests();
};

// One recorded entry.
struct LogEntry {
  LogType type;
  std::string message;
  std::string stackTrace;
};

// Records every entry written while it lives, from any thread. By default it also silences the
// stderr sink while it lives (pass quiet=false to keep stderr). Captures may nest.
namespace detail {
struct CaptureSink;
}

class LogCapture {
 public:
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::size_t Count() const;
  std::size_t Count(LogType type) const;
  // Whether some entry (of that type) contains `needle` in its message.
  bool Contains(std::string_view needle) const;
  bool Contains(LogType type, std::string_view needle) const;
  void Clear();

 private:
  bool quiet_;
  std::shared_ptr<detail::CaptureSink> sink_;
};

}  // namespace qz::engine
