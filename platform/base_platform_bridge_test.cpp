#include "platform/base_platform_bridge.h"

#include <gtest/gtest.h>

#include "platform/platform_test_support.h"

namespace LuaUsage {
namespace {

using qz::engine::LogType;

class BasePlatformBridgeTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    AddTransfer();
    Run("bridge = LuaUsage.PlatformTransfer.Bridage; got = {}");
  }
  void Reply(const std::string& cmd, const char* value) {
    fake().Reply(cmd, value ? std::optional<std::string>(value) : std::nullopt);
    Step();
  }
};

TEST_F(BasePlatformBridgeTest, HandlersOfOneCommandRunOnceInOrder) {
  Run(R"(
    bridge:SendMessage('login', function(v) got[#got + 1] = 'h1:' .. v end)
    bridge:SendMessage('login', function(v) got[#got + 1] = 'h2:' .. v end)
    bridge:SendMessage('other', function(v) got[#got + 1] = 'other' end)
  )");
  Reply("login", "v");
  Run("seen = table.concat(got, ',')");
  EXPECT_EQ(Str("seen"), "h1:v,h2:v");
  Reply("login", "again");
  EXPECT_TRUE(log_.Contains(LogType::Log, "OnRecvMessage error:msg handler is nil"));
  Reply("nobody", "x");
  Run("seen = table.concat(got, ',')");
  EXPECT_EQ(Str("seen"), "h1:v,h2:v") << "an unknown command calls nothing";
  Reply("other", nullptr);
  Run("seen = table.concat(got, ',')");
  EXPECT_EQ(Str("seen"), "h1:v,h2:v,other") << "other entries were kept";
}

TEST_F(BasePlatformBridgeTest, AReplyBeforeAnySendMessageWarns) {
  Reply("login", "v");
  EXPECT_TRUE(log_.Contains(LogType::Warning, "OnRecvMessage error:handler list is nil"));
}

TEST_F(BasePlatformBridgeTest, RepliesThatAreNoRecordWarnAndKeepTheEntries) {
  Run("bridge:SendMessage('login', function(v) got[#got + 1] = tostring(v) end)");
  const char* bad[] = {"not json", "[1,2]", "\"text\"", R"({"value":"x"})", R"({"cmd":5,"value":"x"})", ""};
  for (const char* text : bad) {
    log_.Clear();
    fake().ReplyRaw(text);
    Step();
    EXPECT_TRUE(log_.Contains(LogType::Warning, "OnRecvMessage error:jsonMsg is nil")) << text;
    EXPECT_EQ(log_.Count(LogType::Exception), 0u) << text;
  }
  Reply("login", nullptr);
  Run("seen = table.concat(got, ',')");
  EXPECT_EQ(Str("seen"), "nil") << "a null value reaches the handler as nil";
}

TEST_F(BasePlatformBridgeTest, AThrowingHandlerNeitherStopsNorRepeatsTheOthers) {
  Run(R"(
    bridge:SendMessage('pay', function(v) got[#got + 1] = 'h1'; error('h1 failed') end)
    bridge:SendMessage('pay', function(v)
      got[#got + 1] = 'h2'
      bridge:SendMessage('pay', function(w) got[#got + 1] = 'late:' .. w end)
    end)
  )");
  Reply("pay", "1");
  Run("seen = table.concat(got, ',')");
  EXPECT_EQ(Str("seen"), "h1,h2");
  EXPECT_TRUE(log_.Contains(LogType::Exception, "h1 failed")) << "the error reaches the message delivery";
  Reply("pay", "2");
  Run("seen = table.concat(got, ',')");
  EXPECT_EQ(Str("seen"), "h1,h2,late:2") << "the handler armed during the dispatch waited for this reply";
}

TEST_F(BasePlatformBridgeTest, PlatformMsgIsAScriptRecord) {
  Run(R"(
    local m = LuaUsage.BasePlatformBridge.PlatformMsg()
    before = tostring(m.value)
    m.cmd = 'c'; m.value = 'v'
    after = m.cmd .. m.value
  )");
  EXPECT_EQ(Str("before"), "nil");
  EXPECT_EQ(Str("after"), "cv");
  auto parsed = BasePlatformBridge::ParseMsg(R"({"cmd":"c","value":12,"extra":true})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->value, "12") << "a value that is no string is kept as its JSON text";
}

}  // namespace
}  // namespace LuaUsage
