// FakeAttributionKit: the stand-in attribution kit, armed by tests (and scripts through
// QZFake.Attribution).
//
// Enabled at first. Start keeps the configuration (a second Start is journalled and ignored, as
// the kit starts once per process) and, when a log delegate is set, emits one log text that
// carries the app token, as real kits do. The Fire* calls deliver a result to the started
// configuration's delegate on the caller's thread or on the kit thread "AttributionKit" (joined
// before they return); they return false when there is no such delegate.
// Journal ops: "SetEnabled" (true/false), "Start" (token, environment, log level or "", "log" or
// "", then the registrations in order), "TrackEvent" (token, revenue or "", currency,
// transaction id or "", then "key=value" per callback parameter), "ReadOaid", "DoNotReadOaid",
// "ReadImei", "DoNotReadImei".
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "kits/attribution/attribution_kit.h"
#include "kits/kit_journal.h"

namespace qz::kits {

class FakeAttributionKit final : public AttributionKit {
 public:
  static FakeAttributionKit& Instance();

  // Enabled, not started, no attribution record, adid or IDFA, empty journal.
  void Reset();

  void SetAttribution(std::optional<AttributionRecord> record);
  void SetAdid(OptText adid);
  void SetIdfa(OptText idfa);
  bool IsStarted() const;

  bool FireEventSuccess(const AttributionEventSuccess& r, bool onKitThread);
  bool FireEventFailure(const AttributionEventFailure& r, bool onKitThread);
  bool FireSessionSuccess(const AttributionSessionSuccess& r, bool onKitThread);
  bool FireSessionFailure(const AttributionSessionFailure& r, bool onKitThread);
  bool FireDeferredDeeplink(const std::string& link, bool onKitThread);
  // Also makes `record` the current attribution.
  bool FireAttributionChanged(const AttributionRecord& record, bool onKitThread);
  bool EmitLog(const std::string& text, bool onKitThread);

  KitJournal& journal() { return journal_; }

  // --- AttributionKit ---
  bool IsEnabled() const override;
  void SetEnabled(bool enabled) override;
  void Start(AttributionConfig config) override;
  void TrackEvent(const AttributionEvent& event) override;
  std::optional<AttributionRecord> GetAttribution() const override;
  OptText GetAdid() const override;
  OptText GetIdfa() const override;
  void ReadOaid() override { journal_.Add("ReadOaid"); }
  void DoNotReadOaid() override { journal_.Add("DoNotReadOaid"); }
  void ReadImei() override { journal_.Add("ReadImei"); }
  void DoNotReadImei() override { journal_.Add("DoNotReadImei"); }

 private:
  FakeAttributionKit() { Reset(); }
  template <class F>
  bool Deliver(F pick, bool onKitThread);

  mutable std::mutex mutex_;  // guards the state below
  bool enabled_ = true;
  std::optional<AttributionConfig> config_;
  std::optional<AttributionRecord> attribution_;
  OptText adid_, idfa_;
  KitJournal journal_;
};

}  // namespace qz::kits
