/*
 * Holds the armed status, log level and link handlers under one mutex, and journals the calls made
 * through the kit interface. A dependency check is handed to the completer, while a dynamic link
 * goes at once to a copy of the handler list. Handlers and continuations are called with the mutex
 * released, so they can call back into the kit without deadlock.
 */
#include "kits/analytics/fake_analytics_kit.h"

#include <sstream>
#include <utility>
#include <vector>

namespace qz::kits {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    // Scripts select a status by this exact text, so correcting the spelling here would make their
    // lookup fail.
    case DependencyStatus::UnavilableMissing: return "UnavilableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

AnalyticsKit& AnalyticsKit::Get() { return FakeAnalyticsKit::Instance(); }

FakeAnalyticsKit& FakeAnalyticsKit::Instance() {
  static FakeAnalyticsKit kit;
  return kit;
}

FakeAnalyticsKit::FakeAnalyticsKit() : completer_("AnalyticsKit", Completion::KitThread) { Reset(); }

void FakeAnalyticsKit::Reset() {
  // Declared outside the locked block so that the old handlers are destroyed after unlocking;
  // destroying what they captured may run code that enters the kit again.
  std::map<SubscriptionId, DynamicLinkHandler> dropped;
  {
    std::lock_guard lock(mutex_);
    status_ = DependencyStatus::Available;
    log_level_.reset();
    // next_id_ is not reset, so an id from before the reset cannot remove a handler added later.
    dropped.swap(handlers_);
  }
  completer_.Reset();
  journal_.Clear();
}

void FakeAnalyticsKit::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

std::optional<int> FakeAnalyticsKit::logLevel() const {
  std::lock_guard lock(mutex_);
  return log_level_;
}

std::size_t FakeAnalyticsKit::dynamicLinkSubscribers() const {
  std::lock_guard lock(mutex_);
  return handlers_.size();
}

std::size_t FakeAnalyticsKit::RaiseDynamicLink(const std::string& url, bool onKitThread) {
  std::vector<DynamicLinkHandler> handlers;
  {
    std::lock_guard lock(mutex_);
    // The copy lets a handler subscribe or unsubscribe during the raise; such changes count from
    // the next raise on. Map order makes this the order of subscription.
    for (const auto& [id, h] : handlers_) handlers.push_back(h);
  }
  auto raise = [&] {
    for (const auto& h : handlers) h(url);
  };
  if (onKitThread) {
    // raise refers to locals of this function, so it must have finished running before the
    // function returns.
    RunOnKitThread(completer_.threadName(), raise);
  } else {
    raise();
  }
  return handlers.size();
}

void FakeAnalyticsKit::CheckAndFixDependenciesAsync(Continuation continuation) {
  journal_.Add("CheckDependencies");
  completer_.Finish([this, continuation = std::move(continuation)] {
    DependencyStatus status;
    {
      std::lock_guard lock(mutex_);
      // Read when the completion runs, not when the check was requested: a status armed while the
      // check is pending is the one reported.
      status = status_;
    }
    if (continuation) continuation(status);
  });
}

void FakeAnalyticsKit::SetLogLevel(int level) {
  journal_.Add("SetLogLevel", {std::to_string(level)});
  std::lock_guard lock(mutex_);
  log_level_ = level;
}

void FakeAnalyticsKit::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  std::vector<std::string> args{name};
  for (const auto& p : parameters) {
    std::ostringstream s;
    s << p.name << '=';
    if (const auto* t = std::get_if<std::string>(&p.value)) {
      s << "s:" << *t;
    } else if (const auto* d = std::get_if<double>(&p.value)) {
      // The stream's default precision keeps six significant digits, so 1234567.0 is journaled as
      // d:1.23457e+06.
      s << "d:" << *d;
    } else {
      s << "i:" << std::get<std::int64_t>(p.value);
    }
    args.push_back(s.str());
  }
  journal_.Add("LogEvent", std::move(args));
}

AnalyticsKit::SubscriptionId FakeAnalyticsKit::AddDynamicLinkReceived(DynamicLinkHandler handler) {
  journal_.Add("SubscribeDynamicLinks");
  std::lock_guard lock(mutex_);
  const auto id = next_id_++;
  handlers_.emplace(id, std::move(handler));
  return id;
}

void FakeAnalyticsKit::RemoveDynamicLinkReceived(SubscriptionId id) {
  // Journaled even when the id is unknown or already removed, which is otherwise ignored.
  journal_.Add("UnsubscribeDynamicLinks");
  // Declared before the lock, so it is destroyed after the mutex is released.
  DynamicLinkHandler dropped;
  std::lock_guard lock(mutex_);
  if (auto it = handlers_.find(id); it != handlers_.end()) {
    dropped = std::move(it->second);
    handlers_.erase(it);
  }
}

}  // namespace qz::kits
