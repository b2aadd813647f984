// CrashReportBehaviour: turns every engine error and exception entry into one crash report line
// (PlatformTransfer::PostException). It listens while enabled. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"

class CrashReportBehaviour : public qz::engine::Component {
 public:
  ~CrashReportBehaviour() override;

  // Adds the hook to the engine's main-thread log event; twice adds it twice.
  void RegLog();
  // Removes one hook added by RegLog (nothing when none is registered).
  void UnRegLog();

  void OnEnable() override { RegLog(); }
  void OnDisable() override { UnRegLog(); }

  // The hook: error -> "Error", exception -> "Exception"; other kinds and the entries that
  // PostException writes itself are ignored.
  static void LogMessage(const std::string& condition, const std::string& stackTrace, qz::engine::LogType type);

  std::size_t ListenerCount() const { return listeners_.size(); }

 private:
  std::vector<qz::engine::ListenerId> listeners_;
};
