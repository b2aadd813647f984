#include "platform/adjust_adapter.h"

#include <utility>

#include "engine/log.h"
#include "foundation/loom.h"

namespace LuaUsage {

using qz::engine::Log;
using qz::kits::AnalyticsKit;
using qz::kits::AttributionKit;

namespace {

// The one instance (main thread). Shared so that relays in flight hold it weakly.
std::shared_ptr<AdjustAdapter>& Instance() {
  static std::shared_ptr<AdjustAdapter> instance;
  return instance;
}

constexpr const char* kCallbackObject = "Adjust";

template <class R>
AdjustAdapter::AdjustMsg MsgOf(const R& r) {
  AdjustAdapter::AdjustMsg m;
  m.Adid = r.Adid;
  m.Message = r.Message;
  m.Timestamp = r.Timestamp;
  if constexpr (requires { r.EventToken; }) {
    m.EventToken = r.EventToken;
    m.CallbackId = r.CallbackId;
  }
  return m;
}

const char* Capitalised(bool b) { return b ? "True" : "False"; }

}  // namespace

std::string DynamicLinkForLog(const std::string& url) { return url.substr(0, url.find('?')); }

std::string RedactSecret(const std::string& text, const std::string& secret) {
  if (secret.empty()) return text;
  std::string out;
  std::size_t from = 0;
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, from)) {
    out.append(text, from, at - from).append("***");
    from = at + secret.size();
  }
  return out.append(text, from);
}

AdjustAdapter& AdjustAdapter::Adapter() {
  auto& p = Instance();
  if (!p) p = std::make_shared<AdjustAdapter>();
  return *p;
}

void AdjustAdapter::ResetForTests() { Instance().reset(); }

AdjustAdapter::~AdjustAdapter() {
  if (dynamic_link_subscription_) AnalyticsKit::Get().RemoveDynamicLinkReceived(*dynamic_link_subscription_);
}

void AdjustAdapter::ReadOaid() { AttributionKit::Get().ReadOaid(); }
void AdjustAdapter::DoNotReadOaid() { AttributionKit::Get().DoNotReadOaid(); }
void AdjustAdapter::ReadImei() { AttributionKit::Get().ReadImei(); }
void AdjustAdapter::DoNotReadImei() { AttributionKit::Get().DoNotReadImei(); }

void AdjustAdapter::OnMain(std::function<void(AdjustAdapter&)> work) {
  std::weak_ptr<AdjustAdapter> weak = weak_from_this();
  QZPlat::Loom::DispatchToMainThread(
      [weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
      },
      false, true);
}

void AdjustAdapter::InitAd(const std::optional<std::string>& gameToken, int environment, int logLevel,
                           bool bUseFirebase) {
  QZPlat::Loom::Init();
  is_use_firebase_ = bUseFirebase;
  if (bUseFirebase) {
    Log::Info("Try init firebase");
    InitFirebase(logLevel + 1);
  } else {
    Log::Info("Try init adjust");
    InitAdjust(gameToken, environment, logLevel, false, false);
  }
}

void AdjustAdapter::InitAdjust(const std::optional<std::string>& gameToken, int environment, int logLevel,
                               bool bReadOAID, bool bReadIMEI) {
  QZPlat::Loom::Init();
  auto& kit = AttributionKit::Get();
  if (!kit.IsEnabled()) {
    Log::Warning("Adjust is disabled,now set enabled true");
    kit.SetEnabled(true);
  }
  if (is_init_adjust_) {
    Log::Info("Adjust adatper is already init");
    return;
  }
  if (!gameToken || gameToken->empty()) {
    Log::Warning("Adjust init failed, gameToken is null");
    return;
  }
  if (bReadOAID) {
    ReadOaid();
  } else {
    DoNotReadOaid();
  }
  if (bReadIMEI) {
    ReadImei();
  } else {
    DoNotReadImei();
  }

  qz::kits::AttributionConfig config(*gameToken, environment);
  config.SetLogLevel(logLevel);
  // The kit's log texts may carry the app token; it never reaches the engine log.
  config.SetLogDelegate([token = *gameToken](const std::string& text) { Log::Info(RedactSecret(text, token)); });
  std::weak_ptr<AdjustAdapter> weak = weak_from_this();
  auto relay = [weak](auto body) {
    return [weak, body](auto result) {
      QZPlat::Loom::DispatchToMainThread(
          [weak, body, result] {
            if (auto self = weak.lock()) body(*self, result);
          },
          false, true);
    };
  };
  config.SetEventSuccessDelegate(relay([](AdjustAdapter& a, const qz::kits::AttributionEventSuccess& r) {
                                   if (a.EventSuccessHandler) a.EventSuccessHandler(MsgOf(r));
                                 }),
                                 kCallbackObject);
  config.SetEventFailureDelegate(relay([](AdjustAdapter& a, const qz::kits::AttributionEventFailure& r) {
                                   if (!a.EventFailureHandler) return;
                                   Log::Info(std::string("EventFailureCallback:WillRetry") + Capitalised(r.WillRetry));
                                   a.EventFailureHandler(MsgOf(r));
                                 }),
                                 kCallbackObject);
  config.SetSessionSuccessDelegate(relay([](AdjustAdapter& a, const qz::kits::AttributionSessionSuccess& r) {
                                     if (a.SessionSuccessHandler) a.SessionSuccessHandler(MsgOf(r));
                                   }),
                                   kCallbackObject);
  config.SetSessionFailureDelegate(relay([](AdjustAdapter& a, const qz::kits::AttributionSessionFailure& r) {
                                     if (!a.SessionFailureHandler) return;
                                     Log::Info(std::string("SessionFailureCallback:WillRetry") +
                                               Capitalised(r.WillRetry));
                                     a.SessionFailureHandler(MsgOf(r));
                                   }),
                                   kCallbackObject);
  config.SetDeferredDeeplinkDelegate(relay([](AdjustAdapter& a, const std::string& link) {
                                       if (a.DeferredDeeplinkHandler) a.DeferredDeeplinkHandler(link);
                                     }),
                                     kCallbackObject);
  config.SetAttributionChangedDelegate(relay([](AdjustAdapter& a, const qz::kits::AttributionRecord& r) {
                                         if (a.AttributionChangeHandler) a.AttributionChangeHandler(r);
                                       }),
                                       kCallbackObject);
  kit.Start(std::move(config));
  is_init_adjust_ = true;
}

