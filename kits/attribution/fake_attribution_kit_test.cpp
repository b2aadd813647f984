/*
 * Exercises the attribution fake from both sides: as the program, which starts it and tracks
 * events, and as the test, which fires results and reads the journal. The fixture resets the
 * shared instance around each case, so every case begins enabled, not started and with an empty
 * journal.
 */
#include "kits/attribution/fake_attribution_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace qz::kits {
namespace {

class FakeAttributionKitTest : public ::testing::Test {
 protected:
  void SetUp() override { kit_.Reset(); }
  void TearDown() override { kit_.Reset(); }
  FakeAttributionKit& kit_ = FakeAttributionKit::Instance();
};

TEST_F(FakeAttributionKitTest, StartJournalsTheConfigurationAndTheRegistrationOrderAndStartsOnce) {
  std::vector<std::string> logs;
  AttributionConfig config("tok123", 1);
  config.SetLogLevel(3);
  config.SetLogDelegate([&](const std::string& t) { logs.push_back(t); });
  config.SetSessionSuccessDelegate([](const AttributionSessionSuccess&) {}, "Adjust");
  config.SetEventSuccessDelegate([](const AttributionEventSuccess&) {}, "Adjust");
  kit_.Start(config);
  // A different token makes it visible if the second configuration were to replace the first.
  kit_.Start(AttributionConfig("other", 0));
  auto starts = kit_.journal().Calls("Start");
  ASSERT_EQ(starts.size(), 2u);
  // Token, environment, log level and the "log" mark come first, then the registrations in call
  // order: session before event, as set above.
  EXPECT_EQ(starts[0].args, (std::vector<std::string>{"tok123", "1", "3", "log", "SessionSuccess@Adjust",
                                                      "EventSuccess@Adjust"}));
  // Two starts but one text, because the ignored start emits nothing.
  EXPECT_EQ(logs, (std::vector<std::string>{"[AttributionKit]i: started with app token tok123"}));
  EXPECT_TRUE(kit_.IsStarted());
}

TEST_F(FakeAttributionKitTest, FiresReachTheStartedDelegatesOnTheAskedThread) {
  EXPECT_FALSE(kit_.FireSessionSuccess({}, false)) << "nothing started";
  AttributionConfig config("t", 0);
  std::thread::id ranOn;
  AttributionEventFailure got;
  config.SetEventFailureDelegate(
      [&](const AttributionEventFailure& f) {
        got = f;
        ranOn = std::this_thread::get_id();
      },
      "Adjust");
  kit_.Start(config);
  AttributionEventFailure f;
  f.EventToken = "ev1";
  f.WillRetry = true;
  EXPECT_TRUE(kit_.FireEventFailure(f, true));
  // Safe to read without a lock, since the kit thread has been joined by the time the call
  // returns.
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(got.EventToken, "ev1");
  EXPECT_TRUE(got.WillRetry);
  EXPECT_TRUE(kit_.FireEventFailure(f, false));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  // The kit is started here, so false comes from the empty deeplink slot, unlike the first check
  // of this case.
  EXPECT_FALSE(kit_.FireDeferredDeeplink("x://y", false)) << "no such delegate";
}

TEST_F(FakeAttributionKitTest, EventsAndPluginsAreJournalled) {
  AttributionEvent e("rev1");
  e.SetRevenue(1.5, "USD");
  e.SetTransactionId("order-9");
  e.AddCallbackParameter("k", "v");
  kit_.TrackEvent(e);
  kit_.TrackEvent(AttributionEvent("plain"));
  kit_.DoNotReadOaid();
  kit_.ReadImei();
  kit_.SetEnabled(false);
  auto calls = kit_.journal().Calls();
  // Two events, two plug-in calls and SetEnabled make five, in call order; the size is asserted
  // first because the lines below index into the list.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"rev1", "1.5", "USD", "order-9", "k=v"}));
  // Unset revenue, currency and transaction id keep their places as empty texts.
  EXPECT_EQ(calls[1].args, (std::vector<std::string>{"plain", "", "", ""}));
  EXPECT_EQ(calls[2].op, "DoNotReadOaid");
  EXPECT_EQ(calls[3].op, "ReadImei");
  EXPECT_EQ(calls[4].args, (std::vector<std::string>{"false"}));
  EXPECT_FALSE(kit_.IsEnabled());
}

TEST_F(FakeAttributionKitTest, AnAttributionChangeAlsoBecomesTheCurrentRecord) {
  EXPECT_FALSE(kit_.GetAttribution());
  AttributionRecord a;
  a.network = "Organic";
  // Nothing was started, so no delegate runs, yet the record must still be stored.
  kit_.FireAttributionChanged(a, false);
  ASSERT_TRUE(kit_.GetAttribution());
  EXPECT_EQ(kit_.GetAttribution()->network, "Organic");
}

}  // namespace
}  // namespace qz::kits
