// QZFake.Android as a scenario script uses it.
#include <gtest/gtest.h>

#include "android/android_lua.h"
#include "android/fake_android_side.h"
#include "android/java_object.h"
#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/scene_object.h"

namespace qz::android {
namespace {

class QZFakeAndroidLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterAndroidLua);
    qz::lua::Bindings::Add(&RegisterQZFakeAndroidLua);
    qz::engine::Engine::Reset();
    FakeAndroidSide::Instance().Reset();
    vm_ = qz::lua::Vm::Create();
    vm_->DoString("F = QZFake.Android");
  }
  void TearDown() override {
    vm_->Close();
    FakeAndroidSide::Instance().Reset();
    qz::engine::Engine::Reset();
  }
  std::string Str(const char* g) { return vm_->Global(g)->As<std::string>(); }
  std::shared_ptr<qz::lua::Vm> vm_;
};

TEST_F(QZFakeAndroidLuaTest, ScriptsDefineClassesAndReadTheJournal) {
  vm_->DoString(R"(
    F.Define('com.t.Shop')
    F.StaticField('com.t.Shop', 'LEVEL', 'long', 3)
    F.StaticMethod('com.t.Shop', 'price', {'String'}, 'double', 2)
    F.StaticMethod('com.t.Shop', 'ticket', {}, 'int', 0)
    F.AnswerQueue('com.t.Shop', 'ticket', {10, 11})
  )");
  JavaClass shop("com.t.Shop");
  EXPECT_EQ(shop.GetStatic<std::int64_t>("LEVEL"), 3);
  EXPECT_DOUBLE_EQ(shop.CallStatic<double>("price", {JavaValue("sword")}), 2.0);
  EXPECT_EQ(shop.CallStatic<std::int32_t>("ticket"), 10);
  EXPECT_EQ(shop.CallStatic<std::int32_t>("ticket"), 11);
  EXPECT_THROW(shop.CallStatic<std::int32_t>("ticket"), JavaException);
  vm_->DoString(R"(
    local calls = F.Calls()
    local c = calls[3]
    third = c.kind .. ' ' .. c.class .. '.' .. c.method .. '(' .. c.args[1] .. ') n=' .. c.n
    count = #calls
    F.ClearCalls()
    after = #F.Calls()
    refs = F.LiveReferences()
  )");
  EXPECT_EQ(Str("third"), "static com.t.Shop.price(sword) n=1");
  EXPECT_EQ(vm_->Global("count")->As<int>(), 6);
  EXPECT_EQ(vm_->Global("after")->As<int>(), 0);
  EXPECT_EQ(vm_->Global("refs")->As<int>(), 0);
}

TEST_F(QZFakeAndroidLuaTest, BadControlsAreClearErrors) {
  const char* cases[][2] = {
      {"F.Method('com.t.X', 'm', {'integer'}, 'void', nil)", "unknown Java type \"integer\""},
      {"F.Answer(F.PlayerClass, 'Nope', true)", "has no method Nope"},
      {"F.CallProxy(nil, 1)", "no proxy"},
  };
  for (auto& c : cases) {
    vm_->DoString(std::string("ok, err = pcall(function() ") + c[0] + " end)");
    EXPECT_FALSE(vm_->Global("ok")->As<bool>()) << c[0];
    EXPECT_NE(Str("err").find(c[1]), std::string::npos) << c[0] << ": " << Str("err");
  }
}

class Inbox : public qz::engine::Component {
 public:
  void Awake() override {
    DefineMessage("RecvMessage", [this](const std::string& t) { got = t; });
  }
  std::string got;
};

TEST_F(QZFakeAndroidLuaTest, RepliesGoToTheConfiguredObject) {
  auto inbox = qz::engine::Engine::Get().CreateObject("Bridge")->AddComponent<Inbox>();
  vm_->DoString("F.SetReplyTarget('Bridge'); F.Reply('share', 'done')");
  qz::engine::Engine::Get().Step(0.01f);
  EXPECT_EQ(inbox->got, R"({"cmd":"share","value":"done"})");
  vm_->DoString("F.ReplyRaw('{broken')");
  qz::engine::Engine::Get().Step(0.01f);
  EXPECT_EQ(inbox->got, "{broken");
}

}  // namespace
}  // namespace qz::android
