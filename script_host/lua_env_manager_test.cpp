#include "script_host/lua_env_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "binding/lua_error.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "platform/crash_report_behaviour.h"
#include "platform/platform_components.h"
#include "platform/platform_crash_lua.h"
#include "script_host/script_host_components.h"
#include "script_host/script_host_test_support.h"
#include "script_host/sync_thread_invoke.h"
#include "tools/scramble/scramble.h"

namespace LuaUsage {

using qz::engine::Engine;
using qz::engine::LogCapture;
using qz::engine::LogType;
using testing::Bytes;

namespace {

using Key = qz::tools::ScrambleKey;
constexpr Key kEvenKey = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9};   // first byte even
constexpr Key kOddOddKey = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAB};  // both odd

const std::string kScriptHeader = "-------------\r\n";
const std::string kSchemaHeader = "/////////////\r\n";

std::string Str(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

class HostTest : public testing::ScriptHostTest {};

// --- descrambler ---

TEST(Descramble, BuffersThatAreNotScrambledComeBackUnchanged) {
  const std::vector<std::vector<std::uint8_t>> cases = {
      {},
      {0x14, 0x12, 0x08},
      {0x14, 0x12, 0x08, 0x07},
      {0x14, 0x12, 0x08, 0x07, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},  // magic, 14 bytes
      Bytes("print('plain module, long enough to be scrambled if it had the magic')"),
      {0x14, 0x12, 0x08, 0x06, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
  };
  for (const auto& original : cases) {
    auto copy = original;
    EXPECT_EQ(LuaEnvManager::wahaha1(copy), original);
    copy = original;
    EXPECT_EQ(LuaEnvManager::wahaha2(copy), original);
  }
}

TEST(Descramble, ThirtyBytesScrambleNothingAndGetTheHeader) {
  const std::string payload = "abcdefghijklmno";  // 15 bytes: the plain tail only
  auto bytes = qz::tools::Scramble(Bytes(payload), kEvenKey);
  ASSERT_EQ(bytes.size(), 30u);
  EXPECT_EQ(Str(LuaEnvManager::wahaha1(bytes)), kScriptHeader + payload);
}

TEST(Descramble, KeyPositionsAndReversalRules) {
  // Built by hand, independent of the writer: 20 scrambled bytes of 0x00, then a 15-byte tail.
  struct Case {
    Key key;
    bool reversed;
  };
  const Case cases[] = {
      {kEvenKey, false},
      {kOddOddKey, true},
      {{0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0x02}, false},  // only the first byte odd
      {{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0x03}, false},  // only the last byte odd
  };
  for (const auto& c : cases) {
    Key effective = c.key;
    if (c.reversed) std::reverse(effective.begin(), effective.end());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(50);
    for (std::uint8_t b : {0x14, 0x12, 0x08, 0x07, 0xEE}) bytes.push_back(b);
    bytes.insert(bytes.end(), c.key.begin(), c.key.end());
    for (int i = 0; i < 20; ++i) bytes.push_back(effective[i % 10]);  // XOR with itself gives 0
    const std::string tail = "tail-stays-as-is";
    bytes.insert(bytes.end(), tail.begin(), tail.begin() + 15);
    LuaEnvManager::wahaha1(bytes);
    EXPECT_EQ(Str(bytes).substr(0, 15), kScriptHeader);
    EXPECT_EQ(bytes[15], 0) << "position 15 uses the first key byte";
    EXPECT_EQ(bytes[25], 0) << "position 25 uses the first key byte again";
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 15, bytes.begin() + 35), std::vector<std::uint8_t>(20, 0));
    EXPECT_EQ(Str(bytes).substr(35), tail.substr(0, 15));
  }
}

TEST(Descramble, LongBufferRoundTripsAndKeepsItsTail) {
  std::string payload;
  for (int i = 0; i < 5000; ++i) payload += static_cast<char>('a' + i % 26);
  for (const auto& key : {kEvenKey, kOddOddKey}) {
    auto bytes = qz::tools::Scramble(Bytes(payload), key, 0x5A);
    EXPECT_EQ(Str(bytes).substr(bytes.size() - 15), payload.substr(payload.size() - 15));
    EXPECT_EQ(Str(LuaEnvManager::wahaha2(bytes)), kSchemaHeader + payload);
  }
}

