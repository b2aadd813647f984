/*
 * Tests the fake through the same JavaClass and JavaObject handles that bridge users hold, and
 * through its control surface for answers, proxies and replies. Each test starts from the presets,
 * defines the extra classes it needs, makes calls and then checks results, the journal or
 * reference counts. RecordingProxy and Receiver stand at the two ends where Android calls back: a
 * proxy invocation and an engine message.
 */
#include "android/fake_android_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "android/android_player.h"
#include "android/java_object.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace qz::android {
namespace {

using T = JavaType;

// The side is a process-wide singleton, so classes, journal entries and limits would leak from one
// test into the next without the Reset on both ends.
class FakeAndroidSideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qz::engine::Engine::Reset();
    side().Reset();
  }
  void TearDown() override {
    side().Reset();
    qz::engine::Engine::Reset();
  }
  static FakeAndroidSide& side() { return FakeAndroidSide::Instance(); }
};

// A proxy that records where and with what it was called.
class RecordingProxy : public JavaProxy {
 public:
  RecordingProxy() : JavaProxy("com.test.Callback") {}
  JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override {
    // Accepting one method name gives the proxy test a simple way to make Invoke throw, on
    // whichever thread it runs.
    if (method != "OnResultCallBack") throw JavaException("java.lang.NoSuchMethodError: " + method);
    thread = std::this_thread::get_id();
    got = args;
    return JavaValue();
  }
  std::thread::id thread;
  std::vector<JavaValue> got;
};

TEST_F(FakeAndroidSideTest, PresetsAnswerWhatTheActivitiesAreAsked) {
  JavaClass player(AndroidPlayer::ClassName());
  auto activity = player.GetStaticObject("currentActivity");
  ASSERT_TRUE(activity);
  EXPECT_EQ(activity->className(), AndroidPlayer::ClassName());
  EXPECT_FALSE(activity->Call<bool>("IsInstall", {JavaValue("com.other")}));
  activity->Call("InstallAPK", {JavaValue("http://x/a.apk")});

  JavaClass game(FakeAndroidSide::kGameActivityClass);
  auto my = game.GetStaticObject("MyActivity");
  ASSERT_TRUE(my);
  // Define reopens the preset class, and Answer swaps the reply but keeps the signature. The
  // handle fetched earlier sees the change because Dispatch looks the class up by name on each
  // call.
  side().Define(FakeAndroidSide::kGameActivityClass).Answer("shareMsg", FakeAnswer::Value(JavaValue(true)));
  // A null argument fits a String parameter.
  EXPECT_TRUE(my->Call<bool>("shareMsg", {JavaValue(), JavaValue(), JavaValue("/p.png")}));
  for (const char* m : {"ShowTips", "onClickCopy", "scanFile", "isMobile_spExist", "installAPK"}) {
    EXPECT_FALSE(my->Call<bool>(m, {JavaValue("x")})) << m;
  }
  EXPECT_FALSE(my->Call<bool>("OnJumpApp", {JavaValue("a"), JavaValue("b")}));
}

TEST_F(FakeAndroidSideTest, UnknownNamesAndSignaturesAreJavaErrorsNamingThem) {
  auto activity = JavaClass(AndroidPlayer::ClassName()).GetStaticObject("currentActivity");
  struct Case {
    const char* label;
    std::function<void()> call;
    const char* text;
  };
  // The expected texts are fragments, searched for inside the message. Entries on the activity
  // leave out the class name, so they hold for whatever player class is set.
  const Case cases[] = {
      {"unknown class", [] { JavaClass("com.none.Missing"); }, "java.lang.ClassNotFoundException: com.none.Missing"},
      {"unknown class object", [] { JavaObject::Create("com.none.Missing"); },
       "java.lang.ClassNotFoundException: com.none.Missing"},
      {"unknown method", [&] { activity->Call("Fly", {}); }, ".Fly() -> void"},
      {"wrong argument type", [&] { activity->Call<bool>("IsInstall", {JavaValue(3)}); }, ".IsInstall(int) -> boolean"},
      {"wrong argument count", [&] { activity->Call<bool>("IsInstall", {}); }, ".IsInstall() -> boolean"},
      {"wrong result type", [&] { activity->Call<std::int32_t>("IsInstall", {JavaValue("a")}); }, "-> int"},
      {"instance method called static", [&] { activity->CallStatic<bool>("IsInstall", {JavaValue("a")}); },
       "(static)"},
      {"unknown field", [] { JavaClass(AndroidPlayer::ClassName()).GetStaticObject("nope"); },
       "java.lang.NoSuchFieldError"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached when the call did not throw; without it a missing error would pass unnoticed.
      ADD_FAILURE() << c.label << ": no error";
    } catch (const JavaException& e) {
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << c.label << ": " << e.what();
    }
  }
  // This class is known, so the error comes from the cleared constructor flag and not from the
  // class lookup.
  side().Define("com.test.NoCtor").NoCtor();
  EXPECT_THROW(JavaObject::Create("com.test.NoCtor"), JavaException);
}

