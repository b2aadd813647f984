// WebLog: the HTTP log reporter. A component that listens to the engine's threaded log event and,
// once the scripts gave it a report address (SetWeblogParams), queues every new message as a
// ReportLog and sends at most one report per frame as an HTTP GET of "{host}&report={base64}",
// where {base64} is the Base64 text of the record's UTF-8 JSON, not percent-encoded. A message the
// server accepted (status 200) is not queued again.
//
// Limits (settings): the queue holds at most maxQueued reports (default 1,000; the oldest is
// dropped and counted in droppedReports), at most maxInFlight report requests run at once
// (default 4; the queue waits meanwhile), and every request has a time-out (timeoutSeconds,
// default 10).
//
// The reporter's own address line goes to the engine log with the values of the host's query
// masked ("token=***"); the request itself uses the address as given. While it writes that line,
// entries of the writing thread are not queued, so the reporter never reports its own lines.
//
// Threads: HandleLog runs on any thread that logs; everything else on the main thread. The
// listener holds the shared state, so it may still run safely while the component goes away.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "platform/report_log.h"
#include "platform/report_queue.h"

class WebLog : public qz::engine::Component {
 public:
  static constexpr std::size_t kDefaultMaxQueued = 1000;
  static constexpr int kDefaultMaxInFlight = 4;
  static constexpr int kDefaultTimeoutSeconds = 10;

  WebLog();
  ~WebLog() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetWeblogParams(const std::string& host);
  void SetFilter(qz::engine::LogType ignoreType, bool bIncrease);
  void ClearFilter();
  bool IsInit() const;
  // Base64 of `code` in the encoding named `code_type` ("utf-8", ...). An unknown encoding name
  // throws std::invalid_argument; a null `code` throws too.
  static std::string EncodeBase64(const std::string& code_type, const std::optional<std::string>& code);

  // The listener (any thread).
  void HandleLog(const std::string& condition, const std::string& stackTrace, qz::engine::LogType type);

  // Settings (main thread, before the reports that they should govern).
  void SetMaxQueued(std::size_t n);
  std::size_t maxQueued() const;
  int maxInFlight = kDefaultMaxInFlight;
  int timeoutSeconds = kDefaultTimeoutSeconds;

  // Diagnostics.
  int queueCount() const;
  std::uint64_t droppedReports() const;
  int inFlight() const { return in_flight_; }

  // The 32-bit hash of a message text.
  static std::uint32_t MessageHash(const std::string& text);
  // The address with the value of every query parameter replaced by "***".
  static std::string MaskQueryValues(const std::string& address);

  // State shared with the listener; _lockOjb guards _ReportQueue, _QueueCount changes,
  // ignoreLogTypes, _HashTable and dropped.
  struct Shared {
    std::mutex _lockOjb;
    std::unordered_set<std::uint32_t> _HashTable;
    ReportQueue _ReportQueue{kDefaultMaxQueued};
    std::atomic<int> _QueueCount{0};
    std::vector<qz::engine::LogType> ignoreLogTypes;
    std::atomic<bool> _bInit{false};
    std::string _deviceInfo;  // written on the main thread before the listener is added
    std::uint64_t dropped = 0;
  };

 private:
  static void Enqueue(Shared& s, const std::string& condition, const std::string& stackTrace,
                      qz::engine::LogType type);
  void SendLogData(ReportLog log);

  std::shared_ptr<Shared> shared_;
  std::string _host;
  std::optional<qz::engine::ListenerId> listener_;
  int in_flight_ = 0;
};