TEST_F(HostTest, WahahaReadsAFileAndAMissingFileIsAnError) {
  WriteFile(root_ / "m.luac", qz::tools::Scramble(Bytes("return 'from a scrambled file'"), kOddOddKey));
  EXPECT_EQ(Str(LuaEnvManager::wahaha((root_ / "m.luac").string())), kScriptHeader + "return 'from a scrambled file'");
  EXPECT_THROW(LuaEnvManager::wahaha((root_ / "none.luac").string()), std::runtime_error);
}

// --- creation ---

TEST_F(HostTest, FirstInstanceBuildsTheHostObjectAndTheSecondReturnsIt) {
  EXPECT_FALSE(LuaEnvManager::Alive());
  auto host = LuaEnvManager::Instance();
  ASSERT_TRUE(host);
  EXPECT_TRUE(LuaEnvManager::Alive());
  auto obj = Engine::Get().Find("LuaEnvManager");
  ASSERT_TRUE(obj);
  EXPECT_TRUE(obj->GetComponent<LuaEnvManager>());
  EXPECT_TRUE(obj->GetComponent<SyncThreadInvoke>());
  EXPECT_TRUE(obj->GetComponent<CrashReportBehaviour>());
  EXPECT_TRUE(obj->surviveScene());
  EXPECT_TRUE(host->LuaEnv());
  EXPECT_EQ(host->NativeSrcRoot(), (root_ / "data").string() + "/NativeFiles/Android/Src/");
  EXPECT_EQ(LuaEnvManager::Instance(), host);
}

TEST_F(HostTest, ScriptsSeeTheHostAsAComponentOfItsObject) {
  auto host = LuaEnvManager::Instance();
  host->LuaEnv()->DoString(R"(
    local h = LuaUsage.LuaEnvManager.Instance
    object_name, enabled = h.gameObject.name, h.enabled
    same = CS.LuaUsage.LuaEnvManager.Instance == h
  )");
  EXPECT_EQ(host->LuaEnv()->Global("object_name")->As<std::string>(), "LuaEnvManager");
  EXPECT_TRUE(host->LuaEnv()->Global("enabled")->As<bool>());
  EXPECT_TRUE(host->LuaEnv()->Global("same")->As<bool>());
}

// The host's own queue and crash component, found the way a script finds any component.
TEST_F(HostTest, ScriptsReachTheHostsQueueAndCrashComponentByName) {
  RegisterScriptHostComponents();
  RegisterPlatformComponents();
  qz::lua::Bindings::Add(&RegisterPlatformCrashLua);
  auto host = LuaEnvManager::Instance();
  host->LuaEnv()->DoString(R"(
    local object = GameObject.Find("LuaEnvManager")
    queue = object:GetComponent("SyncThreadInvoke")
    queue_class = getmetatable(queue).__name
    same_queue = object:GetComponent("LuaUsage.SyncThreadInvoke") == queue
    ran = 0
    queue:PushInvoke(function() ran = ran + 1 end)
    queue:PushInvoke(function() ran = ran + 10 end)
    crash = object:GetComponent("CrashReportBehaviour")
    crash_class = getmetatable(crash).__name
    crash:UnRegLog()
  )");
  auto& vm = *host->LuaEnv();
  EXPECT_EQ(vm.Global("queue_class")->As<std::string>(), "LuaUsage.SyncThreadInvoke");
  EXPECT_TRUE(vm.Global("same_queue")->As<bool>());
  EXPECT_EQ(vm.Global("crash_class")->As<std::string>(), "CrashReportBehaviour");
  Engine::Get().Step(0.016f);
  EXPECT_EQ(vm.Global("ran")->As<int>(), 1) << "the host's queue runs one action per frame";
  Engine::Get().Step(0.016f);
  EXPECT_EQ(vm.Global("ran")->As<int>(), 11);

  const auto crashLines = [](const LogCapture& cap) {
    int n = 0;
    for (const auto& e : cap.Entries()) n += e.message.rfind("{\"cmd\":\"BuglyReport\"", 0) == 0 ? 1 : 0;
    return n;
  };
  {
    LogCapture cap;
    qz::engine::Log::Error("while the script has the hook off");
    EXPECT_EQ(crashLines(cap), 0);
  }
  vm.DoString("crash:RegLog()");
  LogCapture cap;
  qz::engine::Log::Error("hooked again by the script");
  EXPECT_EQ(crashLines(cap), 1);
}

