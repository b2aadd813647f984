/*
 * Drives the timer with fixed frame steps and compares the label's text, the fields and the number
 * of callbacks. Most tests use the fixture's quarter-second frames, four of which make exactly one
 * counted second, so an expected text follows from the number of frames. Format rules are checked
 * directly on CountdownText, without any frames.
 */
#include "ui/ui_time_text.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/assets/asset_classes.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_classes.h"
#include "engine/ui/ui_test_support.h"
#include "foundation/format_exception.h"

namespace {

using qz::engine::Engine;
using qz::engine::Handle;
using qz::engine::ObjectHandle;
using qz::engine::Text;

class UITimeTextTest : public qz::engine::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    object = Engine::Get().CreateObject("Clock");
    label = object->AddComponent<Text>();
    timer = object->AddComponent<UITimeText>();
    timer->m_strFormat = "{0}:{1}:{2}";
  }
  void TearDown() override {
    // One test sets the time scale to 0; restoring it here keeps that from reaching the next test,
    // even after a failure.
    qz::engine::Time::SetTimeScale(1.0f);
    UiTest::TearDown();
  }
  // 0.25 is exact in binary, so four frames add up to 1.0 without a rounding error that could
  // delay the count.
  static void Frame(float dt = 0.25f) { Engine::Get().Step(dt); }
  ObjectHandle object;
  Handle<Text> label;
  Handle<UITimeText> timer;
  int called = 0;
};

TEST_F(UITimeTextTest, CountsDownOncePerSecondThenCallsBack) {
  timer->StartTime(3, [&] { ++called; });
  struct Step {
    int frames;  // quarter-second frames since the previous row
    const char* text;
    int called;
  };
  // A start value of 3 takes four seconds to call back: the texts 3, 2, 1 and 0 each stand for one
  // second, which makes 16 frames. The last row runs 8 frames more to show that the callback is
  // not repeated.
  const Step steps[] = {
      {0, "00:00:03", 0}, {3, "00:00:03", 0}, {1, "00:00:02", 0}, {4, "00:00:01", 0},
      {4, "00:00:00", 0}, {3, "00:00:00", 0}, {1, "00:00:00", 1}, {8, "00:00:00", 1},
  };
  int frame = 0;
  for (const auto& s : steps) {
    for (int i = 0; i < s.frames; ++i) Frame(), ++frame;
    SCOPED_TRACE("after frame " + std::to_string(frame));
    EXPECT_EQ(label->text(), s.text);
    EXPECT_EQ(called, s.called);
  }
  EXPECT_FALSE(timer->isStartCount);
  // The count ends one below zero: 0 is still shown for a full second, and the step to -1 triggers
  // the callback.
  EXPECT_EQ(timer->m_Time, -1);
}

TEST_F(UITimeTextTest, CountdownTexts) {
  struct Case {
    const char* format;
    std::int64_t seconds;
    const char* text;
  };
  // 90061 is 86400 + 3600 + 60 + 1, one of each unit, so a mixed-up argument order or a lost day
  // shows: 01:01:01 with {3}, 25:01:01 without. In the last row the doubled braces are literal
  // ones, and 7 seconds hold 0 hours, hence 00 inside them.
  const Case cases[] = {
      {"{3}d {0}:{1}:{2}", 90061, "01d 01:01:01"},
      {"{0}:{1}:{2}", 90061, "25:01:01"},
      {"{0}:{1}:{2}", 360000, "100:00:00"},
      {"{0}:{1}:{2}", 0, "00:00:00"},
      {"{1}:{2}", 59, "00:59"},
      {"{3}天{0}时", 864000 + 3600 * 5, "10天05时"},
      {"{2:000}", 5, "05"},  // the numbers are texts already: a numeric format changes nothing
      {"{{{0}}}", 7, "{00}"},
  };
  for (const auto& c : cases) EXPECT_EQ(UITimeText::CountdownText(c.format, c.seconds), c.text) << c.format;
}