TEST_F(FakeAndroidSideTest, AnswersAreFixedQueuedFunctionsOrThrows) {
  // Defined before the JavaClass below, whose constructor already looks the class up and throws
  // for an unknown name.
  side()
      .Define("com.test.Calc")
      .StaticMethod("next", {}, T::Int32, FakeAnswer::Queue({JavaValue(1), JavaValue(2)}))
      .StaticMethod("twice", {T::Int64}, T::Int64,
                    FakeAnswer::With([](const FakeCall& c) { return JavaValue(c.args[0].As<std::int64_t>() * 2); }))
      .StaticMethod("names", {}, T::StringArray, FakeAnswer::Value(JavaValue(std::vector<std::string>{"a", "b"})))
      .StaticMethod("boom", {}, T::Void, FakeAnswer::Throw("java.io.IOException: disk"));
  JavaClass calc("com.test.Calc");
  EXPECT_EQ(calc.CallStatic<std::int32_t>("next"), 1);
  EXPECT_EQ(calc.CallStatic<std::int32_t>("next"), 2);
  // The queue held two values, so the third call finds it empty and gets a Java exception instead
  // of a repeated last value.
  EXPECT_THROW(calc.CallStatic<std::int32_t>("next"), JavaException) << "the queue is used up";
  // An int argument widens to the long parameter.
  EXPECT_EQ(calc.CallStatic<std::int64_t>("twice", {JavaValue(21)}), 42);
  EXPECT_EQ(calc.CallStatic<std::vector<std::string>>("names"), (std::vector<std::string>{"a", "b"}));
  try {
    calc.CallStatic("boom");
    ADD_FAILURE();
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "java.io.IOException: disk");
  }
}

TEST_F(FakeAndroidSideTest, JournalKeepsEveryCallInOrderAndReferencesAreCounted) {
  side().Define("com.test.Thing").Method("poke", {T::String, T::Int32, T::Object}, T::Void, FakeAnswer::Value({}));
  const std::size_t before = side().LiveReferences();
  {
    auto thing = JavaObject::Create("com.test.Thing");
    // Creating one object adds exactly one reference; it goes away at the first Release, and the
    // second changes nothing.
    EXPECT_EQ(side().LiveReferences(), before + 1);
    thing->Call("poke", {JavaValue("s"), JavaValue(7), JavaValue()});
    thing->Release();
    thing->Release();
    EXPECT_THROW(thing->Call("poke", {}), JavaException) << "a released object";
  }
  EXPECT_EQ(side().LiveReferences(), before);
  const auto j = side().Journal();
  // The three entries are the creation, the call and one release. The second Release left no
  // entry, and the call on the released object was refused by the handle itself, since CallMethod
  // would have journaled it before throwing.
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[0].kind, "new");
  EXPECT_EQ(j[1].kind, "call");
  EXPECT_EQ(j[1].member, "poke");
  EXPECT_EQ(j[1].args, (std::vector<JavaValue>{JavaValue("s"), JavaValue(7), JavaValue()}));
  EXPECT_EQ(j[1].object, j[2].object);
  EXPECT_EQ(j[2].kind, "release");
  EXPECT_LT(j[0].seq, j[1].seq);
  // Dropping the handle releases too.
  { auto other = JavaObject::Create("com.test.Thing"); }
  EXPECT_EQ(side().LiveReferences(), before);
}

