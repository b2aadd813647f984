// LuaUsage.AdjustAdapter (with LuaUsage.AdjustAdapter.AdjustMsg) and the attribution kit's record
// com.adjust.sdk.AdjustAttribution, for scripts.
#include "platform/adjust_adapter.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/registry.h"
#include "platform/platform_services_lua.h"

namespace {

using LuaUsage::AdjustAdapter;
using qz::kits::AttributionRecord;

template <class F>
std::function<F> OrNone(std::optional<std::function<F>> f) {
  return f ? std::move(*f) : std::function<F>();
}

}  // namespace

void RegisterAdjustAdapterLua(qz::lua::Registry& r) {
  using Msg = AdjustAdapter::AdjustMsg;
  using A = AdjustAdapter;
  r.Namespace("com.adjust.sdk")
      .Class<AttributionRecord>("AdjustAttribution")
      .Field("adid", &AttributionRecord::adid)
      .Field("network", &AttributionRecord::network)
      .Field("adgroup", &AttributionRecord::adgroup)
      .Field("campaign", &AttributionRecord::campaign)
      .Field("creative", &AttributionRecord::creative)
      .Field("clickLabel", &AttributionRecord::clickLabel)
      .Field("trackerName", &AttributionRecord::trackerName)
      .Field("trackerToken", &AttributionRecord::trackerToken)
      .Field("costType", &AttributionRecord::costType)
      .Field("costAmount", &AttributionRecord::costAmount)
      .Field("costCurrency", &AttributionRecord::costCurrency);

  r.Namespace("LuaUsage")
      .Class<A>("AdjustAdapter")
      .StaticProperty("Adapter", [] { return &A::Adapter(); })
      .StaticMethod("ReadOaid", &A::ReadOaid)
      .StaticMethod("DoNotReadOaid", &A::DoNotReadOaid)
      .StaticMethod("ReadImei", &A::ReadImei)
      .StaticMethod("DoNotReadImei", &A::DoNotReadImei)
      .Method("InitAd", &A::InitAd)
      .Method("InitAdjust", &A::InitAdjust)
      .Method("InitFirebase", &A::InitFirebase)
      .Method("SetADEnable", &A::SetADEnable)
      .Method("TrackSimpleEvent", &A::TrackSimpleEvent)
      .Method("TrackRevenueEvent", &A::TrackRevenueEvent)
      // A copy that Lua owns (the record of the kit may change later).
      .Method("GetAdjustAttribution",
              [](A& a) -> std::shared_ptr<AttributionRecord> {
                auto rec = a.GetAdjustAttribution();
                if (!rec) return nullptr;
                return std::make_shared<AttributionRecord>(std::move(*rec));
              })
      .Method("GetAdID", &A::GetAdID)
      .Method("GetIDFA", &A::GetIDFA)
      .Method("SetEventSuccessHandler",
              [](A& a, std::optional<A::MsgHandler> h) { a.SetEventSuccessHandler(OrNone(std::move(h))); })
      .Method("SetEventFailureHandler",
              [](A& a, std::optional<A::MsgHandler> h) { a.SetEventFailureHandler(OrNone(std::move(h))); })
      .Method("SetSessionSuccessHandler",
              [](A& a, std::optional<A::MsgHandler> h) { a.SetSessionSuccessHandler(OrNone(std::move(h))); })
      .Method("SetSessionFailureHandler",
              [](A& a, std::optional<A::MsgHandler> h) { a.SetSessionFailureHandler(OrNone(std::move(h))); })
      .Method("SetAttributionChangeHandler",
              [](A& a, std::optional<A::AttributionHandler> h) { a.SetAttributionChangeHandler(OrNone(std::move(h))); })
      .Method("SetDeferredDeeplinkHandler",
              [](A& a, std::optional<A::TextHandler> h) { a.SetDeferredDeeplinkHandler(OrNone(std::move(h))); })
      .Method("SetDynamicLinkReceiveHandler",
              [](A& a, std::optional<A::TextHandler> h) { a.SetDynamicLinkReceiveHandler(OrNone(std::move(h))); })
      .Method("SetTrackingAuthorizationHandler",
              [](A& a, std::optional<A::IntHandler> h) { a.SetTrackingAuthorizationHandler(OrNone(std::move(h))); })
      .Property("IsInitAdjust", &A::IsInitAdjust)
      .Property("IsSupportFirebase", &A::IsSupportFirebase)
      .Property("isUseFirebase", &A::isUseFirebase)
      .Property("ReceivedDynamicLink", [](const A& a) { return a.ReceivedDynamicLink(); });

  r.Namespace("LuaUsage.AdjustAdapter")
      .Class<Msg>("AdjustMsg")
      .Constructor<>()
      .Field("Adid", &Msg::Adid)
      .Field("Message", &Msg::Message)
      .Field("Timestamp", &Msg::Timestamp)
      .Field("EventToken", &Msg::EventToken)
      .Field("CallbackId", &Msg::CallbackId);
}
