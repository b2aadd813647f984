#include "platform/android_handler.h"

#include <gtest/gtest.h>

#include "platform/platform_test_support.h"

namespace LuaUsage {
namespace {

class AndroidHandlerTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Run(R"(
      bridge = LuaUsage.PlatformTransfer.Bridage; F = QZFake.Android
      F.Define('com.game.Events')
      F.Method('com.game.Events', 'listen', {'Object'}, 'void', nil)
      got = {}
      on_main = true
    )");
  }
};

TEST_F(AndroidHandlerTest, AWorkerCallReachesTheScriptOnTheMainThreadLater) {
  Run(R"(
    h = StringAJHandler('com.game.OnText', function(v) got[#got + 1] = v end)
    bridge:Call('com.game.Events.listen', {h})
    F.CallProxy(h, 'from worker', 'worker')
    pending = #got
  )");
  EXPECT_EQ(Get<int>("pending"), 0) << "the worker has ended, the handler waits for the main thread";
  ASSERT_EQ(fake().Proxies().size(), 1u) << "the Android side holds the proxy it was given";
  EXPECT_EQ(fake().Proxies()[0]->interfaceName(), "com.game.OnText");
  Step();
  Run("first = got[1]; F.CallProxy(h, 'from main'); second = got[2]");
  EXPECT_EQ(Str("first"), "from worker");
  EXPECT_EQ(Str("second"), "from main") << "a call on the main thread runs at once";
}

TEST_F(AndroidHandlerTest, EachKindTakesItsValue) {
  Run(R"(
    local function rec(tag) return function(v)
      if type(v) == 'table' then v = table.concat(v, '+') end
      got[#got + 1] = tag .. '=' .. tostring(v)
    end end
    F.CallProxy(Int32AJHandler('i', rec('i')), 7)
    F.CallProxy(Int32ArrayAJHandler('ia', rec('ia')), {1, 2})
    F.CallProxy(StringArrayAJHandler('sa', rec('sa')), {'a', 'b'})
    F.CallProxy(StringAJHandler('s', rec('s')), nil)
    F.CallProxy(StringAJHandler('quiet'), 'nobody listens')
    seen = table.concat(got, ' ')
    ok, err = pcall(F.CallProxy, Int32AJHandler('bad', rec('bad')), 'text')
    ok2, err2 = pcall(F.InvokeProxy, StringAJHandler('other'), 'toString', {}, 'worker')
  )");
  EXPECT_EQ(Str("seen"), "i=7 ia=1+2 sa=a+b s=nil");
  EXPECT_FALSE(Get<bool>("ok"));
  EXPECT_NE(Str("err").find("NoSuchMethodError: bad.OnResultCallBack(String)"), std::string::npos) << Str("err");
  EXPECT_FALSE(Get<bool>("ok2"));
  EXPECT_NE(Str("err2").find("other.toString"), std::string::npos) << Str("err2");
}

}  // namespace
}  // namespace LuaUsage
