#include "platform/crash_report_behaviour.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/platform_transfer.h"

using qz::engine::Engine;
using qz::engine::Log;
using qz::engine::LogCapture;
using qz::engine::LogType;

namespace {

class CrashReportTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }

  // Error entries that are crash report lines.
  static std::vector<nlohmann::json> CrashLines(const LogCapture& cap) {
    std::vector<nlohmann::json> out;
    for (const auto& e : cap.Entries()) {
      if (e.type == LogType::Error && e.message.rfind("{\"cmd\":\"BuglyReport\"", 0) == 0) {
        out.push_back(nlohmann::json::parse(e.message));
      }
    }
    return out;
  }
};

TEST_F(CrashReportTest, ErrorEntryBecomesOneOrderedLine) {
  auto obj = Engine::Get().CreateObject("host");
  obj->AddComponent<CrashReportBehaviour>();
  LogCapture cap;
  Log::Write(LogType::Error, "boom", "at f()");
  auto entries = cap.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].message,
            R"j({"cmd":"BuglyReport","method":"PostException","type":4,"name":"Error","reason":"boom","stack":"at f()","kv":""})j");
}

TEST_F(CrashReportTest, KindsDecideNameOrNothing) {
  struct Case {
    LogType type;
    const char* name;  // null: no crash line
  };
  const Case cases[] = {{LogType::Error, "Error"},  {LogType::Exception, "Exception"}, {LogType::Warning, nullptr},
                        {LogType::Log, nullptr},    {LogType::Assert, nullptr}};
  auto obj = Engine::Get().CreateObject("host");
  obj->AddComponent<CrashReportBehaviour>();
  for (const auto& c : cases) {
    LogCapture cap;
    Log::Write(c.type, "m", "s");
    auto lines = CrashLines(cap);
    if (c.name == nullptr) {
      EXPECT_TRUE(lines.empty()) << qz::engine::LogTypeName(c.type);
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.name;
      EXPECT_EQ(lines[0]["name"], c.name);
      EXPECT_EQ(lines[0]["reason"], "m");
      EXPECT_EQ(lines[0]["stack"], "s");
    }
  }
}

TEST_F(CrashReportTest, DisableStopsAndEnableRestoresExactlyOneListener) {
  auto obj = Engine::Get().CreateObject("host");
  auto crash = obj->AddComponent<CrashReportBehaviour>();
  crash->SetEnabled(false);
  {
    LogCapture cap;
    Log::Error("while disabled");
    EXPECT_TRUE(CrashLines(cap).empty());
  }
  crash->SetEnabled(true);
  LogCapture cap;
  Log::Error("again");
  EXPECT_EQ(CrashLines(cap).size(), 1u);
}

TEST_F(CrashReportTest, RegLogTwiceReportsTwice) {
  auto obj = Engine::Get().CreateObject("host");
  auto crash = obj->AddComponent<CrashReportBehaviour>();
  crash->RegLog();
  LogCapture cap;
  Log::Error("twice");
  EXPECT_EQ(CrashLines(cap).size(), 2u);
}

TEST_F(CrashReportTest, DestroyedComponentLeavesNoHook) {
  auto obj = Engine::Get().CreateObject("host");
  obj->AddComponent<CrashReportBehaviour>();
  Engine::Get().DestroyImmediate(obj);
  LogCapture cap;
  Log::Error("after destroy");
  EXPECT_TRUE(CrashLines(cap).empty());
}

TEST(PostExceptionTest, EmptyArgumentsStillWriteALineAndBadUtf8IsReplaced) {
  Engine::Reset();
  LogCapture cap;
  LuaUsage::PlatformTransfer::PostException("", "", "");
  LuaUsage::PlatformTransfer::PostException("Error", std::string("bad \xff byte"), "");
  auto entries = cap.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].message,
            R"j({"cmd":"BuglyReport","method":"PostException","type":4,"name":"","reason":"","stack":"","kv":""})j");
  auto j = nlohmann::json::parse(entries[1].message);
  EXPECT_EQ(j["reason"], "bad \xEF\xBF\xBD byte");
}

}  // namespace