TEST_F(UITimeTextTest, ZeroOrNegativeCallsBackAtOnceAndKeepsARunningCount) {
  timer->StartTime(0, [&] { ++called; });
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(timer->isStartCount);
  timer->StartTime(5, nullptr);
  // The counter goes from 1 to 11 at once. The running count now holds this callback too, but the
  // single second played below does not reach its end.
  timer->StartTime(-5, [&] { called += 10; });
  EXPECT_EQ(called, 11);
  EXPECT_TRUE(timer->isStartCount);  // the count of 5 goes on
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(label->text(), "00:00:04");
}

TEST_F(UITimeTextTest, WithoutAnyLabelNothingStarts) {
  auto bare = Engine::Get().CreateObject("Bare")->AddComponent<UITimeText>();
  bare->StartTime(2, [&] { ++called; });
  EXPECT_FALSE(bare->isStartCount);
  // 20 frames are 5 seconds, past the 3 that a started count of 2 would need to call back.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(called, 0);
}

TEST_F(UITimeTextTest, EachSecondIsMeasuredFromTheFrameThatCountedIt) {
  timer->StartTime(3, nullptr);
  // 0.3 s frames: a second counts at 1.2 s, the next at 2.4 s: four frames each, not 3.33.
  for (int frame = 1; frame <= 12; ++frame) {
    Frame(0.3f);
    const char* expected = frame < 4 ? "00:00:03" : frame < 8 ? "00:00:02" : frame < 12 ? "00:00:01" : "00:00:00";
    EXPECT_EQ(label->text(), expected) << "frame " << frame;
  }
}

TEST_F(UITimeTextTest, CountsInRealTimeWhateverTheTimeScale) {
  // With scaled time standing still, the drop from 2 to 1 after four frames can only come from
  // real time.
  qz::engine::Time::SetTimeScale(0.0f);
  timer->StartTime(2, nullptr);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(label->text(), "00:00:01");
}

TEST_F(UITimeTextTest, StopTimerKeepsTextAndSeconds) {
  timer->StartTime(3, [&] { ++called; });
  for (int i = 0; i < 4; ++i) Frame();
  timer->StopTimer();
  // 10 seconds, far more than the 2 left, so a timer that had not stopped would have called back.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(label->text(), "00:00:02");
  EXPECT_EQ(timer->m_Time, 2);
  EXPECT_EQ(called, 0);
}

TEST_F(UITimeTextTest, ClockModeShowsTheTimeOfDayAndNeverCallsBack) {
  timer->systemTime = true;
  timer->m_strFormat = "HH:mm:ss";
  timer->StartTime(1, [&] { ++called; });
  // The time of day differs from run to run, so the shape of the text is checked and not its
  // value.
  const std::regex clock(R"(\d\d:\d\d:\d\d)");
  EXPECT_TRUE(std::regex_match(label->text(), clock)) << label->text();
  // Emptying the label proves that a later frame writes the clock again. The 5 seconds that follow
  // exceed the start value of 1, yet m_Time stays at 1 because clock mode does not lower it.
  label->SetText("");
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(std::regex_match(label->text(), clock)) << label->text();
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(timer->isStartCount);
  EXPECT_EQ(timer->m_Time, 1);
}

TEST_F(UITimeTextTest, ABadFormatIsAFormatErrorAndStartsNothing) {
  timer->m_strFormat = "{0}:{1";
  EXPECT_THROW(timer->StartTime(3, nullptr), Tools::FormatException);
  EXPECT_FALSE(timer->isStartCount);
  // The second format is read as a date-time format, where the quote opens a literal that is not
  // closed.
  timer->systemTime = true;
  timer->m_strFormat = "'unclosed";
  EXPECT_THROW(timer->StartTime(3, nullptr), Tools::FormatException);
}

TEST_F(UITimeTextTest, AnUnsetLabelBecomesTheTextOfItsOwnObject) {
  EXPECT_FALSE(timer->lblTime);
  timer->StartTime(61, nullptr);
  EXPECT_EQ(timer->lblTime.Get(), label.Get());
  EXPECT_EQ(label->text(), "00:01:01");
  // timeSpan keeps the plain seconds behind the text: 61 for 00:01:01.
  EXPECT_EQ(timer->timeSpan, 61);
}

}  // namespace