TEST_F(FakeAndroidSideTest, TheJournalKeepsTheLatestEntriesAndEachProxyOnce) {
  side().SetJournalLimit(3);
  side().Define("com.test.Reg").StaticMethod("set", {T::Object}, T::Void, FakeAnswer::Value({}));
  auto proxy = std::make_shared<RecordingProxy>();
  JavaClass reg("com.test.Reg");
  // Each round wraps a new shared_ptr copy around the same proxy. The side compares pointers, so
  // four calls leave one entry in Proxies.
  for (int i = 0; i < 4; ++i) reg.CallStatic("set", {JavaValue(std::shared_ptr<JavaProxy>(proxy))});
  const auto j = side().Journal();
  ASSERT_EQ(j.size(), 3u);
  // The lookup gets number 1 and the calls 2 to 5. With a limit of 3, entries 1 and 2 are dropped
  // and 3, 4 and 5 remain; Define and SetJournalLimit are not journaled.
  EXPECT_EQ(j.back().seq, 5u) << "the class lookup and four calls were numbered";
  EXPECT_EQ(j.front().seq, 3u);
  EXPECT_EQ(side().Proxies().size(), 1u);
  side().Reset();
  EXPECT_EQ(side().JournalLimit(), FakeAndroidSide::kDefaultJournalLimit);
}

TEST_F(FakeAndroidSideTest, ProxiesRunOnTheCallerOrOnAWorkerThatHasEnded) {
  auto proxy = std::make_shared<RecordingProxy>();
  side().InvokeProxy(proxy, "OnResultCallBack", {JavaValue(5)}, FakeAndroidSide::Thread::Caller);
  EXPECT_EQ(proxy->thread, std::this_thread::get_id());
  side().InvokeProxy(proxy, "OnResultCallBack", {JavaValue("w")}, FakeAndroidSide::Thread::Worker);
  // Reading the proxy's fields needs no lock, because the worker was joined before InvokeProxy
  // returned.
  EXPECT_NE(proxy->thread, std::this_thread::get_id());
  EXPECT_EQ(proxy->got, (std::vector<JavaValue>{JavaValue("w")}));
  EXPECT_THROW(side().InvokeProxy(proxy, "Other", {}, FakeAndroidSide::Thread::Worker), JavaException)
      << "the worker's error reaches the caller";
}

class Receiver : public qz::engine::Component {
 public:
  void Awake() override {
    // The name must equal the one ReplyRaw sends to, just as the object created in the test must
    // carry the default reply target's name.
    DefineMessage("RecvMessage", [this](const std::string& t) { got.push_back(t); });
  }
  std::vector<std::string> got;
};

TEST_F(FakeAndroidSideTest, RepliesTravelThroughTheMessageChannelFromAnyThread) {
  auto obj = qz::engine::Engine::Get().CreateObject("PlatformTransfer");
  auto rec = obj->AddComponent<Receiver>();
  side().Reply("login", std::string("ok"));
  // Each thread is joined before the next starts, which fixes the order in which the replies are
  // sent and lets the test compare the whole list.
  std::thread([] { side().Reply("pay", std::nullopt); }).join();
  std::thread([] { side().ReplyRaw("not json"); }).join();
  // The replies from other threads are checked after a Step, which gives the engine its chance to
  // deliver them on this thread.
  qz::engine::Engine::Get().Step(0.01f);
  EXPECT_EQ(rec->got, (std::vector<std::string>{R"({"cmd":"login","value":"ok"})", R"({"cmd":"pay","value":null})",
                                                "not json"}));
  side().SetReplyTarget("Elsewhere");
  qz::engine::LogCapture cap;
  side().Reply("x", std::string("y"));
  qz::engine::Engine::Get().Step(0.01f);
  // Still three: the reply went to "Elsewhere", a name this test gives to no object, so the
  // receiver on "PlatformTransfer" got nothing more.
  EXPECT_EQ(rec->got.size(), 3u);
}

}  // namespace
}  // namespace qz::android
