/*
 * Checks the analytics fake through its shared instance: cases arm or call the kit, then look at
 * what reached the callback, the journal or the link subscribers, while one case checks only the
 * status names. The fixture resets the kit before and after each case, because the cases share
 * that one instance and its state would otherwise carry over.
 */
#include "kits/analytics/fake_analytics_kit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qz::kits {
namespace {

class FakeAnalyticsKitTest : public ::testing::Test {
 protected:
  void SetUp() override { kit_.Reset(); }
  void TearDown() override { kit_.Reset(); }
  FakeAnalyticsKit& kit_ = FakeAnalyticsKit::Instance();
};

TEST_F(FakeAnalyticsKitTest, TheDependencyCheckContinuesOnTheKitThreadWithTheArmedStatus) {
  kit_.SetDependencyStatus(DependencyStatus::UnavilableMissing);
  std::optional<DependencyStatus> got;
  std::thread::id ranOn;
  kit_.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
    got = s;
    ranOn = std::this_thread::get_id();
  });
  // Read straight after the call without waiting, so the continuation must have finished before
  // the call returns. The lambda writes to locals by reference, which relies on the same thing.
  EXPECT_EQ(got, DependencyStatus::UnavilableMissing);
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST_F(FakeAnalyticsKitTest, StatusNamesKeepTheKitsSpelling) {
  const std::vector<std::string> names{"Available",         "UnavailableDisabled",   "UnavailableInvalid",
                                       "UnavilableMissing", "UnavailablePermission", "UnavailableUpdaterequired",
                                       "UnavailableUpdating", "UnavailableOther"};
  // The position in `names` is the enumerator's numeric value, so reordering the enum fails here.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(DependencyStatusName(static_cast<DependencyStatus>(i)), names[i]);
  // 42 lies outside the eight statuses and is expected to fall back to the last name.
  EXPECT_STREQ(DependencyStatusName(static_cast<DependencyStatus>(42)), "UnavailableOther");
}

TEST_F(FakeAnalyticsKitTest, EventsKeepTheirParameterTypes) {
  kit_.LogEvent("open");
  kit_.LogEvent("buy", {{"currency", std::string("USD")}, {"value", 2.5}, {"n", std::int64_t{3}}});
  auto calls = kit_.journal().Calls("LogEvent");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"open"}));
  // The prefix keeps the type visible: the 64-bit integer 3 becomes "n=i:3", the double 2.5
  // "value=d:2.5".
  EXPECT_EQ(calls[1].args, (std::vector<std::string>{"buy", "currency=s:USD", "value=d:2.5", "n=i:3"}));
}

TEST_F(FakeAnalyticsKitTest, DynamicLinksReachEverySubscriberUntilItLeaves) {
  std::vector<std::string> got;
  auto id = kit_.AddDynamicLinkReceived([&](const std::string& u) { got.push_back(u); });
  EXPECT_EQ(kit_.RaiseDynamicLink("https://l.ink/a", true), 1u);
  kit_.RemoveDynamicLinkReceived(id);
  // With no subscriber left the count drops from 1 to 0, and `got` keeps only the first link.
  EXPECT_EQ(kit_.RaiseDynamicLink("https://l.ink/b", false), 0u);
  EXPECT_EQ(got, (std::vector<std::string>{"https://l.ink/a"}));
}

}  // namespace
}  // namespace qz::kits