TEST_F(HostTest, InstanceOffTheMainThreadCreatesNothing) {
  bool threw = false;
  std::thread([&] {
    try {
      LuaEnvManager::Instance();
    } catch (const std::logic_error&) {
      threw = true;
    }
  }).join();
  EXPECT_TRUE(threw);
  EXPECT_FALSE(Engine::Get().Find("LuaEnvManager"));
}

TEST_F(HostTest, DestroySelfEndsAliveAtOnceAndTheNextInstanceHasAFreshVm) {
  auto first = LuaEnvManager::Instance();
  first->LuaEnv()->DoString("marker = 42");
  bool ran = false;
  first->RunInMain([&] { ran = true; });
  LuaEnvManager::DestroySelf();
  EXPECT_FALSE(LuaEnvManager::Alive());
  EXPECT_FALSE(LuaEnvManager::RunInMainIfAlive([] {}));
  auto second = LuaEnvManager::Instance();
  EXPECT_NE(first, second);
  EXPECT_FALSE(second->LuaEnv()->Global("marker").has_value());
  Engine::Get().Step(0.016f);
  Engine::Get().Step(0.016f);
  EXPECT_FALSE(first) << "the old object goes at the end of the frame";
  EXPECT_FALSE(ran) << "actions left in the old queue never run";
  LuaEnvManager::DestroySelf();
  LuaEnvManager::DestroySelf();  // harmless
}

