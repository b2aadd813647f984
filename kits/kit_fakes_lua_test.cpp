/*
 * Drives the fakes from Lua text and checks the effect on the C++ side, and the other way round.
 * Each test gets a fresh engine, reset kits and its own VM from the fixture. Error and Eval turn a
 * script's outcome into a string that can be compared.
 */
#include "kits/kit_fakes_lua.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "kits/analytics/fake_analytics_kit.h"
#include "kits/notifications/fake_game_notifications_manager.h"

namespace qz::kits {
namespace {

class KitFakesLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both registrations are added before the VM is created, so that the scripts below find QZFake
    // in it.
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterKitFakesLua);
    qz::engine::Engine::Reset();
    ResetKitFakes();
    vm_ = qz::lua::Vm::Create();
  }
  void TearDown() override {
    vm_->Close();
    ResetKitFakes();
    qz::engine::Engine::Reset();
  }
  // Gives the script error's message, or the text "no error", so a script that wrongly succeeds
  // shows up in the failed comparison.
  std::string Error(const std::string& code) {
    try {
      vm_->DoString(code);
    } catch (const qz::lua::LuaError& e) {
      return e.message();
    }
    return "no error";
  }
  std::string Eval(const std::string& code) {
    // The code becomes the right side of an assignment, so it must be an expression, and it must
    // yield a string: booleans go through tostring first.
    vm_->DoString("result = " + code);
    return vm_->Global("result")->As<std::string>();
  }
  std::shared_ptr<qz::lua::Vm> vm_;
};

TEST_F(KitFakesLuaTest, BadArgumentsAreScriptErrorsNamingThem) {
  struct Case {
    const char* code;
    const char* error;
  };
  for (const Case c : {Case{"QZFake.Notifications.Deliver(1)", "no notification manager"},
                       Case{"QZFake.Notifications.Pending()", "no notification manager"},
                       Case{"QZFake.Analytics.SetDependencyStatus('Broken')", "unknown dependency status \"Broken\""},
                       Case{"QZFake.Analytics.SetMode('later')", "unknown completion mode \"later\""}}) {
    // Looks for the text anywhere in the message, since the binding may add its own words around
    // it. The streamed Error call runs the script again, but only when the check fails.
    EXPECT_NE(Error(c.code).find(c.error), std::string::npos) << c.code << ": " << Error(c.code);
  }
}

TEST_F(KitFakesLuaTest, ScriptsAddAManagerAndSetItsKnobs) {
  EXPECT_EQ(Eval("tostring(QZFake.Notifications.HasManager())"), "false");
  vm_->DoString("QZFake.Notifications.AddManager('NotificationSender'); QZFake.Notifications.SetCreateReturnsNull(true)");
  auto manager = FakeGameNotificationsManager::Current();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->gameObject()->name(), "NotificationSender");
  EXPECT_TRUE(manager->createReturnsNull);
  GameNotificationChannel channel;
  channel.id = "c1";
  channel.name = "Channel";
  channel.description = "Desc";
  manager->Initialize({channel});
  EXPECT_EQ(Eval("QZFake.Notifications.Channels()[1].name .. ' ' .. QZFake.Notifications.Calls()[1].op"),
            "Channel Initialize");
  // Nothing was scheduled, so id 7 is not pending and no event is raised.
  EXPECT_EQ(Eval("tostring(QZFake.Notifications.Deliver(7))"), "false");
}

TEST_F(KitFakesLuaTest, ScriptsHoldTheDependencyCheckAndReleaseIt) {
  vm_->DoString("QZFake.Analytics.SetMode('deferred'); QZFake.Analytics.SetDependencyStatus('UnavailableUpdating')");
  std::optional<DependencyStatus> got;
  FakeAnalyticsKit::Instance().CheckAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
  EXPECT_FALSE(got);
  // Pending is asked before Complete, so it still counts the held check; Complete then releases
  // that one, which gives "1 1" and fills `got`.
  EXPECT_EQ(Eval("tostring(QZFake.Analytics.Pending()) .. ' ' .. tostring(QZFake.Analytics.Complete())"), "1 1");
  EXPECT_EQ(got, DependencyStatus::UnavailableUpdating);
  EXPECT_EQ(Eval("QZFake.Analytics.Calls()[1].op"), "CheckDependencies");
}

}  // namespace
}  // namespace qz::kits
