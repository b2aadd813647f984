/*
 * Drives the engine frame by frame with Step and checks which callbacks run, in what order and how
 * often. Recorder components append their callbacks to one global list, which tests clear to look
 * at a single stretch of frames. Tests act from inside a frame through onUpdate, defined methods,
 * messages and coroutines. The engine is a single shared instance, so the fixture resets it around
 * each test. Destruction, threads, quitting and the real-time driver are covered the same way.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/time.h"

namespace qz::engine {
namespace {

// Kept outside the components so that OnDisable and OnDestroy can still be read after the
// component that wrote them is gone.
std::vector<std::string> gEvents;

// Records every lifecycle callback as "<tag>:<callback>".
class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    // The event is noted before the hook runs, so a hook that throws or destroys its component
    // still leaves "Update" in the list. The test for empty is needed because calling an empty
    // std::function throws.
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("Quit"); }
  std::function<void(Recorder&)> onUpdate;

 private:
  void Note(const char* what) { gEvents.push_back(tag_ + ":" + what); }
  std::string tag_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // Cleared after the reset, because a reset destroys live components and their last callbacks
    // would be recorded.
    gEvents.clear();
  }
  // Runs after the test body has returned, when locals captured by its hooks are gone. The
  // OnDisable and OnDestroy that a reset sends to a Recorder do not touch those hooks.
  void TearDown() override { Engine::Reset(); }
  // Tests go on using this reference after Engine::Reset, so a reset must keep the same instance.
  Engine& engine = Engine::Get();
  LogCapture capture;
};

using Events = std::vector<std::string>;

TEST_F(EngineTest, LifecycleRunsInOrderAcrossFrames) {
  ObjectHandle o = engine.CreateObject("A");
  o->AddComponent<Recorder>("a");
  EXPECT_EQ(gEvents, (Events{"a:Awake", "a:OnEnable"}));  // at once, inside AddComponent
  gEvents.clear();
  // 0.02 is enough for one fixed step, so FixedUpdate runs once, between Start and Update.
  engine.Step(0.02f);
  EXPECT_EQ(gEvents, (Events{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  gEvents.clear();
  engine.Step(0.02f);
  EXPECT_EQ(gEvents, (Events{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  gEvents.clear();
  // Only marks the object: the next step gives it no Update, just its teardown, and the handle is
  // empty afterwards.
  engine.Destroy(o);
  engine.Step(0.01f);  // below the fixed step: no FixedUpdate
  EXPECT_EQ(gEvents, (Events{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_FALSE(o);
}

TEST_F(EngineTest, FramePhasesRunInTheirOrder) {
  ObjectHandle o = engine.CreateObject("A");
  auto r = o->AddComponent<Recorder>("a");
  r->DefineMethod("Tick", [] { gEvents.push_back("invoke"); });
  // Gets Start and the first fixed step out of the way; the 0.01 step below is too short for
  // another FixedUpdate.
  engine.Step(0.02f);
  gEvents.clear();
  r->Invoke("Tick", 0.0f);
  int step = 0;
  // The first call happens inside StartCoroutine and just waits for the next frame. The second
  // runs in the step's coroutine phase, the third at the end of that same frame.
  r->StartCoroutine([&step]() -> Yield {
    switch (step++) {
      case 0: return Yield::NextFrame();
      case 1: gEvents.push_back("coroutine"); return Yield::EndOfFrame();
      default:
        gEvents.push_back("end-of-frame");
        // Requested at the end of the frame, yet still carried out in it: OnDisable and OnDestroy
        // close the expected list.
        Engine::Get().Destroy(Engine::Get().Find("A"));
        return Yield::Done();
    }
  });
  engine.Step(0.01f);
  EXPECT_EQ(gEvents, (Events{"a:Update", "coroutine", "invoke", "a:LateUpdate", "end-of-frame", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(EngineTest, DeferredAndImmediateDestroy) {
  struct Case {
    bool immediate;
    bool aliveRightAfter;
  };
  // Destroy leaves both handles valid until the step, while DestroyImmediate empties them at once.
  // Find misses the object in either case.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    Engine::Reset();
    ObjectHandle o = engine.CreateObject("X");
    auto comp = o->AddComponent<Recorder>("x");
    c.immediate ? engine.DestroyImmediate(o) : engine.Destroy(o);
    EXPECT_EQ(static_cast<bool>(o), c.aliveRightAfter) << c.immediate;
    EXPECT_EQ(static_cast<bool>(comp), c.aliveRightAfter) << c.immediate;
    EXPECT_FALSE(engine.Find("X")) << "pending or gone, it is not found";
    engine.Step(0.01f);
    EXPECT_FALSE(o);
    EXPECT_FALSE(comp);
  }
}

TEST_F(EngineTest, DelayedDestroyWaitsForScaledTime) {
  ObjectHandle o = engine.CreateObject("X");
  engine.Destroy(o, 0.25f);
  // 0.1 + 0.1 = 0.2 is still short of the 0.25 delay; the third step reaches 0.3 and destroys the
  // object.
  for (int i = 0; i < 2; ++i) engine.Step(0.1f);
  EXPECT_TRUE(o);
  EXPECT_TRUE(engine.Find("X")) << "a delayed destroy is not pending yet";
  engine.Step(0.1f);
  EXPECT_FALSE(o);
}

TEST_F(EngineTest, ObjectPendingDestructionGetsNoMoreUpdates) {
  ObjectHandle a = engine.CreateObject("A");
  ObjectHandle b = engine.CreateObject("B");
  auto ra = a->AddComponent<Recorder>("a");
  b->AddComponent<Recorder>("b");
  engine.Step(0.001f);
  gEvents.clear();
  // `a` was created first, so its Update marks b before b's turn in the same phase. b is then
  // skipped and torn down when the frame ends.
  ra->onUpdate = [&](Recorder&) { engine.Destroy(b); };
  engine.Step(0.001f);
  EXPECT_EQ(gEvents, (Events{"a:Update", "a:LateUpdate", "b:OnDisable", "b:OnDestroy"}));
}

TEST_F(EngineTest, ComponentDestroyedInsideItsOwnUpdateIsSafe) {
  ObjectHandle o = engine.CreateObject("A");
  auto r = o->AddComponent<Recorder>("a");
  o->AddComponent<Recorder>("b");
  // The running lambda is stored in the component it destroys. Destroyed objects are freed only
  // once no callback runs, so the lambda stays in memory until it returns.
  r->onUpdate = [&](Recorder& self) { engine.DestroyImmediate(self.gameObject()); };
  engine.Step(0.01f);
  EXPECT_FALSE(o);
  // The sibling on the same object is torn down too and gets no callback after that.
  EXPECT_EQ(gEvents.back(), "b:OnDestroy");
}

TEST_F(EngineTest, ObjectsDestroyedAtOnceByAnEarlierCallbackAreSkippedInThatPhase) {
  ObjectHandle a = engine.CreateObject("A");
  ObjectHandle b = engine.CreateObject("B");
  ObjectHandle c = engine.CreateObject("C");
  auto ra = a->AddComponent<Recorder>("a");
  b->AddComponent<Recorder>("b");
  c->AddComponent<Recorder>("c");
  engine.Step(0.001f);
  gEvents.clear();
  ra->onUpdate = [&](Recorder&) {
    engine.DestroyImmediate(b);
    // Destroys the component, not object A. The expected list shows its teardown at once, with no
    // LateUpdate for it later in the frame.
    engine.DestroyImmediate(ra);
  };
  engine.Step(0.001f);
  EXPECT_EQ(gEvents, (Events{"a:Update", "b:OnDisable", "b:OnDestroy", "a:OnDisable", "a:OnDestroy", "c:Update",
                             "c:LateUpdate"}));
  EXPECT_FALSE(b);
}

// After frames in which nothing waited for a start and no coroutine ran, a component added by a
// callback still starts at the next frame and a coroutine started by one still resumes; one that
// woke and was destroyed before its start leaves the others starting as before.
TEST_F(EngineTest, StartsAndCoroutinesAfterQuietFrames) {
  ObjectHandle o = engine.CreateObject("A");
  auto r = o->AddComponent<Recorder>("a");
  engine.Step(0.001f);
  engine.Step(0.001f);
  gEvents.clear();
  int resumes = 0;
  r->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    // Wakes and is destroyed before it could start, so the count of components awaiting their
    // start must drop again without losing b's.
    auto doomed = engine.CreateObject("D")->AddComponent<Recorder>("d");
    engine.DestroyImmediate(doomed);
    engine.CreateObject("B")->AddComponent<Recorder>("b");
    self.StartCoroutine([&resumes]() {
      gEvents.push_back("co");
      // Runs three times in all: in the frame that starts it and in the two after that.
      return ++resumes < 3 ? Yield::NextFrame() : Yield::Done();
    });
  };
  engine.Step(0.001f);
  // b wakes at once but gets no Update or LateUpdate here: the added component joins the frame's
  // phases from the next step on.
  EXPECT_EQ(gEvents, (Events{"a:Update", "d:Awake", "d:OnEnable", "d:OnDisable", "d:OnDestroy", "b:Awake",
                             "b:OnEnable", "co", "a:LateUpdate"}));
  gEvents.clear();
  engine.Step(0.001f);
  // b starts before any Update of this frame, then takes its turn after `a`, in creation order.
  EXPECT_EQ(gEvents, (Events{"b:Start", "a:Update", "b:Update", "co", "a:LateUpdate", "b:LateUpdate"}));
  gEvents.clear();
  engine.Step(0.001f);
  engine.Step(0.001f);
  // Two frames in one list: "co" shows in the first, where the third resume ends the coroutine,
  // and is absent from the second.
  EXPECT_EQ(gEvents, (Events{"a:Update", "b:Update", "co", "a:LateUpdate", "b:LateUpdate", "a:Update", "b:Update",
                             "a:LateUpdate", "b:LateUpdate"}));
  EXPECT_EQ(resumes, 3);
}

TEST_F(EngineTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  ObjectHandle o = engine.CreateObject("A");
  auto bad = o->AddComponent<Recorder>("bad");
  o->AddComponent<Recorder>("good");
  bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  engine.Step(0.01f);
  engine.Step(0.01f);
  // One entry for each of the two frames: a component that threw is still updated in the next
  // frame.
  EXPECT_EQ(capture.Count(LogType::Exception), 2u);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "boom"));
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "good:LateUpdate"), 2);
}

TEST_F(EngineTest, ActivationDrivesWakeEnableAndUpdates) {
  ObjectHandle o = engine.CreateObject("A");
  o->SetActive(false);
  auto r = o->AddComponent<Recorder>("a");
  engine.Step(0.01f);
  EXPECT_TRUE(gEvents.empty()) << "an inactive object's component neither wakes nor updates";
  o->SetActive(true);
  EXPECT_EQ(gEvents, (Events{"a:Awake", "a:OnEnable"}));
  gEvents.clear();
  // Disabled before its first frame, so the step below passes without Start. Enabling it again
  // sends OnEnable but no second Awake.
  r->SetEnabled(false);
  engine.Step(0.01f);
  r->SetEnabled(true);
  EXPECT_EQ(gEvents, (Events{"a:OnDisable", "a:OnEnable"}));
  gEvents.clear();
  engine.Step(0.01f);
  // No FixedUpdate is expected either: the fixed step fell due in the frame before, while the
  // component was disabled.
  EXPECT_EQ(gEvents, (Events{"a:Start", "a:Update", "a:LateUpdate"})) << "Start waits for the first enabled frame";
  gEvents.clear();
  o->SetActive(false);
  EXPECT_EQ(gEvents, (Events{"a:OnDisable"}));
}

TEST_F(EngineTest, FindReturnsTheFirstLiveObjectOfThatName) {
  ObjectHandle first = engine.CreateObject("Same");
  ObjectHandle second = engine.CreateObject("Same");
  EXPECT_EQ(engine.Find("Same"), first);
  // Takes effect for Find at once, without a step: the pending object is passed over and the next
  // one of that name is found.
  engine.Destroy(first);
  EXPECT_EQ(engine.Find("Same"), second);
  EXPECT_FALSE(engine.Find("Other"));
}

TEST_F(EngineTest, SceneUnloadKeepsOnlySurvivors) {
  ObjectHandle keep = engine.CreateObject("Keep");
  keep->SetSurviveScene(true);
  ObjectHandle drop = engine.CreateObject("Drop");
  // Acts at once: the handles are tested without a step in between.
  engine.UnloadSceneObjects();
  EXPECT_TRUE(keep);
  EXPECT_FALSE(drop);
}

TEST_F(EngineTest, MessagesFromAnotherThreadArriveOnTheMainThreadAtTheNextStep) {
  ObjectHandle o = engine.CreateObject("LuaEnvManager");
  auto r = o->AddComponent<Recorder>("r");
  std::vector<std::string> got;
  bool onMain = false;
  r->DefineMessage("MessageSendToLua", [&](const std::string& text) {
    got.push_back(text);
    onMain = Engine::IsMainThread();
  });
  std::thread([&] {
    engine.SendMessage("LuaEnvManager", "MessageSendToLua", "one");
    // Sending only queues the message. The handler has not run even after the thread is joined;
    // Step calls it on the main thread, in sending order.
    engine.SendMessage("LuaEnvManager", "MessageSendToLua", "two");
  }).join();
  EXPECT_TRUE(got.empty());
  engine.Step(0.01f);
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(onMain);
}

TEST_F(EngineTest, MessageFailuresAreLogged) {
  struct Case {
    const char* object;
    const char* method;
    LogType type;
    const char* text;
  };
  ObjectHandle o = engine.CreateObject("Target");
  auto r = o->AddComponent<Recorder>("r");
  r->DefineMessage("Throws", [](const std::string&) { throw std::runtime_error("receiver failed"); });
  // The receiver can fail in three ways: no such object, no such method on it, or a handler that
  // throws. The first two give warnings, the last an exception entry.
  for (const Case c : {Case{"Nobody", "Throws", LogType::Warning, "Nobody"},
                       Case{"Target", "Missing", LogType::Warning, "Missing"},
                       Case{"Target", "Throws", LogType::Exception, "receiver failed"}}) {
    // Without this, an entry left by an earlier case could satisfy the check.
    capture.Clear();
    engine.SendMessage(c.object, c.method, "x");
    engine.Step(0.01f);
    EXPECT_TRUE(capture.Contains(c.type, c.text)) << c.object << "." << c.method;
  }
}

TEST_F(EngineTest, QuitSendsQuitNoticesOnceWithTheFirstCode) {
  ObjectHandle o = engine.CreateObject("A");
  o->AddComponent<Recorder>("a");
  int notices = 0;
  engine.AddQuitting([&] { ++notices; });
  QuittingId second = engine.AddQuitting([&] { ++notices; });
  // Removed before the quit, so of the two notices just one is counted.
  engine.RemoveQuitting(second);
  std::thread([&] {
    engine.Quit(3);
    // The first request wins, so the code stays 3. Quit may be called off the main thread, unlike
    // the scene calls.
    engine.Quit(5);
  }).join();
  EXPECT_TRUE(engine.IsQuitRequested());
  EXPECT_EQ(engine.QuitCode(), 3);
  engine.Step(0.01f);
  // A second step shows that the notices are not sent again while the quit request still stands.
  engine.Step(0.01f);
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "a:Quit"), 1);
  EXPECT_EQ(notices, 1);
}

TEST_F(EngineTest, RealTimeDriverStopsAtItsLimitOrAtQuit) {
  RunOptions opts;
  // A high rate keeps the run short: about a millisecond for each frame.
  opts.fps = 1000.0;
  opts.maxFrames = 3;
  RunResult limited = engine.RunRealTime(opts);
  EXPECT_EQ(limited.reason, RunResult::Reason::FrameLimit);
  EXPECT_EQ(limited.frames, 3);

  Engine::Reset();
  ObjectHandle o = engine.CreateObject("A");
  auto r = o->AddComponent<Recorder>("a");
  r->onUpdate = [&](Recorder&) {
    // The frame that requests the quit is completed and counted, so the run ends with 2 frames,
    // well before its limit of 100.
    if (Time::frameCount() == 2) engine.Quit(7);
  };
  opts.maxFrames = 100;
  RunResult quit = engine.RunRealTime(opts);
  EXPECT_EQ(quit.reason, RunResult::Reason::Quit);
  EXPECT_EQ(quit.quitCode, 7);
  EXPECT_EQ(quit.frames, 2);
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "a:Quit"), 1);

  Engine::Reset();
  // Drops the "a:Quit" of the run before, which would otherwise make the count below 2.
  gEvents.clear();
  o = engine.CreateObject("A");
  r = o->AddComponent<Recorder>("a");
  // raise() runs the signal handler on this thread before it returns. The default action for
  // SIGINT would end the process, so the driver must have its own handler in place during the run.
  r->onUpdate = [&](Recorder&) { std::raise(SIGINT); };
  RunResult interrupted = engine.RunRealTime(opts);
  EXPECT_EQ(interrupted.reason, RunResult::Reason::Interrupted);
  EXPECT_EQ(interrupted.frames, 1);
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "a:Quit"), 1) << "an interrupted run still quits cleanly";
}

TEST_F(EngineTest, SceneCallsOffTheMainThreadAreRefused) {
  std::atomic<int> refused{0};
  std::thread([&] {
    // Caught inside the thread, since an exception leaving a thread's function terminates the
    // program. CreateObject, Step and the IsMainThread test add one each, which makes 3.
    try {
      engine.CreateObject("X");
    } catch (const std::logic_error&) {
      ++refused;
    }
    try {
      engine.Step(0.1f);
    } catch (const std::logic_error&) {
      ++refused;
    }
    if (!Engine::IsMainThread()) ++refused;
  }).join();
  EXPECT_EQ(refused.load(), 3);
  EXPECT_TRUE(Engine::IsMainThread());
}

TEST_F(EngineTest, ResetDestroysEverythingAndRestartsTime) {
  ObjectHandle o = engine.CreateObject("A");
  // Surviving a scene unload does not protect an object from a reset.
  o->SetSurviveScene(true);
  o->AddComponent<Recorder>("a");
  engine.Step(0.5f);
  gEvents.clear();
  // Components still get OnDisable and OnDestroy from a reset, and the clock and frame count go
  // back to zero.
  Engine::Reset();
  EXPECT_FALSE(o);
  EXPECT_EQ(gEvents, (Events{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::time(), 0.0f);
}

}  // namespace
}  // namespace qz::engine
