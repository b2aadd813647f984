/*
 * Checks the proxies with scripts that create them and raise calls through the fake Android side,
 * and with a C++ test that calls one proxy from several threads. Calls made off the main thread
 * wait until the engine steps, so the tests step it before they read such results. Scripts gather
 * what they receive in the table got, which SetUp makes anew for each test.
 */
#include "platform/android_handler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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
  // CallProxy with 'worker' makes the call on another thread; without it, the call runs on the
  // calling thread, here the main one.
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
  // rec joins arrays with + so they compare as text. The proxy named quiet has no handler and adds
  // nothing to got.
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
  // An int proxy takes no String, and the error lists the argument types it was given.
  EXPECT_NE(Str("err").find("NoSuchMethodError: bad.OnResultCallBack(String)"), std::string::npos) << Str("err");
  EXPECT_FALSE(Get<bool>("ok2"));
  EXPECT_NE(Str("err2").find("other.toString"), std::string::npos) << Str("err2");
}

TEST_F(AndroidHandlerTest, CallsFromManyAndroidThreadsAllArriveOnTheMainThread) {
  constexpr int kThreads = 4;
  constexpr int kCalls = 25;
  int received = 0;
  bool allOnMain = true;
  // The counters need no lock as long as the handler runs on the main thread, which also reads
  // them below.
  auto proxy = std::make_shared<Int32AJHandler>("com.game.OnScore", [&](std::int32_t) {
    allOnMain = allOnMain && qz::engine::Engine::IsMainThread();
    ++received;
  });
  std::vector<std::jthread> android;
  for (int t = 0; t < kThreads; ++t) {
    android.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        fake().InvokeProxy(proxy, "OnResultCallBack", {qz::android::JavaValue(t * 100 + i)},
                           qz::android::FakeAndroidSide::Thread::Caller);
      }
    });
  }
  android.clear();  // joined
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Calls may still be queued after the join, so frames run until 4 * 25 = 100 have arrived. The
  // time limit turns a lost call into a failed check instead of an endless loop.
  while (received < kThreads * kCalls && std::chrono::steady_clock::now() < deadline) {
    qz::engine::Engine::Get().Step(0.3f);
  }
  EXPECT_EQ(received, kThreads * kCalls);
  EXPECT_TRUE(allOnMain);
}

}  // namespace
}  // namespace LuaUsage
