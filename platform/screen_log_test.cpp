#include "platform/screen_log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/gui/gui_recorder.h"
#include "engine/gui/gui_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "platform/platform_components.h"

namespace LuaUsage {
namespace {

using qz::engine::Color;
using qz::engine::Engine;
using qz::engine::LogCapture;
using qz::engine::LogType;
using qz::engine::Rect;
using qz::engine::gui::GuiDrawCommand;
using qz::engine::gui::GuiEventType;
using qz::engine::gui::GuiRecorder;
using qz::engine::gui::GuiSystem;
namespace chr = std::chrono;

// 13:05:07.000 local time today, whatever the time zone.
chr::system_clock::time_point LocalTime(int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = 2027 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 15;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return chr::system_clock::from_time_t(std::mktime(&t));
}

class ScreenLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    GuiSystem::Get().Reset();
    ScreenLog::SetClockOrigin(LocalTime(13, 5, 7));
    console = Engine::Get().CreateObject("Console")->AddComponent<ScreenLog>().Get();
    console->visible = true;
  }
  void TearDown() override {
    GuiSystem::Get().Reset();
    Engine::Reset();
  }
  static void Frame() { Engine::Get().Step(0.125f); }
  static GuiRecorder& Recorder() { return GuiSystem::Get().recorder(); }
  // The console's lines drawn in the last repaint: labels inside its window, top to bottom.
  static std::vector<const GuiDrawCommand*> Lines() {
    std::vector<const GuiDrawCommand*> out;
    for (const auto* pass : Recorder().Repaints()) {
      if (pass->owner != "ScreenLog") continue;
      for (const GuiDrawCommand* c : pass->OfKind(GuiDrawCommand::Kind::Label)) out.push_back(c);
    }
    return out;
  }
  static std::vector<std::string> LineTexts() {
    std::vector<std::string> out;
    for (const GuiDrawCommand* c : Lines()) out.push_back(c->text);
    return out;
  }

  LogCapture quiet;
  ScreenLog* console = nullptr;
};

TEST_F(ScreenLogTest, TimePrefixIsTwelveHourWithMilliseconds) {
  struct Case {
    int hour, minute, second, millis;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, "12:00:00.000 "},  {9, 5, 3, 7, "9:05:03.007 "},    {12, 30, 59, 999, "12:30:59.999 "},
      {13, 5, 7, 125, "1:05:07.125 "}, {23, 59, 59, 50, "11:59:59.050 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenLog::TimePrefix(LocalTime(c.hour, c.minute, c.second) + chr::milliseconds(c.millis)), c.expected);
  }
}

TEST_F(ScreenLogTest, EntriesCarryTheRealTimeAndTheirKindsColour) {
  struct Case {
    LogType type;
    Color color;
  };
  const Case cases[] = {{LogType::Assert, Color::white},  {LogType::Error, Color::red}, {LogType::Exception, Color::red},
                        {LogType::Log, Color::white},     {LogType::Warning, Color::yellow}};
  Frame();  // real time 0.125
  for (const Case& c : cases) qz::engine::Log::Write(c.type, qz::engine::LogTypeName(c.type), "at somewhere()");
  ASSERT_EQ(console->logs.size(), 5u);
  EXPECT_EQ(console->logs[1].message, "1:05:07.125 error");
  EXPECT_EQ(console->logs[1].stackTrace, "at somewhere()");
  EXPECT_EQ(console->logs[1].type, LogType::Error);
  Frame();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[i]->text, std::string("1:05:07.125 ") + qz::engine::LogTypeName(cases[i].type));
    EXPECT_EQ(lines[i]->color, cases[i].color) << lines[i]->text;
    EXPECT_EQ(lines[i]->fontSize, 48);
  }
  // No stack trace anywhere, and the row below the list is white again.
  for (const auto* pass : Recorder().Repaints()) {
    for (const GuiDrawCommand& c : pass->commands) EXPECT_EQ(c.text.find("somewhere"), std::string::npos);
  }
  EXPECT_EQ(Recorder().FindDrawn("Clear")->color, Color::white);
  EXPECT_EQ(Recorder().FindDrawn("Collapse")->color, Color::white);
}

