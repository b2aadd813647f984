/*
 * Exercises the fake social kit directly from C++: a knob is armed, a kit call is made, and the
 * completion's result is compared with the session and the journal. Completions are immediate
 * after Reset, so most tests can read a captured result on the very next line; the deferred test
 * switches the mode first. All tests share the one process-wide kit, so the fixture resets it
 * before and after each, and table-driven tests reset it again for each case.
 */
#include "kits/social/fake_social_kit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qz::kits {
namespace {

class FakeSocialKitTest : public ::testing::Test {
 protected:
  void SetUp() override { kit_.Reset(); }
  void TearDown() override { kit_.Reset(); }
  // A reference to the singleton, not a kit of its own: whatever a test arms stays until the next
  // Reset.
  FakeSocialKit& kit_ = FakeSocialKit::Instance();
};

TEST_F(FakeSocialKitTest, GetIsTheFake) { EXPECT_EQ(&SocialKit::Get(), &kit_); }

TEST_F(FakeSocialKitTest, InitCompletesWhateverItsOutcomeAndSendsTheHideGameNoticeFirst) {
  struct Case {
    bool fails;
    std::optional<bool> hide;
    bool initialized;
    std::vector<std::string> events;
  };
  // A failed init still completes, so "init" is expected in all four cases. When a notice is armed
  // it comes first, with its value: {true, true} gives "hide:true", "init" and leaves the kit
  // uninitialised.
  for (const auto& c : {Case{false, std::nullopt, true, {"init"}}, Case{true, std::nullopt, false, {"init"}},
                        Case{false, false, true, {"hide:false", "init"}}, Case{true, true, false, {"hide:true", "init"}}}) {
    kit_.Reset();
    kit_.SetInitFails(c.fails);
    kit_.SetHideGame(c.hide);
    std::vector<std::string> events;
    bool initializedAtCompletion = false;
    kit_.Init(
        [&] {
          events.push_back("init");
          // Read inside the callback to show that the outcome is already stored when the
          // completion runs. It also needs the kit to have released its non-recursive mutex by
          // then, or this call would deadlock.
          initializedAtCompletion = kit_.IsInitialized();
        },
        [&](bool shown) { events.push_back(std::string("hide:") + (shown ? "true" : "false")); });
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(initializedAtCompletion, c.initialized);
  }
}

TEST_F(FakeSocialKitTest, LoginOutcomesSetOrKeepTheSession) {
  // Unscoped, so that SCOPED_TRACE below can stream the kind as a number.
  enum Kind { Ok, Cancel, Fail };
  struct Case {
    Kind kind;
    bool keep;
    bool loggedIn;
    std::string token;
  };
  // Each case starts with the session "tok-old". Success replaces it with "tok-new"; cancel and
  // fail drop it or keep it according to `keep`, which the Ok case never passes on.
  for (const auto& c : {Case{Ok, false, true, "tok-new"}, Case{Cancel, false, false, ""}, Case{Cancel, true, true, "tok-old"},
                        Case{Fail, false, false, ""}, Case{Fail, true, true, "tok-old"}}) {
    SCOPED_TRACE(testing::Message() << c.kind << " keep=" << c.keep);
    kit_.Reset();
    kit_.SetSession("1", "tok-old");
    if (c.kind == Ok) kit_.LoginSucceeds("2", "tok-new");
    if (c.kind == Cancel) kit_.LoginCancels(c.keep);
    if (c.kind == Fail) kit_.LoginFails("no network", c.keep);
    std::optional<SocialLoginResult> got;
    kit_.LogInWithReadPermissions({"public_profile", "email"}, [&](const SocialLoginResult& r) { got = r; });
    // Stops the test before an empty optional is dereferenced, which also skips the remaining
    // cases.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->cancelled, c.kind == Cancel);
    EXPECT_EQ(got->error, c.kind == Fail ? "no network" : "");
    EXPECT_EQ(kit_.IsLoggedIn(), c.loggedIn);
    EXPECT_EQ(kit_.CurrentAccessToken() ? kit_.CurrentAccessToken()->tokenString : "", c.token);
  }
  // Five logins were made, but each Reset empties the journal, so only the last case's call is
  // left.
  auto calls = kit_.journal().Calls("LogIn");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"public_profile", "email"}));
}

