/*
 * Runs boot texts through a real engine frame and then looks at the VM and the captured log. The
 * fixture adds a ScriptExecutor to a new object and steps the engine once; the tests read Lua
 * globals to see how far the text got. Where log entries matter, the LogCapture is created before
 * the boot so that it sees them.
 */
#include "script_host/script_executor.h"

#include <gtest/gtest.h>

#include "binding/vm.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "script_host/lua_env_manager.h"
#include "script_host/script_host_test_support.h"

namespace LuaUsage {
namespace {

using qz::engine::Engine;
using qz::engine::LogCapture;
using qz::engine::LogType;

class BootTest : public testing::ScriptHostTest {
 protected:
  void Boot(const std::string& text) {
    // The text has to be set before Step, because that frame starts the component and runs it.
    auto boot = Engine::Get().CreateObject("Boot")->AddComponent<ScriptExecutor>();
    boot->_scriptText = text;
    Engine::Get().Step(0.016f);
  }
};

TEST_F(BootTest, EmptyBootTextCreatesNoHost) {
  Boot("");
  // Alive is asked here because Instance would create the host that must not exist.
  EXPECT_FALSE(LuaEnvManager::Alive());
}

TEST_F(BootTest, BootTextRunsAsChunkWithTheHostReady) {
  Boot("alive = LuaUsage.LuaEnvManager.Alive; where = debug.getinfo(1, 'S').source");
  ASSERT_TRUE(LuaEnvManager::Alive());
  auto vm = LuaEnvManager::Instance()->LuaEnv();
  EXPECT_TRUE(vm->Global("alive")->As<bool>());
  EXPECT_EQ(vm->Global("where")->As<std::string>(), "chunk");
}

TEST_F(BootTest, ByteOrderMarkAndHashLineOfABootFileAreSkipped) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"mark", "\xEF\xBB\xBFran = 'mark'; line = debug.getinfo(1, 'l').currentline"},
      {"hash", "#!/usr/bin/env lua\nran = 'hash'; line = debug.getinfo(1, 'l').currentline"},
      {"both", "\xEF\xBB\xBF# boot\r\nran = 'both'; line = debug.getinfo(1, 'l').currentline"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    Boot(c.text);
    EXPECT_EQ(capture.Count(LogType::Exception), 0) << c.name;
    auto vm = LuaEnvManager::Instance()->LuaEnv();
    ASSERT_TRUE(vm->Global("ran")) << c.name;
    EXPECT_EQ(vm->Global("ran")->As<std::string>(), c.name);
    EXPECT_EQ(vm->Global("line")->As<int>(), std::string(c.name) == "mark" ? 1 : 2) << "lines keep their numbers";
    // The cases share one VM, so a leftover `ran` would let the next case pass its ASSERT_TRUE
    // without running.
    vm->DoString("ran = nil");
  }
}

TEST_F(BootTest, SyntaxErrorLeavesOneExceptionEntryAndNothingElse) {
  LogCapture cap;
  Boot("x = 1\nthis is not lua");
  EXPECT_EQ(cap.Count(LogType::Exception), 1u);
  // A syntax error stops the whole chunk from compiling, so not even the valid first line runs.
  EXPECT_FALSE(LuaEnvManager::Instance()->LuaEnv()->Global("x").has_value());
  Engine::Get().Step(0.016f);
  EXPECT_EQ(cap.Count(LogType::Exception), 1u) << "no retry";
}

TEST_F(BootTest, RuntimeErrorKeepsWhatRanBefore) {
  LogCapture cap;
  Boot("before = true\nerror('boot failed')\nafter = true");
  EXPECT_EQ(cap.Count(LogType::Exception), 1u);
  EXPECT_TRUE(cap.Contains(LogType::Exception, "boot failed"));
  // The crash hook was in place before the boot text ran.
  EXPECT_TRUE(cap.Contains(LogType::Error, "\"name\":\"Exception\""));
  auto vm = LuaEnvManager::Instance()->LuaEnv();
  EXPECT_TRUE(vm->Global("before")->As<bool>());
  EXPECT_FALSE(vm->Global("after").has_value());
}

TEST_F(BootTest, ASecondBootComponentReusesTheHostVm) {
  Boot("count = (count or 0) + 1");
  Boot("count = (count or 0) + 1");
  // A new VM for the second component would start from nil again and leave 1.
  EXPECT_EQ(LuaEnvManager::Instance()->LuaEnv()->Global("count")->As<int>(), 2);
}

TEST_F(BootTest, RunInMainFromAScriptRunsOnALaterFrame) {
  Boot(R"(
    log = {}
    local host = LuaUsage.LuaEnvManager.Instance
    host:RunInMain(function() log[#log + 1] = 'first' end)
    host:RunInMain(function() log[#log + 1] = 'second' end)
    bytes = LuaUsage.LuaEnvManager.wahaha1('plain')
  )");
  auto vm = LuaEnvManager::Instance()->LuaEnv();
  Engine::Get().Step(0.016f);
  // At most one, not exactly one: the test leaves open on which frame the first action runs, but
  // two by now would mean that both ran in one frame.
  EXPECT_LE(vm->GlobalTable("log")->Length(), 1u) << "one action per frame";
  Engine::Get().Step(0.016f);
  Engine::Get().Step(0.016f);
  EXPECT_EQ(vm->GlobalTable("log")->Length(), 2u);
  EXPECT_EQ(vm->GlobalTable("log")->Get<std::string>(1), "first");
  EXPECT_EQ(vm->Global("bytes")->As<std::string>(), "plain");
}

}  // namespace
}  // namespace LuaUsage
