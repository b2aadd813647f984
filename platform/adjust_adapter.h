// LuaUsage.AdjustAdapter: the scripts' single entry to the attribution kit (with its OAID and IMEI
// plug-ins) and the analytics kit (events, dynamic links). `InitAd` picks the mode: attribution
// (events go to the attribution kit) or analytics (events go to the analytics kit). The kits'
// results are relayed to script handlers on the main thread.
//
// Secrets: the attribution kit's own log texts reach the engine log with the app token replaced by
// "***"; the "dynamicLinkArgs = ..." line shows the link without its query (from the first "?"),
// while ReceivedDynamicLink and the handler get the whole link.
//
// Threads: the scripts' calls on the main thread. The kits may call back on any thread; each
// relay is handed to the main thread (QZPlat::Loom::DispatchToMainThread, not waiting), so the
// handlers and the state are only touched there.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/analytics/analytics_kit.h"
#include "kits/attribution/attribution_kit.h"

namespace LuaUsage {

class AdjustAdapter : public std::enable_shared_from_this<AdjustAdapter> {
 public:
  // What the event and session handlers receive (members null when the kit gives none).
  struct AdjustMsg {
    std::optional<std::string> Adid, Message, Timestamp, EventToken, CallbackId;
  };
  using MsgHandler = std::function<void(AdjustMsg)>;
  using AttributionHandler = std::function<void(qz::kits::AttributionRecord)>;
  using TextHandler = std::function<void(std::string)>;
  using IntHandler = std::function<void(int)>;

  // The one instance, made on first read (main thread).
  static AdjustAdapter& Adapter();
  // Tests: drops the instance (the next Adapter() makes a new one); relays still on their way to
  // the main thread find no adapter and are dropped.
  static void ResetForTests();

  static void ReadOaid();
  static void DoNotReadOaid();
  static void ReadImei();
  static void DoNotReadImei();

  void InitAd(const std::optional<std::string>& gameToken, int environment, int logLevel, bool bUseFirebase);
  void InitAdjust(const std::optional<std::string>& gameToken, int environment, int logLevel, bool bReadOAID,
                  bool bReadIMEI);
  void InitFirebase(int logLevel);
  void SetADEnable(bool bEnable);

  void TrackSimpleEvent(const std::string& evtToken, const std::optional<std::vector<std::string>>& arg);
  void TrackRevenueEvent(const std::string& adEventToken, float revenue, const std::string& unit,
                         const std::optional<std::string>& orderID);

  std::optional<qz::kits::AttributionRecord> GetAdjustAttribution();
  std::optional<std::string> GetAdID();
  std::optional<std::string> GetIDFA();

  void SetEventSuccessHandler(MsgHandler h) { EventSuccessHandler = std::move(h); }
  void SetEventFailureHandler(MsgHandler h) { EventFailureHandler = std::move(h); }
  void SetSessionSuccessHandler(MsgHandler h) { SessionSuccessHandler = std::move(h); }
  void SetSessionFailureHandler(MsgHandler h) { SessionFailureHandler = std::move(h); }
  void SetAttributionChangeHandler(AttributionHandler h) { AttributionChangeHandler = std::move(h); }
  void SetDeferredDeeplinkHandler(TextHandler h) { DeferredDeeplinkHandler = std::move(h); }
  void SetDynamicLinkReceiveHandler(TextHandler h) { DynamicLinkReceiveHandler = std::move(h); }
  // Stored only: nothing calls it.
  void SetTrackingAuthorizationHandler(IntHandler h) { TrackingAuthorizationHanlder = std::move(h); }

  bool IsInitAdjust() const { return is_init_adjust_; }
  bool IsSupportFirebase() const { return is_support_firebase_; }
  bool isUseFirebase() const { return is_use_firebase_; }
  const std::optional<std::string>& ReceivedDynamicLink() const { return received_dynamic_link_; }

  // The analytics kit's dynamic-link event (any thread).
  void DynamicLinks_DynamicLinkReceived(const std::string& url);

  // The handlers (null clears).
  TextHandler DynamicLinkReceiveHandler;
  IntHandler TrackingAuthorizationHanlder;
  MsgHandler EventSuccessHandler, EventFailureHandler, SessionSuccessHandler, SessionFailureHandler;
  AttributionHandler AttributionChangeHandler;
  TextHandler DeferredDeeplinkHandler;

  AdjustAdapter() = default;
  ~AdjustAdapter();
  AdjustAdapter(const AdjustAdapter&) = delete;
  AdjustAdapter& operator=(const AdjustAdapter&) = delete;

 private:
  // Runs `work` on the main thread with the adapter, when it still exists then.
  void OnMain(std::function<void(AdjustAdapter&)> work);
  void FirebaseChecked(qz::kits::DependencyStatus status, int logLevel);
  void DynamicLinkOnMain(const std::string& url);

  bool is_init_adjust_ = false;
  bool is_support_firebase_ = false;
  bool is_use_firebase_ = false;
  std::optional<std::string> received_dynamic_link_;
  std::optional<qz::kits::AnalyticsKit::SubscriptionId> dynamic_link_subscription_;
};

// The link without its query (and what follows it): "https://a.b/p?t=1#x" -> "https://a.b/p".
std::string DynamicLinkForLog(const std::string& url);
// `text` with every occurrence of `secret` replaced by "***" (unchanged for an empty secret).
std::string RedactSecret(const std::string& text, const std::string& secret);

}  // namespace LuaUsage