void AdjustAdapter::InitFirebase(int logLevel) {
  QZPlat::Loom::Init();
  std::weak_ptr<AdjustAdapter> weak = weak_from_this();
  AnalyticsKit::Get().CheckAndFixDependenciesAsync([weak, logLevel](qz::kits::DependencyStatus status) {
    QZPlat::Loom::DispatchToMainThread(
        [weak, logLevel, status] {
          if (auto self = weak.lock()) self->FirebaseChecked(status, logLevel);
        },
        false, true);
  });
}

void AdjustAdapter::FirebaseChecked(qz::kits::DependencyStatus status, int logLevel) {
  if (status != qz::kits::DependencyStatus::Available) {
    Log::Error(std::string("Could not resolve all Firebase dependencies: ") + qz::kits::DependencyStatusName(status));
    return;
  }
  auto& kit = AnalyticsKit::Get();
  kit.TouchDefaultInstance();
  kit.SetLogLevel(logLevel);
  // A repeated successful check keeps the one subscription, so a link is not relayed twice.
  if (!dynamic_link_subscription_) {
    std::weak_ptr<AdjustAdapter> weak = weak_from_this();
    dynamic_link_subscription_ = kit.AddDynamicLinkReceived([weak](const std::string& url) {
      if (auto self = weak.lock()) self->DynamicLinks_DynamicLinkReceived(url);
    });
  }
  is_support_firebase_ = true;
  Log::Info("Init Firebase");
}

void AdjustAdapter::DynamicLinks_DynamicLinkReceived(const std::string& url) {
  OnMain([url](AdjustAdapter& a) { a.DynamicLinkOnMain(url); });
}

void AdjustAdapter::DynamicLinkOnMain(const std::string& url) {
  Log::Info("dynamicLinkArgs = " + DynamicLinkForLog(url));
  received_dynamic_link_ = url;
  if (DynamicLinkReceiveHandler) DynamicLinkReceiveHandler(url);
}

void AdjustAdapter::SetADEnable(bool bEnable) { AttributionKit::Get().SetEnabled(bEnable); }

void AdjustAdapter::TrackSimpleEvent(const std::string& evtToken, const std::optional<std::vector<std::string>>& arg) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (arg) {
    for (std::size_t i = 0; i + 1 < arg->size(); i += 2) pairs.emplace_back((*arg)[i], (*arg)[i + 1]);
  }
  if (is_use_firebase_) {
    if (!is_support_firebase_) {
      Log::Warning("firebase is not init");
      return;
    }
    std::vector<qz::kits::AnalyticsParameter> params;
    for (auto& [k, v] : pairs) params.push_back({k, v});
    if (params.empty()) {
      AnalyticsKit::Get().LogEvent(evtToken);
    } else {
      AnalyticsKit::Get().LogEvent(evtToken, params);
    }
    return;
  }
  if (!is_init_adjust_) {
    Log::Warning("Ad is not init");
    return;
  }
  qz::kits::AttributionEvent event(evtToken);
  for (auto& [k, v] : pairs) event.AddCallbackParameter(k, v);
  AttributionKit::Get().TrackEvent(event);
}

void AdjustAdapter::TrackRevenueEvent(const std::string& adEventToken, float revenue, const std::string& unit,
                                      const std::optional<std::string>& orderID) {
  if (is_use_firebase_) {
    if (!is_support_firebase_) {
      Log::Warning("firebase is not init");
      return;
    }
    AnalyticsKit::Get().LogEvent(adEventToken, {{AnalyticsKit::kParameterCurrency, unit},
                                                {AnalyticsKit::kParameterValue, static_cast<double>(revenue)}});
    return;
  }
  if (!is_init_adjust_) {
    Log::Warning("Ad is not init");
    return;
  }
  qz::kits::AttributionEvent event(adEventToken);
  event.SetRevenue(static_cast<double>(revenue), unit);
  if (orderID && !orderID->empty()) event.SetTransactionId(*orderID);
  AttributionKit::Get().TrackEvent(event);
}

std::optional<qz::kits::AttributionRecord> AdjustAdapter::GetAdjustAttribution() {
  if (!is_init_adjust_) {
    Log::Warning("Ad is not init");
    return std::nullopt;
  }
  return AttributionKit::Get().GetAttribution();
}

std::optional<std::string> AdjustAdapter::GetAdID() {
  if (!is_init_adjust_) {
    Log::Warning("Ad is not init");
    return std::nullopt;
  }
  return AttributionKit::Get().GetAdid();
}

std::optional<std::string> AdjustAdapter::GetIDFA() {
  if (!is_init_adjust_) {
    Log::Warning("Ad is not init");
    return std::nullopt;
  }
  return AttributionKit::Get().GetIdfa();
}

}  // namespace LuaUsage