TEST_F(HostTest, RunInMainIfAliveFromAnotherThreadReachesTheMainThread) {
  EXPECT_FALSE(LuaEnvManager::RunInMainIfAlive([] {}));
  LuaEnvManager::Instance();
  std::thread::id ran_on;
  std::thread([&] { EXPECT_TRUE(LuaEnvManager::RunInMainIfAlive([&] { ran_on = std::this_thread::get_id(); })); }).join();
  Engine::Get().Step(0.016f);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST_F(HostTest, MemberRunInMainFromAnotherThreadReachesTheMainThread) {
  auto host = LuaEnvManager::Instance();
  LuaEnvManager* raw = &*host;
  std::thread::id ran_on;
  std::thread([&] { raw->RunInMain([&] { ran_on = std::this_thread::get_id(); }); }).join();
  Engine::Get().Step(0.016f);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

// --- module loader ---

TEST_F(HostTest, BuiltInAssetWinsOverADownloadedFile) {
  WriteFile(Asset("a/b.lua"), "return 'asset'");
  WriteFile(ScriptRoot() / "a" / "b.luac", "return 'file'");
  auto host = LuaEnvManager::Instance();
  host->LuaEnv()->DoString("result = require 'a.b'");
  EXPECT_EQ(host->LuaEnv()->Global("result")->As<std::string>(), "asset");
}

TEST_F(HostTest, EarlierPlaceWinsOverALaterOne) {
  struct Case {
    bool asset, root, resources;
    std::string expected;
  };
  const Case cases[] = {
      {true, false, true, "asset"},
      {false, true, true, "root"},
      {true, true, true, "asset"},
  };
  auto host = LuaEnvManager::Instance();
  int n = 0;
  for (const auto& c : cases) {
    const std::string module = "w" + std::to_string(n++);
    if (c.asset) WriteFile(Asset("p/" + module + ".lua"), "return 'asset'");
    if (c.root) WriteFile(ScriptRoot() / "p" / (module + ".luac"), "return 'root'");
    if (c.resources) WriteFile(ScriptRoot() / "Resources" / "p" / (module + ".luac"), "return 'resources'");
    host->LuaEnv()->DoString("result = require 'p." + module + "'");
    EXPECT_EQ(host->LuaEnv()->Global("result")->As<std::string>(), c.expected) << module;
  }
}

TEST_F(HostTest, LoaderPlacesInOrder) {
  struct Case {
    std::string where;  // "root" or "resources"
    bool scrambled;
  };
  const Case cases[] = {{"root", false}, {"root", true}, {"resources", false}, {"resources", true}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string module = "m" + std::to_string(n++);
    const std::string code = "return '" + c.where + (c.scrambled ? " scrambled" : " plain") + " module of some length'";
    auto bytes = c.scrambled ? qz::tools::Scramble(Bytes(code), kOddOddKey) : Bytes(code);
    auto dir = c.where == "root" ? ScriptRoot() / "pkg" : ScriptRoot() / "Resources" / "pkg";
    WriteFile(dir / (module + ".luac"), bytes);
    auto host = LuaEnvManager::Instance();
    auto loaded = host->NativeOrInnerLoader("pkg." + module);
    ASSERT_TRUE(loaded) << module;
    EXPECT_EQ(Str(*loaded), c.scrambled ? kScriptHeader + code : code) << module;
    host->LuaEnv()->DoString("result = require 'pkg." + module + "'");
    EXPECT_EQ(host->LuaEnv()->Global("result")->As<std::string>(), code.substr(8, code.size() - 9));
  }
}

// Module files saved with a byte-order mark or a "#" first line load as the interpreter loads such
// files, from every place and also when scrambled (the mark then follows the comment header).
TEST_F(HostTest, ModulesSkipAByteOrderMarkAndAHashFirstLine) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string body = "local n = #'abc'\nreturn {n = n, line = debug.getinfo(1, 'l').currentline}";
  struct Case {
    std::string prefix;
    int line;  // of the return statement
  };
  const Case prefixes[] = {{"", 2}, {bom, 2}, {"#!/usr/bin/env lua\n", 3}, {bom + "# made by the build\r\n", 3}};
  auto host = LuaEnvManager::Instance();
  int n = 0;
  for (const Case& p : prefixes) {
    for (const char* where : {"asset", "root", "resources", "scrambled"}) {
      const std::string module = "bom" + std::to_string(n++);
      const std::string code = p.prefix + body;
      const std::string w = where;
      if (w == "asset") WriteFile(Asset("k/" + module + ".lua"), code);
      if (w == "root") WriteFile(ScriptRoot() / "k" / (module + ".luac"), code);
      if (w == "resources") WriteFile(ScriptRoot() / "Resources" / "k" / (module + ".luac"), code);
      if (w == "scrambled") WriteFile(ScriptRoot() / "k" / (module + ".luac"), qz::tools::Scramble(Bytes(code), kEvenKey));
      try {
        host->LuaEnv()->DoString("local m = require 'k." + module + "'; n, line = m.n, m.line");
      } catch (const qz::lua::LuaError& e) {
        ADD_FAILURE() << w << " " << module << ": " << e.what();
        continue;
      }
      EXPECT_EQ(host->LuaEnv()->Global("n")->As<int>(), 3) << w << " " << module;
      // A scrambled module's payload starts on line 2, after the comment header.
      EXPECT_EQ(host->LuaEnv()->Global("line")->As<int>(), p.line + (w == "scrambled" ? 1 : 0)) << w << " " << module;
    }
  }
  // Only at the start: a mark further on is the script's own fault.
  WriteFile(ScriptRoot() / "k" / "late.luac", "return 1\n" + bom);
  EXPECT_THROW(host->LuaEnv()->DoString("require 'k.late'"), qz::lua::LuaError);
}

TEST_F(HostTest, MissingModuleFailsTheRequireWithTheVmMessage) {
  auto host = LuaEnvManager::Instance();
  EXPECT_FALSE(host->NativeOrInnerLoader("no.such.module"));
  try {
    host->LuaEnv()->DoString("require 'no.such.module'");
    FAIL() << "require should fail";
  } catch (const qz::lua::LuaError& e) {
    EXPECT_NE(std::string(e.what()).find("module 'no.such.module' not found"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("no file ''"), std::string::npos) << "only places searched: " << e.what();
  }
}

TEST_F(HostTest, PbIsABuiltinAndNeedsNoFile) {
  auto host = LuaEnvManager::Instance();
  host->LuaEnv()->DoString("preloaded = package.preload.pb ~= nil; pb = require 'pb'; kind = type(pb.encode)");
  EXPECT_TRUE(host->LuaEnv()->Global("preloaded")->As<bool>());
  EXPECT_EQ(host->LuaEnv()->Global("kind")->As<std::string>(), "function");
}

TEST_F(HostTest, NoStrayModuleFromTheWorkingFolder) {
  WriteFile(std::filesystem::current_path() / "qz_stray_module.lua", "return 'stray'");
  auto host = LuaEnvManager::Instance();
  EXPECT_THROW(host->LuaEnv()->DoString("require 'qz_stray_module'"), qz::lua::LuaError);
  std::filesystem::remove(std::filesystem::current_path() / "qz_stray_module.lua");
}

// --- housekeeping, messages, quit ---

TEST_F(HostTest, HousekeepingRunsOnlyAfterMoreThanTwoSeconds) {
  auto host = LuaEnvManager::Instance();
  auto vm = host->LuaEnv();
  auto drop_on_worker = [&] {
    auto ref = vm->NewTable();
    std::thread([r = std::move(ref)]() mutable { r = {}; }).join();
  };
  drop_on_worker();
  EXPECT_EQ(vm->PendingUnrefs(), 1u);
  Engine::Get().Step(2.0f);
  EXPECT_EQ(vm->PendingUnrefs(), 1u) << "2.0 is not more than 2";
  Engine::Get().Step(0.01f);
  EXPECT_EQ(vm->PendingUnrefs(), 0u);
  EXPECT_FLOAT_EQ(host->LastGcTime(), 2.01f);
}

TEST_F(HostTest, HousekeepingSkipsAClosedVm) {
  auto host = LuaEnvManager::Instance();
  host->LuaEnv()->Close();
  LogCapture cap;
  Engine::Get().Step(2.5f);
  EXPECT_EQ(cap.Count(LogType::Exception), 0u);
  EXPECT_FLOAT_EQ(host->LastGcTime(), 0.0f);
}

TEST_F(HostTest, NativeMessageReachesFrameMessageToLua) {
  auto host = LuaEnvManager::Instance();
  {
    LogCapture cap;
    host->MessageSendToLua("{}");  // no Frame table: nothing, no error
    EXPECT_EQ(cap.Count(LogType::Exception), 0u);
  }
  host->LuaEnv()->DoString("Frame = { MessageToLua = function(j) got = j end }");
  Engine::Get().SendMessage("LuaEnvManager", "MessageSendToLua", R"({"cmd":"x","value":"y"})");
  Engine::Get().Step(0.016f);
  EXPECT_EQ(host->LuaEnv()->Global("got")->As<std::string>(), R"({"cmd":"x","value":"y"})");

  host->LuaEnv()->DoString("Frame.MessageToLua = function(j) error('bad message') end");
  LogCapture cap;
  Engine::Get().SendMessage("LuaEnvManager", "MessageSendToLua", "{}");
  Engine::Get().Step(0.016f);
  EXPECT_EQ(cap.Count(LogType::Exception), 1u);
  EXPECT_TRUE(LuaEnvManager::Alive());
}

TEST_F(HostTest, QuitDestroysUIRootAtOnce) {
  LuaEnvManager::Instance();
  Engine::Get().ApplicationQuit();  // no UIRoot: nothing happens
  qz::engine::Engine::Reset();
  LuaEnvManager::Instance();
  auto ui = Engine::Get().CreateObject("UIRoot");
  Engine::Get().ApplicationQuit();
  EXPECT_FALSE(ui);
}

}  // namespace
}  // namespace LuaUsage
