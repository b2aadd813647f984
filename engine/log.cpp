/*
 * Sends each log entry to stderr, to live captures and to listeners. Log::Write takes the shared
 * state's lock just long enough to decide who gets the entry, then delivers with that lock
 * released. Threaded listeners run on the writing thread. Main-thread listeners run at once for
 * entries written on the main thread; entries from other threads wait in a queue until
 * DeliverPending.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "binding/lua_error.h"
#include "engine/main_thread.h"

namespace qz::engine {

namespace detail {
// Shared between a LogCapture and any write in progress, so a write that already holds it can
// still append after the capture is gone.
struct CaptureSink {
  mutable std::mutex mutex;  // guards entries
  std::vector<LogEntry> entries;
};
}  // namespace detail

namespace {

using ListenerPtr = std::shared_ptr<const LogListener>;

struct LogState {
  // Guards every member below except pendingCount.
  std::mutex mutex;
  // The id is kept beside each listener because the function objects themselves cannot be compared
  // for removal.
  std::vector<std::pair<ListenerId, ListenerPtr>> mainListeners;
  std::vector<std::pair<ListenerId, ListenerPtr>> threadedListeners;
  // The threaded listeners as Write calls them, rebuilt when they change, so a write takes a
  // reference instead of copying the list.
  std::shared_ptr<const std::vector<ListenerPtr>> threadedSnapshot;
  std::vector<std::shared_ptr<detail::CaptureSink>> captures;
  // A count rather than a flag, because quiet captures can overlap; stderr returns when the last
  // one ends.
  int quietCaptures = 0;
  bool stderrEnabled = true;
  LogType stderrLeast = LogType::Log;
  std::vector<LogEntry> pending;  // entries of other threads for the main-thread listeners
  // One counter serves both listener lists, so an id is never shared between them.
  ListenerId nextId = 1;
  // Mirrors pending.size() so an idle frame takes no lock.
  std::atomic<std::size_t> pendingCount{0};
};

LogState& S() {
  static LogState* state = new LogState();  // never destroyed: workers may log during exit
  return *state;
}

// Listeners running on this thread; entries written at depth 2 or more skip the listeners.
thread_local int tListenerDepth = 0;
// Bounds the recursion of a listener that logs. If it logs on every call, an outside write calls
// it at depth 0, its own entry calls it again at depth 1, and the entry written at depth 2 reaches
// no listener.
constexpr int kMaxListenerDepth = 2;

// Ranks the types for the stderr threshold, with Assert between Warning and Error. With a
// threshold of Warning, only Log is dropped.
int Severity(LogType t) {
  switch (t) {
    case LogType::Log: return 0;
    case LogType::Warning: return 1;
    case LogType::Assert: return 2;
    case LogType::Error: return 3;
    case LogType::Exception: return 4;
  }
  return 0;
}

// Keeps an entry on one output line: trailing line ends are cut, inner newlines become a backslash
// and an n, and carriage returns are dropped.
void AppendEscaped(std::string& out, std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
}

// Builds the whole line first and writes it with one call, so that pieces of lines from different
// threads do not mix. An error "boom" with stack "f" gives "[error] boom | f".
void WriteStderr(LogType type, std::string_view message, std::string_view stack) {
  std::string line = "[";
  line += LogTypeName(type);
  line += "] ";
  AppendEscaped(line, message);
  if (!stack.empty()) {
    line += " | ";
    AppendEscaped(line, stack);
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Called without the state's lock, so a listener may itself log or add and remove listeners. The
// list is a snapshot: a listener removed meanwhile can still get this entry, and the shared
// pointer keeps it alive for the call.
void CallListeners(const std::vector<ListenerPtr>& listeners, const LogEntry& e) {
  for (const auto& l : listeners) {
    ++tListenerDepth;
    try {
      (*l)(e.message, e.stackTrace, e.type);
    } catch (const std::exception& ex) {
      --tListenerDepth;
      Log::Exception(ex);
      continue;
    } catch (...) {
      --tListenerDepth;
      Log::Exception("unknown exception in a log listener", "");
      continue;
    }
    --tListenerDepth;
  }
}

// Needs the state's lock held by the caller; the result can then be used without it.
std::vector<ListenerPtr> Snapshot(const std::vector<std::pair<ListenerId, ListenerPtr>>& v) {
  std::vector<ListenerPtr> out;
  out.reserve(v.size());
  for (const auto& [id, l] : v) out.push_back(l);
  return out;
}

// Under the state's lock.
void RefreshThreadedSnapshot(LogState& s) {
  // Puts a new list in place instead of changing the old one, which a writer may be walking
  // without the lock. Null stands for no listeners.
  s.threadedSnapshot = s.threadedListeners.empty()
                           ? nullptr
                           : std::make_shared<const std::vector<ListenerPtr>>(Snapshot(s.threadedListeners));
}

// The member pointer selects which of the two lists to change.
ListenerId AddTo(std::vector<std::pair<ListenerId, ListenerPtr>> LogState::*list, LogListener l) {
  LogState& s = S();
  std::lock_guard lock(s.mutex);
  ListenerId id = s.nextId++;
  (s.*list).emplace_back(id, std::make_shared<const LogListener>(std::move(l)));
  RefreshThreadedSnapshot(s);
  return id;
}

// An unknown id changes nothing. Ids are unique, so the search ends at the first match.
void RemoveFrom(std::vector<std::pair<ListenerId, ListenerPtr>> LogState::*list, ListenerId id) {
  LogState& s = S();
  std::lock_guard lock(s.mutex);
  auto& v = s.*list;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->first == id) {
      v.erase(it);
      RefreshThreadedSnapshot(s);
      return;
    }
  }
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "log";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Exception: return "exception";
    case LogType::Assert: return "assert";
  }
  return "log";
}

// Matches the names of LogTypeName exactly, in lower case, and also takes "info" for Log.
// "Warning" with a capital gives nullopt.
std::optional<LogType> ParseLogType(std::string_view name) {
  for (LogType t : {LogType::Log, LogType::Warning, LogType::Error, LogType::Exception, LogType::Assert}) {
    if (name == LogTypeName(t)) return t;
  }
  if (name == "info") return LogType::Log;
  return std::nullopt;
}

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Assert(std::string_view m) { Write(LogType::Assert, m); }
void Log::Exception(const std::exception& e) {
  // A script error carries its traceback apart from its message: the entry keeps them apart too,
  // so a crash line gets the message as its reason and the traceback as its stack.
  if (const auto* script = dynamic_cast<const qz::lua::LuaError*>(&e)) {
    Write(LogType::Exception, script->message(), script->traceback());
    return;
  }
  Write(LogType::Exception, e.what());
}
void Log::Exception(std::string_view m, std::string_view stack) { Write(LogType::Exception, m, stack); }

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  LogState& s = S();
  const bool toListeners = tListenerDepth < kMaxListenerDepth;
  const bool onMain = detail::OnMainThread();
  // Owns copies of the text, since an entry can outlast the caller's views in a capture or the
  // queue.
  LogEntry entry{type, std::string(message), std::string(stackTrace)};
  std::shared_ptr<const std::vector<ListenerPtr>> threaded;
  std::vector<ListenerPtr> mainListeners;
  std::vector<std::shared_ptr<detail::CaptureSink>> captures;
  bool toStderr = false;
  {
    std::lock_guard lock(s.mutex);
    // A single quiet capture silences stderr for every thread, whatever the level.
    toStderr = s.stderrEnabled && s.quietCaptures == 0 && Severity(type) >= Severity(s.stderrLeast);
    // Captures are taken whatever the listener depth, so they also see entries that listeners are
    // spared.
    captures = s.captures;
    if (toListeners) {
      threaded = s.threadedSnapshot;
      if (onMain) {
        mainListeners = Snapshot(s.mainListeners);
      } else if (!s.mainListeners.empty()) {
        // Queued only if a main-thread listener exists now; otherwise nobody would be waiting and
        // the queue would grow for nothing.
        s.pending.push_back(entry);
        s.pendingCount.store(s.pending.size(), std::memory_order_release);
      }
    }
  }
  if (toStderr) WriteStderr(type, message, stackTrace);
  for (const auto& c : captures) {
    std::lock_guard lock(c->mutex);
    c->entries.push_back(entry);
  }
  if (threaded) CallListeners(*threaded, entry);
  // Empty when the write came from another thread or from too deep inside listeners, so the call
  // then does nothing.
  CallListeners(mainListeners, entry);
}

ListenerId Log::AddMainThreadListener(LogListener l) { return AddTo(&LogState::mainListeners, std::move(l)); }
void Log::RemoveMainThreadListener(ListenerId id) { RemoveFrom(&LogState::mainListeners, id); }
ListenerId Log::AddThreadedListener(LogListener l) { return AddTo(&LogState::threadedListeners, std::move(l)); }
void Log::RemoveThreadedListener(ListenerId id) { RemoveFrom(&LogState::threadedListeners, id); }

void Log::SetStderrEnabled(bool enabled) {
  LogState& s = S();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = enabled;
}

void Log::SetStderrLevel(LogType least) {
  LogState& s = S();
  std::lock_guard lock(s.mutex);
  s.stderrLeast = least;
}

// Runs the listeners on the calling thread, so it belongs on the main thread.
void Log::DeliverPending() {
  LogState& s = S();
  // An entry queued just after this check is not lost; it waits for the next call.
  if (s.pendingCount.load(std::memory_order_acquire) == 0) return;
  std::vector<LogEntry> entries;
  std::vector<ListenerPtr> listeners;
  {
    std::lock_guard lock(s.mutex);
    // Swapping empties the queue in one step. Entries that other threads write during delivery go
    // into the fresh queue for the next call.
    entries.swap(s.pending);
    s.pendingCount.store(0, std::memory_order_release);
    listeners = Snapshot(s.mainListeners);
  }
  for (const auto& e : entries) CallListeners(listeners, e);
}

// Leaves captures and their quiet count alone, because live LogCapture objects undo both in their
// destructors. Ids are not restarted either, so an old id cannot remove a listener added after the
// reset.
void Log::ResetForTests() {
  LogState& s = S();
  std::lock_guard lock(s.mutex);
  s.mainListeners.clear();
  s.threadedListeners.clear();
  s.threadedSnapshot = nullptr;
  s.pending.clear();
  s.pendingCount.store(0, std::memory_order_release);
  s.stderrEnabled = true;
  s.stderrLeast = LogType::Log;
}

// Once registered, the sink receives entries from all threads until the destructor removes it.
LogCapture::LogCapture(bool quiet) : quiet_(quiet), sink_(std::make_shared<detail::CaptureSink>()) {
  LogState& s = S();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(sink_);
  if (quiet_) ++s.quietCaptures;
}

LogCapture::~LogCapture() {
  LogState& s = S();
  std::lock_guard lock(s.mutex);
  for (auto it = s.captures.begin(); it != s.captures.end(); ++it) {
    // Compares the pointer, so only this capture's own sink is taken out when several are live.
    if (*it == sink_) {
      s.captures.erase(it);
      break;
    }
  }
  if (quiet_) --s.quietCaptures;
}

// Returns a copy, so the caller can walk it while other threads go on logging.
std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(sink_->mutex);
  return sink_->entries;
}

std::size_t LogCapture::Count() const {
  std::lock_guard lock(sink_->mutex);
  return sink_->entries.size();
}

std::size_t LogCapture::Count(LogType type) const {
  std::lock_guard lock(sink_->mutex);
  std::size_t n = 0;
  for (const auto& e : sink_->entries) n += e.type == type ? 1 : 0;
  return n;
}

// Searches messages only, not stack traces. An empty needle matches as soon as there is one entry.
bool LogCapture::Contains(std::string_view needle) const {
  std::lock_guard lock(sink_->mutex);
  for (const auto& e : sink_->entries) {
    if (e.message.find(needle) != std::string::npos) return true;
  }
  return false;
}

// Type and text must match in the same entry: a warning "a" and an error "b" do not satisfy a
// search for a warning containing "b".
bool LogCapture::Contains(LogType type, std::string_view needle) const {
  std::lock_guard lock(sink_->mutex);
  for (const auto& e : sink_->entries) {
    if (e.type == type && e.message.find(needle) != std::string::npos) return true;
  }
  return false;
}

// Drops what was gathered so far; the capture stays registered and goes on collecting.
void LogCapture::Clear() {
  std::lock_guard lock(sink_->mutex);
  sink_->entries.clear();
}

}  // namespace qz::engine
