// The script-facing foundation, driven through the VM as the scripts use it.
#include "foundation/foundation_lua.h"

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/event_center.h"
#include "foundation/loom.h"
#include "foundation/qz_plat_constant.h"
#include "foundation/qz_simple_task.h"
#include "foundation/task_timer.h"

namespace {

using qz::engine::Engine;

// Gives each test a freshly reset engine and Loom and a VM of its own. Scripts leave their results
// in Lua globals, which the C++ side reads back with Global; a Lua local is gone when its Run call
// ends unless a function still holds it.
class FoundationLuaTest : public ::testing::Test {
 protected:
  // Both binding sets are added before the VM is created. The resets come first so that frames,
  // objects or threads left by an earlier test do not leak in.
  void SetUp() override {
    Engine::Reset();
    QZPlat::Loom::ResetForTests();
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterFoundationLua);
    vm_ = qz::lua::Vm::Create();
  }
  // Undoes SetUp in reverse: the VM closes while the engine still stands, then the worker threads
  // are ended, then the engine is reset.
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
    vm_->Close();
    QZPlat::Loom::ResetForTests();
    Engine::Reset();
  }

  void Run(std::string_view code) { vm_->DoString(code); }
  template <class T>
  T Global(std::string_view path) {
    auto v = vm_->Global(path);
    // A missing global throws with its path, so the failure names the script variable instead of
    // dereferencing an empty value.
    if (!v) throw std::runtime_error("no global " + std::string(path));
    return v->As<T>();
  }
  // Steps the engine until a Lua expression holds, or gives up after ten seconds of real time. The
  // limit is wall clock because worker threads run at their own pace, not by engine steps. The
  // condition is tested before the first step, so one that already holds costs no frame.
  bool StepUntil(std::string_view condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The "and true or false" turns nil into false. Assigning nil would leave no __probe global,
    // and Global would throw for a condition that is merely not met yet.
    const std::string probe = "__probe = (" + std::string(condition) + ") and true or false";
    for (;;) {
      Run(probe);
      if (Global<bool>("__probe")) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::Get().Step(0.05f);
    }
  }

  std::shared_ptr<qz::lua::Vm> vm_;
  qz::engine::LogCapture log_;
  std::string folder_;  // removed after the test when set
};

TEST_F(FoundationLuaTest, BaseContracts) {
  auto object = Engine::Get().CreateObject("probe");
  vm_->SetGlobal("probe", object);
  Run(R"(
    QZLogger.Log(nil, nil, nil)
    QZLogger.ErrorInfo("text", "a")
    QZLogger.LogException(nil)
    QZLogger.EnableLog(true)
    hasLogger = QZLogger.Instance ~= nil
    withHall = QZPlatConstant.isWithHall
    QZPlatConstant.IsQuitGame = true
    nilDestroyed = EngineObjectExtensions.IsDestroyed(nil)
    aliveDestroyed = probe:IsDestroyed()
  )");
  EXPECT_TRUE(Global<bool>("hasLogger"));
  EXPECT_TRUE(Global<bool>("withHall"));
  EXPECT_TRUE(QZPlatConstant::IsQuitGame);
  // The flag is a C++ static that outlives the VM, so it is put back for the tests that follow.
  QZPlatConstant::IsQuitGame = false;
  EXPECT_TRUE(Global<bool>("nilDestroyed"));
  EXPECT_FALSE(Global<bool>("aliveDestroyed"));
  Engine::Get().DestroyImmediate(object);
  // The script still holds probe after the native object is gone. Both spellings must answer true:
  // the method on the object and the static function reached through CS.
  Run("goneDestroyed = probe:IsDestroyed() and CS.EngineObjectExtensions.IsDestroyed(probe)");
  EXPECT_TRUE(Global<bool>("goneDestroyed"));
  EXPECT_EQ(log_.Count(), 0u);  // the facade writes nothing
}

