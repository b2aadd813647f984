// FakeAnalyticsKit: the stand-in analytics kit, armed by tests (and scripts through
// QZFake.Analytics).
//
// The dependency check answers the armed status (default Available) through a KitCompleter whose
// default mode is "thread" (thread "AnalyticsKit"), as the real kit continues on a task thread.
// RaiseDynamicLink calls every subscribed handler on the caller's thread or on the kit thread.
// Journal ops: "CheckDependencies", "DefaultInstance", "SetLogLevel" (n), "LogEvent" (name, then
// one "name=s:text", "name=d:number" or "name=i:integer" per parameter), "SubscribeDynamicLinks",
// "UnsubscribeDynamicLinks".
#pragma once

#include <map>
#include <mutex>
#include <optional>

#include "kits/analytics/analytics_kit.h"
#include "kits/kit_completion.h"
#include "kits/kit_journal.h"

namespace qz::kits {

class FakeAnalyticsKit final : public AnalyticsKit {
 public:
  static FakeAnalyticsKit& Instance();

  // Status Available, no log level, no subscription, completions on the kit thread, empty journal.
  void Reset();

  void SetDependencyStatus(DependencyStatus status);
  std::optional<int> logLevel() const;
  std::size_t dynamicLinkSubscribers() const;
  // Returns how many handlers it reached.
  std::size_t RaiseDynamicLink(const std::string& url, bool onKitThread);

  KitCompleter& completer() { return completer_; }
  KitJournal& journal() { return journal_; }

  // --- AnalyticsKit ---
  void CheckAndFixDependenciesAsync(Continuation continuation) override;
  void TouchDefaultInstance() override { journal_.Add("DefaultInstance"); }
  void SetLogLevel(int level) override;
  void LogEvent(const std::string& name) override { LogEvent(name, {}); }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  SubscriptionId AddDynamicLinkReceived(DynamicLinkHandler handler) override;
  void RemoveDynamicLinkReceived(SubscriptionId id) override;

 private:
  FakeAnalyticsKit();

  mutable std::mutex mutex_;  // guards status_, log_level_, handlers_, next_id_
  DependencyStatus status_ = DependencyStatus::Available;
  std::optional<int> log_level_;
  std::map<SubscriptionId, DynamicLinkHandler> handlers_;
  SubscriptionId next_id_ = 1;
  KitCompleter completer_;
  KitJournal journal_;
};

}  // namespace qz::kits
