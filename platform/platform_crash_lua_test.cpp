/*
 * Checks the crash report line from the script side: the record's defaults, a line written
 * directly, the log hook switched off and on, and a script error raised inside an engine frame.
 * Each test runs in a new VM on a reset engine and reads results back through script globals or
 * through a LogCapture. The capture has to exist before the logging it is meant to see.
 */
#include "platform/platform_crash_lua.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "platform/crash_report_behaviour.h"

using qz::engine::Engine;
using qz::engine::Log;
using qz::engine::LogCapture;
using qz::engine::LogType;

namespace {

// Owns the VM for one test and resets the engine on both sides of it, so that objects and hooks
// from one test do not reach the next.
class CrashLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine bindings go first because the crash bindings extend their Component class. The VM
    // is created last, once both sets are added and the engine is fresh.
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterPlatformCrashLua);
    Engine::Reset();
    vm_ = qz::lua::Vm::Create();
  }
  void TearDown() override {
    // Takes things down in the reverse order of SetUp: the VM, whose globals may hold engine
    // objects, closes before the engine is reset.
    vm_->Close();
    Engine::Reset();
  }

  // Counts the error entries that begin with the report's JSON prefix; rfind with position 0 is a
  // starts-with test. An ordinary error such as "unhooked" is in the capture too but is not
  // counted.
  std::size_t CrashLines(const LogCapture& cap) const {
    std::size_t n = 0;
    for (const auto& e : cap.Entries()) {
      if (e.type == LogType::Error && e.message.rfind("{\"cmd\":\"BuglyReport\"", 0) == 0) ++n;
    }
    return n;
  }
  std::string Str(const char* global) { return vm_->Global(global)->As<std::string>(); }

  std::shared_ptr<qz::lua::Vm> vm_;
};

TEST_F(CrashLuaTest, RecordHasItsDefaultsAndEveryMemberIsWritable) {
  vm_->DoString(R"(
    local info = LuaUsage.PostExceptionInfo()
    defaults = table.concat({info.cmd, info.method, tostring(info.type), '[' .. info.name .. info.reason ..
                             info.stack .. info.kv .. ']'}, ' ')
    info.cmd, info.method, info.type = 'c', 'm', 7
    info.name, info.reason, info.stack, info.kv = 'n', 'r', 's', 'k'
    written = table.concat({info.cmd, info.method, tostring(info.type), info.name, info.reason, info.stack, info.kv}, ' ')
    same_class = CS.LuaUsage.PostExceptionInfo == LuaUsage.PostExceptionInfo
  )");
  // The script joins the four text members between the brackets, so "[]" proves that all of them
  // start empty.
  EXPECT_EQ(Str("defaults"), "BuglyReport PostException 4 []");
  EXPECT_EQ(Str("written"), "c m 7 n r s k");
  EXPECT_TRUE(vm_->Global("same_class")->As<bool>());
}

TEST_F(CrashLuaTest, ScriptsWriteACrashLineDirectly) {
  LogCapture cap;
  // No component is created here, so the single entry comes from the static call and not from the
  // log hook. PostException sets only name, reason and stack; the other members show their
  // defaults.
  vm_->DoString("LuaUsage.PlatformTransfer.PostException('Lua', 'bad state', 'at hall.lua:3')");
  auto entries = cap.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, LogType::Error);
  EXPECT_EQ(entries[0].message,
            R"j({"cmd":"BuglyReport","method":"PostException","type":4,"name":"Lua","reason":"bad state","stack":"at hall.lua:3","kv":""})j");
}

TEST_F(CrashLuaTest, ScriptsTurnTheHookOffAndOn) {
  auto crash = Engine::Get().CreateObject("host")->AddComponent<CrashReportBehaviour>();
  vm_->SetGlobal("crash", crash);
  vm_->DoString("crash:UnRegLog()");
  {
    LogCapture cap;
    Log::Error("unhooked");
    EXPECT_EQ(CrashLines(cap), 0u);
  }
  // Two RegLog calls after one UnRegLog leave two registrations, so one logged error must give two
  // report lines.
  vm_->DoString("crash:RegLog(); crash:RegLog(); hooked_object = crash.gameObject.name");
  LogCapture cap;
  Log::Error("hooked twice");
  EXPECT_EQ(CrashLines(cap), 2u);
  EXPECT_EQ(Str("hooked_object"), "host");
}

// A script error that escapes an engine moment reaches the crash line with its message as the
// reason and its traceback as the stack, not both run together in the reason.
TEST_F(CrashLuaTest, ScriptErrorOfAnEngineMomentKeepsMessageAndTracebackApart) {
  // Raises a script error from Update, so that the exception leaves through the engine's frame
  // step and not through a call made by the test.
  class RunsScript : public qz::engine::Component {
   public:
    explicit RunsScript(std::shared_ptr<qz::lua::Vm> vm) : vm_(std::move(vm)) {}
    void Update() override { vm_->DoString("local function inner() error('bad table') end inner()", "hall"); }

   private:
    std::shared_ptr<qz::lua::Vm> vm_;
  };
  auto host = Engine::Get().CreateObject("host");
  host->AddComponent<CrashReportBehaviour>();
  host->AddComponent<RunsScript>(vm_);
  LogCapture cap;
  Engine::Get().Step(0.1f);
  std::vector<nlohmann::json> lines;
  for (const auto& e : cap.Entries()) {
    if (e.type == LogType::Error && e.message.rfind("{\"cmd\":\"BuglyReport\"", 0) == 0) {
      lines.push_back(nlohmann::json::parse(e.message));
    }
  }
  // Exactly one line is expected: the hook must not report the entry that it writes itself.
  ASSERT_EQ(lines.size(), 1u);
  const std::string reason = lines[0]["reason"];
  const std::string stack = lines[0]["stack"];
  EXPECT_EQ(lines[0]["name"], "Exception");
  EXPECT_NE(reason.find("bad table"), std::string::npos) << reason;
  EXPECT_EQ(reason.find("stack traceback"), std::string::npos) << reason;
  // The traceback must open the stack text, and it must name the nested function that raised the
  // error.
  EXPECT_EQ(stack.rfind("stack traceback:", 0), 0u) << stack;
  EXPECT_NE(stack.find("inner"), std::string::npos) << stack;
}

}  // namespace