TEST_F(ScreenLogTest, TrimsOnlyWhenRestricted) {
  for (int i = 0; i < 1500; ++i) qz::engine::Log::Info("m" + std::to_string(i));
  EXPECT_EQ(console->logs.size(), 1500u);

  console->logs.clear();
  console->restrictLogCount = true;
  for (int i = 0; i < 1000; ++i) qz::engine::Log::Info("m" + std::to_string(i));
  EXPECT_EQ(console->logs.size(), 1000u);
  qz::engine::Log::Info("m1000");
  ASSERT_EQ(console->logs.size(), 1000u);
  EXPECT_EQ(console->logs.front().message, "1:05:07.000 m1");
  EXPECT_EQ(console->logs.back().message, "1:05:07.000 m1000");

  // Lowering the limit trims at the next entry; 0 or below keeps nothing.
  struct Case {
    int maxLogs;
    std::size_t kept;
  };
  for (const Case& c : {Case{3, 3}, Case{0, 0}, Case{-5, 0}}) {
    console->maxLogs = c.maxLogs;
    qz::engine::Log::Info("next");
    EXPECT_EQ(console->logs.size(), c.kept) << c.maxLogs;
  }
}

TEST_F(ScreenLogTest, CollapseToggleHidesRepeatsOfTheSameMillisecondOnly) {
  Frame();
  for (int i = 0; i < 3; ++i) qz::engine::Log::Info("same");  // one millisecond
  Frame();
  qz::engine::Log::Info("same");  // 125 ms later
  qz::engine::Log::Info("other");
  qz::engine::Log::Info("same");
  Frame();
  EXPECT_EQ(LineTexts().size(), 6u);

  Recorder().ClickOn("Collapse");
  Frame();
  EXPECT_TRUE(console->collapse);
  EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1:05:07.125 same", "1:05:07.250 same", "1:05:07.250 other", "1:05:07.250 same"}));
  EXPECT_EQ(console->logs.size(), 6u);  // hidden, not dropped

  Recorder().ClickOn("Collapse");
  Frame();
  EXPECT_FALSE(console->collapse);
  EXPECT_EQ(LineTexts().size(), 6u);
}

TEST_F(ScreenLogTest, ClearEmptiesAtOnceAndNewEntriesFollow) {
  qz::engine::Log::Info("one");
  qz::engine::Log::Warning("two");
  Frame();
  ASSERT_EQ(LineTexts().size(), 2u);
  Recorder().ClickOn("Clear");
  Frame();
  EXPECT_TRUE(console->logs.empty());
  // The clear came in the release pass; the frame's repaint already shows the empty list.
  EXPECT_TRUE(LineTexts().empty());
  int clearedIn = 0;
  for (const auto& pass : Recorder().passes()) {
    for (const GuiDrawCommand* c : pass.WithText("Clear")) {
      if (c->activated) {
        ++clearedIn;
        EXPECT_EQ(pass.type, GuiEventType::MouseUp);
      }
    }
  }
  EXPECT_EQ(clearedIn, 1);
  qz::engine::Log::Error("three");
  Frame();
  EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1:05:07.250 three"}));
}

TEST_F(ScreenLogTest, WorkerThreadEntriesArriveWithTheNextFrame) {
  std::thread worker([] { qz::engine::Log::Warning("from a worker"); });
  worker.join();
  EXPECT_TRUE(console->logs.empty());
  Frame();
  ASSERT_EQ(console->logs.size(), 1u);
  // Stamped when the main thread gets it: in the frame's time.
  EXPECT_EQ(console->logs[0].message, "1:05:07.125 from a worker");
  EXPECT_EQ(console->logs[0].type, LogType::Warning);
}

TEST_F(ScreenLogTest, CollectsOnlyWhileEnabled) {
  console->SetEnabled(false);
  qz::engine::Log::Info("missed");
  console->SetEnabled(true);
  qz::engine::Log::Info("seen");
  ASSERT_EQ(console->logs.size(), 1u);
  EXPECT_EQ(console->logs[0].message, "1:05:07.000 seen");
  // Gone, it hears nothing and draws nothing.
  Engine::Get().DestroyImmediate(console->gameObject());
  qz::engine::Log::Info("after");
  Frame();
  EXPECT_TRUE(Recorder().passes().empty());
}