TEST_F(FoundationLuaTest, RecordsAndGb2312Text) {
  // The process id keeps test processes running side by side apart. The member is set before the
  // folder is made, so TearDown removes it even when a later step throws.
  folder_ = (std::filesystem::temp_directory_path() / ("qz_found_lua_" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  vm_->SetGlobal("folder", folder_);
  // The C++ literal is raw, so the backslash escapes reach Lua, which reads them as decimal byte
  // values: "\200" is the single byte 200, not an octal number.
  Run(R"(
    local kit = Tools.QZNetToolKit.Instance
    gb = kit:StringToSbyteArray("中文")
    back = kit:SbyteArrayToString(gb .. "\0tail")
    whole = #kit:ByteArrayToString("ab\0cd")
    viaCodec = kit.Gb2312:GetString(gb)
    big = kit:BytesToInt("\0\0\1\2")
    local ints = kit:BytesToIntArray("\2\1\0\0\3\0\0\0")
    intsText = ints[1] .. "," .. ints[2]
    intSize = kit:ObjectSize("System.Int32")
    local rec = kit:BytesToStruct("\7\0\0\0", "System.Int32")
    recValue = rec.m_value
    recBytes = kit:StructToBytes(rec) == "\7\0\0\0"
    shortIsNil = kit:BytesToStruct("\7\0", "System.Int32") == nil
    atStart = kit:BytesToStruct("xx\9\0\0\0", 2, "System.Int32").m_value
    numeric = kit:IsInteger("0123") and not kit:IsInteger("1.5") and not kit:IsInteger(nil)
    split = kit:SliptString("a@b")
    badLength = not pcall(kit.BytesToIntArray, kit, "12345")
    unknownType = not pcall(kit.ObjectSize, kit, "NoSuchRecord")
    own = Tools.QZNetToolKit():SbyteTrim("ab\0c")
    sizeOk = kit:AssertSize(4, "System.Int32") and not kit:AssertSize(5, "System.Int32")
    local list = kit:BytesToStructArray("\1\0\0\0\2\0\0\0", "System.Int32")
    listText = #list .. ":" .. list[1].m_value .. "," .. list[2].m_value
    oddIsNil = kit:BytesToStructArray("\1\0\0", "System.Int32") == nil
    signedSame = kit:SbyteToByte("\255") == "\255" and kit:byteToSbyte("\200") == "\200"
    kit:CreateFile(folder, "once.bin", "first", 5)
    kit:CreateFile(folder, "once.bin", "second", 6)
    missingFolder = not pcall(kit.CreateFile, kit, folder .. "/none/deeper", "x.bin", "x", 1)
    kit:DestroySelf()
    stillUsable = kit:StringToSbyteArray("a") == "a"
  )");
  EXPECT_TRUE(Global<bool>("sizeOk"));
  EXPECT_EQ(Global<std::string>("listText"), "2:1,2");
  // Three bytes are not a whole number of 4-byte records, which gives nil here, while
  // BytesToIntArray raises an error for its five bytes.
  EXPECT_TRUE(Global<bool>("oddIsNil"));
  // A Lua string holds plain bytes, so the signed and unsigned conversions leave 255 and 200 as
  // they were.
  EXPECT_TRUE(Global<bool>("signedSame"));
  EXPECT_TRUE(Global<bool>("missingFolder"));
  // DestroySelf on the shared toolkit must not disable it, since other scripts reach the same
  // Instance.
  EXPECT_TRUE(Global<bool>("stillUsable"));
  {
    std::ifstream in(folder_ + "//once.bin", std::ios::binary);
    // The second CreateFile call with the same name left the file alone: the content is still the
    // first five bytes.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first");
  }
  // GB2312 takes two bytes for each of the two characters, so four bytes come back rather than the
  // six of UTF-8.
  EXPECT_EQ(Global<std::string>("gb"), "\xD6\xD0\xCE\xC4");
  // Decoding stops at the zero byte, so "tail" is dropped.
  EXPECT_EQ(Global<std::string>("back"), "中文");
  // This conversion does not stop at a zero byte: two letters, the zero and two letters make 5.
  EXPECT_EQ(Global<int>("whole"), 5);
  EXPECT_EQ(Global<std::string>("viaCodec"), "中文");
  // BytesToInt reads the high byte first: 0, 0, 1, 2 is 1 * 256 + 2 = 258.
  EXPECT_EQ(Global<int>("big"), 258);
  // BytesToIntArray reads the low byte first, the opposite of BytesToInt: 2, 1, 0, 0 is 2 + 1 *
  // 256 = 258, and 3, 0, 0, 0 is 3.
  EXPECT_EQ(Global<std::string>("intsText"), "258,3");
  EXPECT_EQ(Global<int>("intSize"), 4);
  EXPECT_EQ(Global<int>("recValue"), 7);
  EXPECT_TRUE(Global<bool>("recBytes"));
  // Two bytes cannot fill a 4-byte record; the answer is nil, not an error.
  EXPECT_TRUE(Global<bool>("shortIsNil"));
  // The offset counts from 0, unlike Lua indexes: 2 skips the two letters and reads 9, 0, 0, 0.
  EXPECT_EQ(Global<int>("atStart"), 9);
  EXPECT_TRUE(Global<bool>("numeric"));
  // Each piece is followed by a newline, the last one included.
  EXPECT_EQ(Global<std::string>("split"), "a\nb\n");
  EXPECT_TRUE(Global<bool>("badLength"));
  EXPECT_TRUE(Global<bool>("unknownType"));
  EXPECT_EQ(Global<std::string>("own"), "ab");
}

TEST_F(FoundationLuaTest, ThreadFacadeRunsScriptFunctionsOnTheMainThread) {
  Run(R"(
    local Loom = QZPlat.Loom
    Loom.Init()
    order = {}
    Loom.QueueOnMainThread(function() order[#order + 1] = "queued" end)
    Loom.QueueOnMainThread(function() order[#order + 1] = "delayed" end, 0.2)
    Loom.StartSingleThread(function() threadOnMain = Loom.CheckIfMainThread() end,
                           System.Threading.ThreadPriority.Lowest, true)
    Loom.StartSingleThread(function(arg) threadArg = arg end, 42, CS.System.Threading.ThreadPriority.Normal, true)
    Loom.StartSingleThread(function() error("script thread failed") end, System.Threading.ThreadPriority.Normal, true)
    returned = Loom.DispatchToMainThreadReturn(function() return 5 end, true)
    dispatched = false
    Loom.DispatchToMainThread(function() dispatched = true end, false, true)
    Loom.WaitForSeconds(1)
  )");
  // The script already runs on the main thread, so the function is called in place and its result
  // is there before Run returns.
  EXPECT_EQ(Global<int>("returned"), 5);
  EXPECT_TRUE(Global<bool>("dispatched"));  // on the main thread: at once
  // The delayed entry needs 0.2 s of engine time, about four steps of 0.05 s, so #order reaches 2
  // only after several frames. The thread functions also need steps, because their calls pass
  // through the main-thread queue.
  EXPECT_TRUE(StepUntil("threadOnMain == true and threadArg == 42 and #order == 2"));
  Run("first = order[1]");
  EXPECT_EQ(Global<std::string>("first"), "queued");
  // An error raised in a script thread function ends up in the log and does not break the frame
  // that ran it.
  EXPECT_TRUE(log_.Contains(qz::engine::LogType::Error, "script thread failed"));
  // WaitForSeconds was called from the main thread, so it logged this line and returned without
  // sleeping.
  EXPECT_TRUE(log_.Contains(qz::engine::LogType::Log, "Its not allowed to put the MainThread to sleep!"));
  Run("frame = QZPlat.MainThreadDispatcher.currentFrame; pending = QZPlat.MainThreadDispatcher.IsEnable()");
  EXPECT_GT(Global<int>("frame"), 0);
  EXPECT_FALSE(Global<bool>("pending"));
}

TEST_F(FoundationLuaTest, ThreadPoolRunsScriptWorkersOnTheMainThread) {
  Run(R"(
    local Loom = QZPlat.Loom
    local workers = {}
    for i = 1, 4 do
      workers[i] = { id = i, ExecuteWork = function(self)
        self.onMain = Loom.CheckIfMainThread()
        if self.id == 3 then error("worker 3 failed") end
      end }
    end
    doneCount = 0
    scheduler = Loom.StartMultithreadedWorkerObjects(workers, function(all) completed = #all end,
                                                     function(w) doneCount = doneCount + 1 end, 2)
    busy = scheduler.IsBusy
    named = Loom.CreateThreadPoolScheduler("Pool").gameObject.name
    unnamed = Loom.CreateThreadPoolScheduler(nil).gameObject.name
    allOnMain = function()
      for _, w in ipairs(workers) do if not w.onMain then return false end end
      return true
    end
  )");
  // This cannot race with the pool: ExecuteWork needs the main thread, which has not stepped the
  // engine since the workers were started, so none of them can have finished.
  EXPECT_TRUE(Global<bool>("busy"));
  EXPECT_EQ(Global<std::string>("named"), "Pool");
  EXPECT_EQ(Global<std::string>("unnamed"), "ThreadPoolScheduler");
  // Worker 3 sets onMain before it fails, and a failed worker still counts as done. That is why
  // doneCount reaches 4 and the completion callback gets the whole list of 4.
  EXPECT_TRUE(StepUntil("completed == 4 and doneCount == 4 and allOnMain()"));
  EXPECT_TRUE(log_.Contains(qz::engine::LogType::Error, "worker 3 failed"));
  // Progress is a fraction, so 1 means 4 of 4 workers, with the failed one counted.
  Run("idle = not scheduler.IsBusy and scheduler.Progress == 1");
  EXPECT_TRUE(Global<bool>("idle"));
}

TEST_F(FoundationLuaTest, EventBus) {
  // The script reaches the bus through EventCenter.Instance, so the component has to exist before
  // the script runs.
  Engine::Get().CreateObject("bus")->AddComponent<EventHandleModel::EventCenter>();
  Run(R"(
    local bus = EventHandleModel.EventCenter.Instance
    heard = {}
    local function onLogin(evt) heard[#heard + 1] = evt:ToSring() end
    added = bus:AddEventListener(1, onLogin, false)
    addedAgain = bus:AddEventListener(1, onLogin, false)
    bus:AddEventListenerPermanently(1, function(evt) heard[#heard + 1] = "first" end)
    evt = { EventType = 1, ToSring = function(self) return "login" end,
            DestroySelf = function(self) self.destroyed = true end }
    bus:TriggerEvent(evt)
    nilRefused = not pcall(bus.TriggerEvent, bus, nil)
    removeLater = function() removed = bus:RemoveEventListener(1, onLogin) end
  )");
  EXPECT_TRUE(Global<bool>("added"));
  // The identity comes from the Lua function, not from the wrapper made for each call, so passing
  // onLogin twice is recognised as a duplicate.
  EXPECT_FALSE(Global<bool>("addedAgain"));
  EXPECT_TRUE(Global<bool>("nilRefused"));
  // TriggerEvent only queues the event; delivery and DestroySelf happen in a later step. Waiting
  // for the destroyed mark therefore means that both listeners have been called.
  EXPECT_TRUE(StepUntil("evt.destroyed == true"));
  // onLogin was local to the earlier chunk and cannot be named here. The global removeLater still
  // holds it, and removal needs that very function.
  Run("text = table.concat(heard, ',') removeLater()");
  // The permanent listener is heard first although it was added second.
  EXPECT_EQ(Global<std::string>("text"), "first,login");
  EXPECT_TRUE(Global<bool>("removed"));
  Run(R"(
    local r = EventHandleModel.EventReceiver()
    unsetType = r.EventType == nil
    r.EventType = 7
    receiverType = r.EventType
    count = 0
    r:AddHandler(function(e) count = count + 1 end)
    r:BoardcastEvent({ EventType = 7 })
    alive = EventHandleModel.EventCenter.Alive
    local bus = EventHandleModel.EventCenter.Instance
    filtered = {}
    bus:AddEventListenerPermanently(2, function(e) filtered[#filtered + 1] = e.name end)
    bus:AddEventListener(3, function(e) filtered[#filtered + 1] = e.name end, false)
    local function event(t, name)
      return { EventType = t, name = name, ToSring = function() return name end,
               DestroySelf = function(self) self.gone = (self.gone or 0) + 1 end }
    end
    kept, dropped = event(2, "kept"), event(3, "dropped")
    bus:TriggerEvent(kept)
    bus:TriggerEvent(dropped)
    bus:ProcessAndFilter()
    filteredText = table.concat(filtered, ",") .. ":" .. kept.gone .. dropped.gone
    bus:TriggerEvent(event(3, "cleared"))
    bus:Clear()
    bus:BoardCastEvent()
    bus:BoardCastEvent(event(2, "direct"))
    afterClear = table.concat(filtered, ",")
    removedPermanent = bus:RemoveEventListenerPermanently(2, function() end)
  )");
  // ProcessAndFilter delivers type 2, which has a permanent listener, and drops type 3, which has
  // only an ordinary one. Both events are destroyed once: the "11" is two counts of 1, not eleven.
  EXPECT_EQ(Global<std::string>("filteredText"), "kept:11");
  // Clear discards the queued "cleared" event, so the broadcast without an argument adds nothing.
  // The permanent listener of type 2 survives Clear and hears "direct", which is delivered at once
  // without queuing.
  EXPECT_EQ(Global<std::string>("afterClear"), "kept,direct");
  // The function passed for removal is a new one with its own identity, so nothing matches and the
  // listener stays.
  EXPECT_FALSE(Global<bool>("removedPermanent"));
  // A script reads nil for a type that was not set, where the C++ EventType throws.
  EXPECT_TRUE(Global<bool>("unsetType"));
  EXPECT_EQ(Global<int>("receiverType"), 7);
  // The event table here has only EventType: handing it to a receiver needs neither ToSring nor
  // DestroySelf.
  EXPECT_EQ(Global<int>("count"), 1);
  EXPECT_TRUE(Global<bool>("alive"));
}

TEST_F(FoundationLuaTest, ScriptFunctionStartedAsACoroutineOnABehaviour) {
  // TaskTimer serves only as some behaviour to start coroutines on; its timer plays no part here.
  auto timer = Engine::Get().CreateObject("timer")->AddComponent<TaskTimer>();
  vm_->SetGlobal("behaviour", timer);
  Run(R"(
    steps, again = 0, 0
    co = behaviour:StartCoroutine(function()
      steps = steps + 1
      coroutine.yield()       -- the next frame
      steps = steps + 1
      coroutine.yield(0.2)    -- 0.2 s of engine time
      steps = steps + 1
    end)
    firstStep = steps
    -- each start is a fresh coroutine of the function; this one is stopped after its first step
    local loop = function() while true do again = again + 1; coroutine.yield() end end
    stopped = behaviour:StartCoroutine(loop)
    behaviour:StopCoroutine(stopped)
  )");
  // StartCoroutine runs the function up to its first yield before it returns.
  EXPECT_EQ(Global<int>("firstStep"), 1);
  Engine::Get().Step(0.05f);
  EXPECT_EQ(Global<int>("steps"), 2);
  EXPECT_TRUE(StepUntil("steps == 3"));
  // The loop ran once inside StartCoroutine and was stopped at its first yield, so the frames
  // stepped since have not added to the count.
  EXPECT_EQ(Global<int>("again"), 1);
  EXPECT_THROW(Run("behaviour:StartCoroutine(nil)"), qz::lua::LuaError);
}

TEST_F(FoundationLuaTest, TimedJobsAndOneShotTasks) {
  auto timer = Engine::Get().CreateObject("timer")->AddComponent<TaskTimer>();
  Engine::Get().Step(0.05f);  // start moment
  vm_->SetGlobal("timer", timer);
  Run(R"(
    fired = 0
    local id = timer:AddJob(function() fired = fired + 1 end, 0.1, true)
    timer:RestoreJob(id)
    found = timer:FindJob(id)
    finished = false
    steps = 0
    taskFn = function()
      steps = steps + 1
      coroutine.yield()
      steps = steps + 1
      coroutine.yield(0.2)
      steps = steps + 1
    end
    Tools.QZSimpleTask.StartTask(taskFn, function() finished = true end)
  )");
  EXPECT_TRUE(Global<bool>("found"));
  // The repeating job goes on firing while the task finishes, so its count may pass 3; an exact
  // comparison could miss the moment.
  EXPECT_TRUE(StepUntil("fired >= 3 and finished"));
  EXPECT_EQ(Global<int>("steps"), 3);
  // StartTask makes its own object with this name, which is the way to reach the component from
  // here.
  auto taskObject = Engine::Get().Find("SimpleTask");
  ASSERT_TRUE(taskObject);
  vm_->SetGlobal("simpleTask", taskObject->GetComponent<Tools::QZSimpleTask>());
  Run(R"(
    sameTask = simpleTask.Task == taskFn
    finished, steps = false, 0
    simpleTask:StartWork()  -- the stored task runs again from its start
  )");
  // Task hands back the same Lua function, not a wrapper, so the comparison in Lua holds.
  EXPECT_TRUE(Global<bool>("sameTask"));
  // StartWork makes a new coroutine from the stored function. The count was set back to 0, so
  // reaching 3 again shows that the three steps ran from the top.
  EXPECT_TRUE(StepUntil("finished and steps == 3"));
  Run(R"(
    local full = {}
    timer:RemoveAllJob()
    for i = 1, 10 do full[i] = timer:AddJob(function() end, 1, false) end
    eleventh = timer:AddJob(function() end, 1, false)
    paused = timer:PauseJob(full[1]) and timer:RestoreJob(full[1])
    removed = timer:RemoveJob(full[1]) and not timer:RemoveJob(full[1]) and not timer:FindJob(full[1])
    timer:SetListCount(3)
    listCount = timer.ListCount
    timer:StopTimer()
    nowRan = false
    local id = timer:AddJob(function() nowRan = true end, 0.5, false)
    didNow = timer:DoJobNow(id)
    timer:PauseTimer()
    playing = timer.isPlay
    timer:StartTimer()
  )");
  // Ten jobs fill the timer and the next AddJob answers -1. RemoveAllJob came first because the
  // repeating job from above still took a place.
  EXPECT_EQ(Global<int>("eleventh"), -1);
  EXPECT_TRUE(Global<bool>("paused"));
  // Removing a job a second time answers false, and so does looking for it afterwards.
  EXPECT_TRUE(Global<bool>("removed"));
  EXPECT_EQ(Global<float>("listCount"), 3.0f);
  EXPECT_FALSE(Global<bool>("didNow"));  // its countdown has not begun: it stands at 0
  EXPECT_FALSE(Global<bool>("nowRan"));
  // isPlay was read between PauseTimer and StartTimer, so it shows the paused state.
  EXPECT_FALSE(Global<bool>("playing"));
  Run("timer:Dispose()");
  Engine::Get().Step(0.05f);
  // After Dispose and one step the component is gone, and the C++ handle tests false instead of
  // dangling.
  EXPECT_FALSE(timer);
}

}  // namespace