TEST_F(FakeSocialKitTest, GraphAnswersByQueryAndAnUnarmedQueryAnswersAnError) {
  kit_.SetGraphAnswer("me?fields=id,name,picture", R"({"id":"7","name":"Ann"})");
  std::vector<SocialGraphResult> got;
  kit_.GraphRequest("me?fields=id,name,picture", "GET", [&](const SocialGraphResult& r) { got.push_back(r); });
  // Nothing is armed for this query, so the kit builds the error from the query text and wraps the
  // same message in the raw JSON.
  kit_.GraphRequest("me/friends", "GET", [&](const SocialGraphResult& r) { got.push_back(r); });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].rawResult, R"({"id":"7","name":"Ann"})");
  EXPECT_EQ(got[0].error, "");
  EXPECT_EQ(got[1].error, "no answer for me/friends");
  EXPECT_EQ(got[1].rawResult, R"({"error":{"message":"no answer for me/friends"}})");
  EXPECT_EQ(kit_.journal().Calls("Graph")[1].args, (std::vector<std::string>{"GET", "me/friends"}));
}

TEST_F(FakeSocialKitTest, ShareOutcomesAndTheSharedValuesInTheJournal) {
  struct Case {
    int kind;
    bool cancelled;
    std::string error;
  };
  for (const auto& c : {Case{0, false, ""}, Case{1, true, ""}, Case{2, false, "denied"}}) {
    kit_.Reset();
    if (c.kind == 0) kit_.ShareSucceeds("post-1");
    if (c.kind == 1) kit_.ShareCancels();
    if (c.kind == 2) kit_.ShareFails("denied");
    std::optional<SocialShareResult> got;
    kit_.ShareLink(Uri("https://game.example/s"), "Title", "Desc", Uri("/sdcard/a.png"),
                   [&](const SocialShareResult& r) { got = r; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->cancelled, c.cancelled);
    EXPECT_EQ(got->error, c.error);
    EXPECT_EQ(kit_.journal().Calls("Share")[0].args,
              (std::vector<std::string>{"https://game.example/s", "Title", "Desc", "file:///sdcard/a.png"}));
  }
  // No Reset since the last case, so its entry is still in the journal and back() picks the new
  // one. A missing photo is recorded as "" and keeps its place as the last argument.
  kit_.ShareLink(Uri("https://game.example/s"), "", "", std::nullopt, nullptr);
  EXPECT_EQ(kit_.journal().Calls("Share").back().args.back(), "");
}

TEST_F(FakeSocialKitTest, DeferredCompletionsWaitAndThreadedOnesRunOffTheCaller) {
  kit_.completer().SetMode(Completion::Deferred);
  kit_.SetAppLink("https://app.link/x");
  std::optional<SocialAppLinkResult> link;
  std::thread::id ranOn;
  kit_.GetAppLink([&](const SocialAppLinkResult& r) {
    link = r;
    ranOn = std::this_thread::get_id();
  });
  EXPECT_FALSE(link);
  EXPECT_EQ(kit_.completer().pending(), 1u);
  EXPECT_EQ(kit_.completer().Complete(true), 1u);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->url, "https://app.link/x");
  // Means something only because `link` was asserted above: a thread id never written by the
  // callback would differ from the caller's too.
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST_F(FakeSocialKitTest, LogOutEndsTheSessionAndIsJournalledInOrder) {
  kit_.SetSession("1", "t");
  kit_.ActivateApp();
  kit_.LogOut();
  EXPECT_FALSE(kit_.IsLoggedIn());
  auto calls = kit_.journal().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, "ActivateApp");
  EXPECT_EQ(calls[1].op, "LogOut");
  // SetSession is not journalled, so ActivateApp has number 1 and LogOut number 2.
  EXPECT_EQ(calls[1].seq, 2u);
}

}  // namespace
}  // namespace qz::kits