TEST_F(ScreenLogTest, BackQuoteTogglesTheWindowAndAShakeOpensIt) {
  Frame();
  EXPECT_NE(Recorder().FindDrawn("Console"), nullptr);
  qz::engine::Input& input = Engine::Get().input();
  input.Key(qz::engine::KeyCode::BackQuote, true);
  Frame();
  EXPECT_FALSE(console->visible);
  EXPECT_EQ(Recorder().FindDrawn("Console"), nullptr);
  input.Key(qz::engine::KeyCode::BackQuote, false);
  input.Acceleration(1, 1, 1);  // squared length 3: not above 3
  Frame();
  EXPECT_FALSE(console->visible);
  input.Acceleration(1, 1, 1.1f);
  Frame();
  EXPECT_TRUE(console->visible);
  console->shakeToOpen = false;
  console->visible = false;
  Frame();
  EXPECT_FALSE(console->visible);
}

TEST_F(ScreenLogTest, WindowTakesTheScreenSizeWhenMadeAndDragsByItsTitleBar) {
  Engine::Get().screen().SetSize(1280, 720);
  ScreenLog& second = *Engine::Get().CreateObject("Second")->AddComponent<ScreenLog>().Get();
  EXPECT_EQ(second.windowRect, Rect(40, 40, 1200, 640));
  EXPECT_EQ(console->windowRect, Rect(40, 40, 1840, 1000));  // made at 1920 x 1080
  second.SetEnabled(false);

  Frame();
  const GuiDrawCommand* window = Recorder().FindDrawn("Console");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowId, ScreenLog::kWindowId);
  Recorder().Drag({500, 60}, {600, 100});  // inside the top 40 px
  Frame();
  EXPECT_EQ(console->windowRect, Rect(140, 80, 1840, 1000));
  Recorder().Drag({500, 200}, {600, 300});  // below the title bar
  Frame();
  EXPECT_EQ(console->windowRect, Rect(140, 80, 1840, 1000));
}

TEST_F(ScreenLogTest, SceneFieldsSetTheConsole) {
  Engine::Reset();
  qz::engine::RegisterEngineClasses();
  RegisterPlatformComponents();
  qz::engine::LoadSceneJson(R"({"objects": [{"name": "Diag", "components": [{"type": "LuaUsage.ScreenLog", "fields": {
      "toggleKey": "escape", "restrictLogCount": true, "maxLogs": 2, "collapse": true, "visible": true,
      "windowRect": [10, 20, 300, 200]}}]}]})",
                            "scene.json");
  ScreenLog* log = Engine::Get().Find("Diag")->GetComponent<ScreenLog>().Get();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->toggleKey, qz::engine::KeyCode::Escape);
  EXPECT_TRUE(log->restrictLogCount);
  EXPECT_EQ(log->maxLogs, 2);
  EXPECT_EQ(log->windowRect, Rect(10, 20, 300, 200));
  for (int i = 0; i < 3; ++i) qz::engine::Log::Info("x" + std::to_string(i));
  EXPECT_EQ(log->logs.size(), 2u);
  EXPECT_THROW(qz::engine::LoadSceneJson(
                   R"({"objects": [{"name": "Bad", "components": [{"type": "LuaUsage.ScreenLog", "fields": {"toggleKey": "nokey"}}]}]})",
                   "bad.json"),
               std::exception);
}

TEST_F(ScreenLogTest, SceneFilesNameTheKeyAsInputOrAsKeyCodeDoes) {
  const struct {
    const char* value;
    qz::engine::KeyCode key;
  } cases[] = {{R"("`")", qz::engine::KeyCode::BackQuote},
               {R"("BackQuote")", qz::engine::KeyCode::BackQuote},
               {R"("Escape")", qz::engine::KeyCode::Escape},
               {"96", qz::engine::KeyCode::BackQuote}};
  for (const auto& c : cases) {
    Engine::Reset();
    qz::engine::RegisterEngineClasses();
    RegisterPlatformComponents();
    qz::engine::LoadSceneJson(std::string(R"({"objects": [{"name": "Diag", "components": [{"type": "LuaUsage.ScreenLog", )") +
                                  R"("fields": {"toggleKey": )" + c.value + "}}]}]}",
                              "scene.json");
    ScreenLog* log = Engine::Get().Find("Diag")->GetComponent<ScreenLog>().Get();
    ASSERT_NE(log, nullptr) << c.value;
    EXPECT_EQ(log->toggleKey, c.key) << c.value;
  }
}

}  // namespace
}  // namespace LuaUsage
