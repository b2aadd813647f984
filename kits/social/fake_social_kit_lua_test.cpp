/*
 * Arms the fake social kit from script text and checks the result from C++, and reads C++ calls
 * back through scripts. Each test gets its own Vm, but the kit is one per process, so its state is
 * reset on both sides of a test. Values travel from script to test as strings through the global
 * `result`.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/vm.h"
#include "kits/kit_fakes_lua.h"
#include "kits/social/fake_social_kit.h"

namespace qz::kits {
namespace {

class FakeSocialLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Added before the Vm is created, because the scripts below expect QZFake to be there from the
    // start.
    qz::lua::Bindings::Add(&RegisterKitFakesLua);
    ResetKitFakes();
    vm_ = qz::lua::Vm::Create();
  }
  void TearDown() override {
    vm_->Close();
    ResetKitFakes();
  }
  // `code` must be a single expression, as it is pasted after "result = "; longer code has to be
  // wrapped in a function that is called at once.
  std::string Str(const char* code) {
    vm_->DoString(std::string("result = ") + code);
    return vm_->Global("result")->As<std::string>();
  }
  std::shared_ptr<qz::lua::Vm> vm_;
};

TEST_F(FakeSocialLuaTest, ScriptsArmTheKitAndReadItsJournal) {
  vm_->DoString(R"(
    QZFake.Social.SetInitialized(true)
    QZFake.Social.LoginSucceeds("42", "tok42")
    QZFake.Social.SetGraphAnswer("me", '{"id":"42"}')
  )");
  auto& kit = FakeSocialKit::Instance();
  EXPECT_TRUE(kit.IsInitialized());
  kit.LogInWithReadPermissions({"email"}, nullptr);
  kit.GraphRequest("me", "GET", nullptr);
  EXPECT_EQ(Str("tostring(QZFake.Social.IsLoggedIn()) .. ' ' .. QZFake.Social.Token()"), "true tok42");
  // Arming the kit leaves no journal entry, so the login is numbered 1 and the graph call 2.
  EXPECT_EQ(Str(R"((function()
      local out = {}
      for _, c in ipairs(QZFake.Social.Calls()) do out[#out + 1] = c.seq .. c.op .. '(' .. table.concat(c.args, ',') .. ')' end
      return table.concat(out, ' ')
    end)())"),
            "1LogIn(email) 2Graph(GET,me)");
  EXPECT_EQ(Str("tostring(CS.QZFake.Social == QZFake.Social)"), "true");
}

TEST_F(FakeSocialLuaTest, ScriptsHoldCompletionsAndReleaseThem) {
  vm_->DoString("QZFake.Social.SetMode('deferred')");
  int completed = 0;
  FakeSocialKit::Instance().GetAppLink([&](const SocialAppLinkResult&) { ++completed; });
  EXPECT_EQ(Str("tostring(QZFake.Social.Pending())"), "1");
  EXPECT_EQ(Str("tostring(QZFake.Social.CompleteOnThread())"), "1");
  // `completed` is a plain int, so this read relies on CompleteOnThread returning only after the
  // callback has run.
  EXPECT_EQ(completed, 1);
}

TEST_F(FakeSocialLuaTest, AnUnknownModeIsAScriptError) {
  try {
    vm_->DoString("QZFake.Social.SetMode('soon')");
    FAIL();
  } catch (const qz::lua::LuaError& e) {
    EXPECT_NE(e.message().find("unknown completion mode \"soon\""), std::string::npos) << e.message();
  }
}

}  // namespace
}  // namespace qz::kits
