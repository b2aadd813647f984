/*
 * Plays the attribution kit in memory: calls from the program are written to the journal, and
 * results are whatever a test has armed. Start stores one configuration, and the Fire calls and
 * EmitLog look up a delegate in it through Deliver, which copies the delegate under the mutex and
 * runs it after unlocking. Nothing is delivered before Start or after Reset, since both cases
 * leave no configuration. The enabled flag is only stored and reported; it does not hold back
 * events or deliveries.
 */
#include "kits/attribution/fake_attribution_kit.h"

#include <sstream>
#include <utility>

#include "kits/kit_completion.h"

namespace qz::kits {

namespace {
// 14 characters, so it fits the 15 that RunOnKitThread keeps of a name.
constexpr const char* kThreadName = "AttributionKit";

// Default stream formatting: six significant digits and no trailing zeros, so 1.50 gives "1.5" and
// 1234567 gives "1.23457e+06". Expected journal texts have to follow this.
std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

AttributionKit& AttributionKit::Get() { return FakeAttributionKit::Instance(); }

FakeAttributionKit& FakeAttributionKit::Instance() {
  // Built on first use, with thread-safe initialisation, and shared by the whole process; Reset is
  // what separates one test from the next.
  static FakeAttributionKit kit;
  return kit;
}

void FakeAttributionKit::Reset() {
  // Declared outside the locked block so that the old configuration is destroyed after unlocking.
  // Its delegates may own captured objects whose destructors call back into the kit, and the mutex
  // is not recursive.
  std::optional<AttributionConfig> dropped;
  {
    std::lock_guard lock(mutex_);
    enabled_ = true;
    dropped.swap(config_);
    attribution_.reset();
    adid_.reset();
    idfa_.reset();
  }
  journal_.Clear();
}

void FakeAttributionKit::SetAttribution(std::optional<AttributionRecord> record) {
  std::lock_guard lock(mutex_);
  attribution_ = std::move(record);
}
void FakeAttributionKit::SetAdid(OptText adid) {
  std::lock_guard lock(mutex_);
  adid_ = std::move(adid);
}
void FakeAttributionKit::SetIdfa(OptText idfa) {
  std::lock_guard lock(mutex_);
  idfa_ = std::move(idfa);
}
bool FakeAttributionKit::IsStarted() const {
  std::lock_guard lock(mutex_);
  return config_.has_value();
}

// `pick` returns the delegate call bound to its argument (empty when there is no delegate); it
// runs under the lock, the call itself after it.
template <class F>
bool FakeAttributionKit::Deliver(F pick, bool onKitThread) {
  std::function<void()> call;
  {
    std::lock_guard lock(mutex_);
    // Without a configuration `call` stays empty, which gives the same false result as a missing
    // delegate.
    if (config_) call = pick(*config_);
  }
  if (!call) return false;
  if (onKitThread) {
    RunOnKitThread(kThreadName, call);
  } else {
    call();
  }
  return true;
}

bool FakeAttributionKit::FireEventSuccess(const AttributionEventSuccess& r, bool onKitThread) {
  return Deliver(
      [&](const AttributionConfig& c) -> std::function<void()> {
        if (!c.eventSuccess) return {};
        // Delegate and result are captured by value, so the call stays valid even if another
        // thread resets the kit between unlocking and running it. The other Fire methods do the
        // same.
        return [d = c.eventSuccess, r] { d(r); };
      },
      onKitThread);
}
bool FakeAttributionKit::FireEventFailure(const AttributionEventFailure& r, bool onKitThread) {
  return Deliver(
      [&](const AttributionConfig& c) -> std::function<void()> {
        if (!c.eventFailure) return {};
        return [d = c.eventFailure, r] { d(r); };
      },
      onKitThread);
}
bool FakeAttributionKit::FireSessionSuccess(const AttributionSessionSuccess& r, bool onKitThread) {
  return Deliver(
      [&](const AttributionConfig& c) -> std::function<void()> {
        if (!c.sessionSuccess) return {};
        return [d = c.sessionSuccess, r] { d(r); };
      },
      onKitThread);
}
bool FakeAttributionKit::FireSessionFailure(const AttributionSessionFailure& r, bool onKitThread) {
  return Deliver(
      [&](const AttributionConfig& c) -> std::function<void()> {
        if (!c.sessionFailure) return {};
        return [d = c.sessionFailure, r] { d(r); };
      },
      onKitThread);
}
bool FakeAttributionKit::FireDeferredDeeplink(const std::string& link, bool onKitThread) {
  return Deliver(
      [&](const AttributionConfig& c) -> std::function<void()> {
        if (!c.deferredDeeplink) return {};
        return [d = c.deferredDeeplink, link] { d(link); };
      },
      onKitThread);
}
bool FakeAttributionKit::FireAttributionChanged(const AttributionRecord& record, bool onKitThread) {
  // Stored before delivery, so a delegate that asks for GetAttribution already sees the new
  // record. It is stored even when there is no delegate and the method returns false.
  SetAttribution(record);
  return Deliver(
      [&](const AttributionConfig& c) -> std::function<void()> {
        if (!c.attributionChanged) return {};
        return [d = c.attributionChanged, record] { d(record); };
      },
      onKitThread);
}
bool FakeAttributionKit::EmitLog(const std::string& text, bool onKitThread) {
  return Deliver(
      [&](const AttributionConfig& c) -> std::function<void()> {
        if (!c.logDelegate) return {};
        return [d = c.logDelegate, text] { d(text); };
      },
      onKitThread);
}

bool FakeAttributionKit::IsEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

void FakeAttributionKit::SetEnabled(bool enabled) {
  journal_.Add("SetEnabled", {enabled ? "true" : "false"});
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

void FakeAttributionKit::Start(AttributionConfig config) {
  // Built before `config` is moved from further down. An unset log level becomes "" so that the
  // registrations always begin at the fifth argument.
  std::vector<std::string> args{config.appToken, std::to_string(config.environment),
                                config.logLevel ? std::to_string(*config.logLevel) : std::string(),
                                config.logDelegate ? "log" : ""};
  args.insert(args.end(), config.registrations.begin(), config.registrations.end());
  // Journalled ahead of the check for an earlier start, so ignored starts show up as well.
  journal_.Add("Start", std::move(args));
  AttributionConfig::LogDelegate log;
  std::string token = config.appToken;
  {
    std::lock_guard lock(mutex_);
    // The first configuration wins; a later one is dropped and its log delegate is not called.
    if (config_) return;
    log = config.logDelegate;
    config_ = std::move(config);
  }
  // Runs after unlocking on the caller's thread, using the copies taken above, so the delegate may
  // call the kit without deadlock.
  if (log) log("[AttributionKit]i: started with app token " + token);
}

void FakeAttributionKit::TrackEvent(const AttributionEvent& event) {
  // Four fixed positions come first, so callback parameters start at the fifth. An unset revenue
  // gives "", whereas a revenue of zero gives "0".
  std::vector<std::string> args{event.eventToken, event.revenue ? Number(*event.revenue) : std::string(),
                                event.currency, event.transactionId.value_or("")};
  for (const auto& [k, v] : event.callbackParameters) args.push_back(k + "=" + v);
  journal_.Add("TrackEvent", std::move(args));
}

std::optional<AttributionRecord> FakeAttributionKit::GetAttribution() const {
  std::lock_guard lock(mutex_);
  return attribution_;
}
OptText FakeAttributionKit::GetAdid() const {
  std::lock_guard lock(mutex_);
  return adid_;
}
OptText FakeAttributionKit::GetIdfa() const {
  std::lock_guard lock(mutex_);
  return idfa_;
}

}  // namespace qz::kits
