/*
 * Runs Lua snippets against the adapter and checks the outcome in the journals of the two fake
 * kits, in the captured log and in values read back from Lua. Scripts keep the adapter in a global
 * named ad, so later snippets of a test go on with the same object. Results raised off the main
 * thread have to be waited for with StepUntil before their effect can be checked. The last test
 * calls the text helpers directly, without a VM.
 */
#include "platform/adjust_adapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/analytics/fake_analytics_kit.h"
#include "kits/attribution/fake_attribution_kit.h"
#include "platform/platform_services_test_support.h"

namespace {

using qz::engine::LogType;
using qz::kits::FakeAnalyticsKit;
using qz::kits::FakeAttributionKit;

// Both kits are shared instances held by reference, so a test that starts over within its own body
// has to reset what it uses by hand, as the InitAdjust cases do.
class AdjustAdapterTest : public qz::platform_testing::PlatformServicesFixture {
 protected:
  FakeAttributionKit& adjust_ = FakeAttributionKit::Instance();
  FakeAnalyticsKit& firebase_ = FakeAnalyticsKit::Instance();
  // Flattens the attribution kit's journal to operation names in call order, so one comparison
  // checks which calls were made, their sequence and that there was none too many.
  std::vector<std::string> Ops() {
    std::vector<std::string> out;
    for (const auto& c : adjust_.journal().Calls()) out.push_back(c.op);
    return out;
  }
};

TEST_F(AdjustAdapterTest, InitAdInAttributionModeStartsTheKitWithTheSixDelegatesInOrderAndRedactsTheToken) {
  // The last argument of InitAd picks the kit: false leads to the attribution kit, true to the
  // analytics kit.
  vm_->DoString("ad = LuaUsage.AdjustAdapter.Adapter; ad:InitAd('secret-app-token', 1, 3, false)");
  EXPECT_TRUE(log_.Contains(LogType::Log, "Try init adjust"));
  // InitAd takes no read switches and ends up with both DoNotRead calls. They have to come before
  // Start, and the list comparison checks that order.
  EXPECT_EQ(Ops(), (std::vector<std::string>{"DoNotReadOaid", "DoNotReadImei", "Start"}));
  // The callbacks are recorded by name, so two swapped delegates would show up as swapped strings.
  EXPECT_EQ(adjust_.journal().Calls("Start")[0].args,
            (std::vector<std::string>{"secret-app-token", "1", "3", "log", "EventSuccess@Adjust", "EventFailure@Adjust",
                                      "SessionSuccess@Adjust", "SessionFailure@Adjust", "DeferredDeeplink@Adjust",
                                      "AttributionChanged@Adjust"}));
  EXPECT_TRUE(log_.Contains(LogType::Log, "[AttributionKit]i: started with app token ***"));
  // The kit's own lines go through the redaction too, and each occurrence is replaced. No frame is
  // run before the check, so the line must reach the log at once.
  adjust_.EmitLog("sending secret-app-token twice: secret-app-token", true);
  EXPECT_TRUE(log_.Contains(LogType::Log, "sending *** twice: ***"));
  EXPECT_FALSE(log_.Contains("secret-app-token"));
  EXPECT_TRUE(LuaTrue("ad.IsInitAdjust and not ad.isUseFirebase and not ad.IsSupportFirebase"));
  EXPECT_TRUE(LuaTrue("CS.LuaUsage.AdjustAdapter.Adapter == ad"));
}

TEST_F(AdjustAdapterTest, InitAdjustReadsThePluginsAsAskedAndRefusesAnEmptyToken) {
  // A null warning means that none is checked. ops is the whole expected journal, so an empty list
  // demands that a refused token leaves the kit without a single call.
  struct Case {
    const char* call;
    const char* warning;
    std::vector<std::string> ops;
    bool init;
  };
  // The last two arguments are the OAID and the IMEI switch: true, false gives ReadOaid and
  // DoNotReadImei, and false, true gives the reverse.
  for (const auto& c : {Case{"ad:InitAdjust(nil, 0, 2, true, true)", "Adjust init failed, gameToken is null", {}, false},
                        Case{"ad:InitAdjust('', 0, 2, true, false)", "Adjust init failed, gameToken is null", {}, false},
                        Case{"ad:InitAdjust('t', 0, 2, true, false)", nullptr, {"ReadOaid", "DoNotReadImei", "Start"}, true},
                        Case{"ad:InitAdjust('t', 0, 2, false, true)", nullptr, {"DoNotReadOaid", "ReadImei", "Start"}, true}}) {
    SCOPED_TRACE(c.call);
    // Adapter, kit and log outlive a loop pass. Without the resets the fourth case would meet an
    // adapter already started by the third, and the second case would pass on the warning left by
    // the first.
    LuaUsage::AdjustAdapter::ResetForTests();
    adjust_.Reset();
    log_.Clear();
    vm_->DoString(std::string("ad = LuaUsage.AdjustAdapter.Adapter; ") + c.call);
    if (c.warning) EXPECT_TRUE(log_.Contains(LogType::Warning, c.warning));
    EXPECT_EQ(Ops(), c.ops);
    EXPECT_EQ(LuaTrue("ad.IsInitAdjust"), c.init);
  }
}

TEST_F(AdjustAdapterTest, ASecondInitAdjustChangesNothingButReEnablesADisabledKit) {
  vm_->DoString("ad = LuaUsage.AdjustAdapter.Adapter; ad:InitAdjust('t', 0, 2, false, false); ad:SetADEnable(false)");
  EXPECT_FALSE(adjust_.IsEnabled());
  // Drops the calls made by the first init and by SetADEnable, so the comparison below sees the
  // second InitAdjust alone.
  adjust_.journal().Clear();
  vm_->DoString("ad:InitAdjust('other', 1, 5, true, true)");
  EXPECT_TRUE(log_.Contains(LogType::Warning, "Adjust is disabled,now set enabled true"));
  EXPECT_TRUE(log_.Contains(LogType::Log, "Adjust adatper is already init"));
  EXPECT_TRUE(adjust_.IsEnabled());
  // The second call brings another token and turns both read switches on, yet there may be no new
  // Start and no read call.
  EXPECT_EQ(Ops(), (std::vector<std::string>{"SetEnabled"}));
}

TEST_F(AdjustAdapterTest, SimpleEventsPairTheirArgumentsAndNeedTheKitOfTheirMode) {
  vm_->DoString("ad = LuaUsage.AdjustAdapter.Adapter; ad:TrackSimpleEvent('early', {'a', 'b'})");
  EXPECT_TRUE(log_.Contains(LogType::Warning, "Ad is not init"));
  vm_->DoString("ad:InitAdjust('t', 0, 2, false, false)");
  adjust_.journal().Clear();
  // Arguments are taken two at a time and a last one without a partner is dropped: {'k1', 'v1',
  // 'odd'} yields k1=v1, while {'only'} yields no pair, just like {} and nil.
  vm_->DoString(R"(
    ad:TrackSimpleEvent('e3', {'k1', 'v1', 'odd'})
    ad:TrackSimpleEvent('e0', {})
    ad:TrackSimpleEvent('enil', nil)
    ad:TrackSimpleEvent('e1', {'only'})
    ad:TrackSimpleEvent('e4', {'a', '1', 'b', '2'})
  )");
  std::vector<std::vector<std::string>> got;
  for (const auto& c : adjust_.journal().Calls("TrackEvent")) got.push_back(c.args);
  // The three empty strings after the event name stand where a revenue event has its amount,
  // currency and order id; a simple event leaves them unset. Pairs follow from the fifth entry on.
  EXPECT_EQ(got, (std::vector<std::vector<std::string>>{{"e3", "", "", "", "k1=v1"},
                                                         {"e0", "", "", ""},
                                                         {"enil", "", "", ""},
                                                         {"e1", "", "", ""},
                                                         {"e4", "", "", "", "a=1", "b=2"}}));
  EXPECT_TRUE(firebase_.journal().Calls("LogEvent").empty());
}

TEST_F(AdjustAdapterTest, RevenueEventsInAttributionMode) {
  vm_->DoString(R"(
    ad = LuaUsage.AdjustAdapter.Adapter
    ad:InitAdjust('t', 0, 2, false, false)
    ad:TrackRevenueEvent('rev', 0.5, 'USD', 'order-1')
    ad:TrackRevenueEvent('rev', 2, 'EUR', '')
    ad:TrackRevenueEvent('rev', 2, 'EUR', nil)
  )");
  auto calls = adjust_.journal().Calls("TrackEvent");
  // An ASSERT, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"rev", "0.5", "USD", "order-1"}));
  EXPECT_EQ(calls[1].args, (std::vector<std::string>{"rev", "2", "EUR", ""}));
  // A nil order id must look the same to the kit as an empty one, hence the comparison with the
  // second call.
  EXPECT_EQ(calls[2].args, calls[1].args);
}

TEST_F(AdjustAdapterTest, AnalyticsModeStartsAfterTheCheckOnTheMainThreadWithLogLevelPlusOne) {
  // Init and event run in one snippet with no frame between them, so the event finds the kit not
  // ready and ends in the warning checked below.
  vm_->DoString("ad = LuaUsage.AdjustAdapter.Adapter; ad:InitAd('unused', 0, 2, true); ad:TrackSimpleEvent('x', {})");
  EXPECT_TRUE(log_.Contains(LogType::Log, "Try init firebase"));
  EXPECT_TRUE(log_.Contains(LogType::Warning, "firebase is not init")) << "the check continues on a later frame";
  // An empty level shows that the kit has not been configured before the check is through.
  EXPECT_FALSE(firebase_.logLevel());
  ASSERT_TRUE(StepUntil([&] { return LuaTrue("ad.IsSupportFirebase"); }));
  // InitAd was given 2, and the kit receives 2 + 1 = 3.
  EXPECT_EQ(firebase_.logLevel(), 3);
  EXPECT_TRUE(log_.Contains(LogType::Log, "Init Firebase"));
  EXPECT_TRUE(LuaTrue("ad.isUseFirebase and not ad.IsInitAdjust"));
  EXPECT_TRUE(adjust_.journal().Calls().empty());
  vm_->DoString(R"(
    ad:TrackSimpleEvent('level_up', {'level', '7', 'extra'})
    ad:TrackSimpleEvent('open', nil)
    ad:TrackRevenueEvent('purchase', 1.25, 'USD', 'ignored')
  )");
  std::vector<std::vector<std::string>> got;
  for (const auto& c : firebase_.journal().Calls("LogEvent")) got.push_back(c.args);
  // The prefix tells the parameter type: level stays the text 7 (s:), the revenue goes in as a
  // number (d:). The unpaired 'extra' and the order id 'ignored' do not appear.
  EXPECT_EQ(got, (std::vector<std::vector<std::string>>{
                     {"level_up", "level=s:7"}, {"open"}, {"purchase", "currency=s:USD", "value=d:1.25"}}));
  EXPECT_EQ(firebase_.journal().Calls("DefaultInstance").size(), 1u);
}

TEST_F(AdjustAdapterTest, AFailedCheckNamesItsStatusAndALaterInitChecksAgain) {
  firebase_.SetDependencyStatus(qz::kits::DependencyStatus::UnavilableMissing);
  vm_->DoString("ad = LuaUsage.AdjustAdapter.Adapter; ad:InitFirebase(1)");
  ASSERT_TRUE(StepUntil([&] { return log_.Contains(LogType::Error, "Could not resolve all Firebase dependencies: UnavilableMissing"); }));
  EXPECT_FALSE(LuaTrue("ad.IsSupportFirebase"));
  firebase_.SetDependencyStatus(qz::kits::DependencyStatus::Available);
  // A failed check must not be remembered: with the status now Available, the same call checks
  // again and succeeds.
  vm_->DoString("ad:InitFirebase(1)");
  ASSERT_TRUE(StepUntil([&] { return LuaTrue("ad.IsSupportFirebase"); }));
  vm_->DoString("ad:InitFirebase(1)");
  // IsSupportFirebase is already true here, so waiting for it would prove nothing. The second
  // DefaultInstance call marks the end of the third check, since the failed one made none.
  ASSERT_TRUE(StepUntil([&] { return firebase_.journal().Calls("DefaultInstance").size() == 2; }));
  EXPECT_EQ(firebase_.dynamicLinkSubscribers(), 1u) << "one subscription however often the check succeeds";
}

TEST_F(AdjustAdapterTest, ADynamicLinkFromAnyThreadIsStoredAndLoggedWithoutItsQueryOnTheMainThread) {
  vm_->DoString("ad = LuaUsage.AdjustAdapter.Adapter; ad:InitFirebase(1)");
  ASSERT_TRUE(StepUntil([&] { return LuaTrue("ad.IsSupportFirebase"); }));
  const std::string link = "https://game.page.link/invite?code=S3CR3T&uid=9";
  // With true the link is raised from another thread; with false, as further down, on the calling
  // one, which is the main thread here.
  firebase_.RaiseDynamicLink(link, true);
  EXPECT_TRUE(LuaTrue("ad.ReceivedDynamicLink == nil")) << "not before the main thread takes it";
  ASSERT_TRUE(StepUntil([&] { return LuaTrue("ad.ReceivedDynamicLink ~= nil"); }));
  // Scripts get the whole link with its query; the cut applies to the log line.
  EXPECT_EQ(Eval("result = ad.ReceivedDynamicLink"), link);
  EXPECT_TRUE(log_.Contains(LogType::Log, "dynamicLinkArgs = https://game.page.link/invite"));
  EXPECT_FALSE(log_.Contains("S3CR3T"));

  vm_->DoString("got = {}; ad:SetDynamicLinkReceiveHandler(function(url) got[#got + 1] = url end)");
  firebase_.RaiseDynamicLink("https://game.page.link/b?x=1", false);
  // got[1] being the second link also shows that the link stored earlier is not replayed to a
  // handler set later.
  EXPECT_EQ(Eval("result = got[1]"), "https://game.page.link/b?x=1") << "at once on the main thread";
}

TEST_F(AdjustAdapterTest, ResultsFromTheKitThreadReachTheHandlersOnALaterFrame) {
  // The four message handlers each append one line with the same five fields, and tostring turns
  // an absent field into the text nil, so missing fields can be checked too. The closing true of
  // each Fire call raises the result off the main thread.
  vm_->DoString(R"(
    ad = LuaUsage.AdjustAdapter.Adapter
    ad:InitAdjust('t', 0, 2, false, false)
    seen = {}
    local function put(kind) return function(m)
      seen[#seen + 1] = table.concat({kind, tostring(m.Adid), tostring(m.Message), tostring(m.Timestamp),
                                      tostring(m.EventToken), tostring(m.CallbackId)}, ',')
    end end
    ad:SetEventSuccessHandler(put('es'))
    ad:SetEventFailureHandler(put('ef'))
    ad:SetSessionSuccessHandler(put('ss'))
    ad:SetSessionFailureHandler(put('sf'))
    ad:SetDeferredDeeplinkHandler(function(l) seen[#seen + 1] = 'dl,' .. l end)
    ad:SetAttributionChangeHandler(function(a) seen[#seen + 1] = 'at,' .. a.network .. ',' .. tostring(a.costAmount) end)
    QZFake.Attribution.FireSessionSuccess({Adid = 'ad1', Message = 'ok', Timestamp = 'ts'}, true)
    QZFake.Attribution.FireEventSuccess({Adid = 'ad1', EventToken = 'ev', CallbackId = 'cb'}, true)
    QZFake.Attribution.FireEventFailure({Message = 'bad', WillRetry = true}, true)
    QZFake.Attribution.FireSessionFailure({Message = 'worse'}, true)
    QZFake.Attribution.FireDeferredDeeplink('game://open', true)
    QZFake.Attribution.FireAttributionChanged({network = 'Organic', costAmount = 0.25}, true)
    before = #seen
  )");
  // before was taken right after the six results were raised, so 0 means that no handler ran
  // inside a raising call.
  EXPECT_EQ(Eval("result = tostring(before)"), "0");
  ASSERT_TRUE(StepUntil([&] { return LuaTrue("#seen == 6"); }));
  // Results arrive in the order they were raised, not in the order the handlers were set: session
  // success comes first although its handler was set third.
  EXPECT_EQ(Eval("result = table.concat(seen, ' | ')"),
            "ss,ad1,ok,ts,nil,nil | es,ad1,nil,nil,ev,cb | ef,nil,bad,nil,nil,nil | sf,nil,worse,nil,nil,nil | "
            "dl,game://open | at,Organic,0.25");
  EXPECT_TRUE(log_.Contains(LogType::Log, "EventFailureCallback:WillRetryTrue"));
  // The session failure was raised without WillRetry, and a missing value has to be logged as
  // False.
  EXPECT_TRUE(log_.Contains(LogType::Log, "SessionFailureCallback:WillRetryFalse"));
}

TEST_F(AdjustAdapterTest, FailureLinesOnlyWithAHandlerAndAClearedHandlerIsNotCalled) {
  // The handler is replaced by nil before the event is raised. With false the events come on the
  // main thread, so no frame has to run before the checks.
  vm_->DoString(R"(
    ad = LuaUsage.AdjustAdapter.Adapter
    ad:InitAdjust('t', 0, 2, false, false)
    n = 0
    ad:SetEventSuccessHandler(function() n = n + 1 end)
    ad:SetEventSuccessHandler(nil)
    QZFake.Attribution.FireEventSuccess({}, false)
    QZFake.Attribution.FireEventFailure({WillRetry = true}, false)
  )");
  EXPECT_EQ(Eval("result = tostring(n)"), "0");
  EXPECT_FALSE(log_.Contains("WillRetry"));
}

TEST_F(AdjustAdapterTest, QueriesNeedAStartedKit) {
  // The kit has its answers ready before the init, so the empty results below come from the
  // adapter's refusal and not from an empty kit.
  adjust_.SetAdid("adid-1");
  adjust_.SetIdfa("idfa-1");
  qz::kits::AttributionRecord rec;
  rec.trackerName = "Organic::x";
  adjust_.SetAttribution(rec);
  vm_->DoString("ad = LuaUsage.AdjustAdapter.Adapter; early = {ad:GetAdID(), ad:GetIDFA(), ad:GetAdjustAttribution()}");
  // Three nil results make a table of length 0, and the three warnings show that each query was
  // refused.
  EXPECT_EQ(Eval("result = tostring(#early)"), "0");
  EXPECT_EQ(log_.Count(LogType::Warning), 3u);
  EXPECT_EQ(Eval("ad:InitAdjust('t', 0, 2, false, false); local a = ad:GetAdjustAttribution()\n"
                 "result = ad:GetAdID() .. ' ' .. ad:GetIDFA() .. ' ' .. a.trackerName .. ' ' .. tostring(a.network)"),
            "adid-1 idfa-1 Organic::x nil");
}

TEST_F(AdjustAdapterTest, TheMessageRecordIsMadeAndWrittenByScripts) {
  // A new record starts without an Adid, which therefore reads as nil; the five fields are then
  // written and read back.
  EXPECT_EQ(Eval(R"(
    local m = LuaUsage.AdjustAdapter.AdjustMsg()
    local before = tostring(m.Adid)
    m.Adid, m.Message, m.Timestamp, m.EventToken, m.CallbackId = 'a', 'm', 't', 'e', 'c'
    result = before .. ' ' .. table.concat({m.Adid, m.Message, m.Timestamp, m.EventToken, m.CallbackId}, ',')
  )"),
            "nil a,m,t,e,c");
}

TEST_F(AdjustAdapterTest, TheTrackingAuthorizationHandlerIsOnlyStored) {
  // The handler raises an error when called, so setting it must not run it. The check below finds
  // it in the C++ field of the same adapter.
  vm_->DoString("LuaUsage.AdjustAdapter.Adapter:SetTrackingAuthorizationHandler(function(s) error('never') end)");
  EXPECT_TRUE(static_cast<bool>(LuaUsage::AdjustAdapter::Adapter().TrackingAuthorizationHanlder));
}

TEST(AdjustAdapterTextTest, LinksLoseTheirQueryAndSecretsTheirText) {
  // The cut is made at the question mark and takes the fragument after it along. A link without a
  // query keeps its fragment, as the next line shows.
  EXPECT_EQ(LuaUsage::DynamicLinkForLog("https://a.b/p?t=1#x"), "https://a.b/p");
  EXPECT_EQ(LuaUsage::DynamicLinkForLog("https://a.b/p#x"), "https://a.b/p#x");
  EXPECT_EQ(LuaUsage::RedactSecret("abcab", "ab"), "***c***");
  // An empty search text would match at every position, so an empty secret has to leave the text
  // as it is.
  EXPECT_EQ(LuaUsage::RedactSecret("abc", ""), "abc");
}

}  // namespace
