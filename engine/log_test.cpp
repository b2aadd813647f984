/*
 * Drives the log through its public calls and checks who hears each entry, on which thread and in
 * what order. The fixture resets the engine before and after every test and holds a quiet
 * LogCapture, so tests read the sink side from `capture` and the listener side from a local vector
 * or counter. Worker threads are joined before the results are read, which makes the expected
 * counts and orders exact. The stderr format test stays outside the fixture, because a live quiet
 * capture would silence the very output it compares.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"

namespace qz::engine {
namespace {

// One call as a listener received it. `onMain` is sampled inside the call, so it tells the
// delivering thread, not the writing one.
struct Seen {
  std::string condition;
  std::string stack;
  LogType type;
  bool onMain;
};

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  // The listener keeps a reference to `into`, so the vector must outlive every entry the listener
  // can still hear.
  LogListener Recording(std::vector<Seen>& into) {
    return [&into](const std::string& c, const std::string& s, LogType t) { into.push_back({c, s, t, Engine::IsMainThread()}); };
  }
  LogCapture capture;
};

TEST_F(LogTest, MainThreadEntryReachesMainThreadListenersAtOnce) {
  std::vector<Seen> seen;
  Log::AddMainThreadListener(Recording(seen));
  Log::Error("bad thing");
  // ASSERT, not EXPECT: the next lines index the vector, so the test must stop here if it is
  // empty.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].condition, "bad thing");
  EXPECT_EQ(seen[0].type, LogType::Error);
  Log::Exception("trace me", "at f()\nat g()");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].stack, "at f()\nat g()");
  Log::Exception(std::runtime_error("thrown"));
  EXPECT_EQ(seen.back().condition, "thrown");
}

TEST_F(LogTest, OtherThreadEntriesReachMainThreadListenersAtTheNextStepInOrder) {
  std::vector<Seen> seen;
  Log::AddMainThreadListener(Recording(seen));
  std::thread([] {
    Log::Warning("first");
    Log::Error("second");
  }).join();
  // The worker has ended and the vector is still empty, so its writes did not call the listener on
  // the worker; the entries wait for the Step below.
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(capture.Count(), 2u) << "sinks get them at once";
  Engine::Get().Step(0.01f);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].condition, "first");
  EXPECT_EQ(seen[1].condition, "second");
  // Both entries were written off the main thread, so true here shows that delivery changed
  // threads.
  EXPECT_TRUE(seen[0].onMain && seen[1].onMain);
}

TEST_F(LogTest, ThreadedListenersRunOnTheWritingThread) {
  // Atomic because the listener runs on the worker as well as on the main thread.
  std::atomic<int> offMain{0};
  std::atomic<int> total{0};
  ListenerId id = Log::AddThreadedListener([&](const std::string&, const std::string&, LogType) {
    ++total;
    if (!Engine::IsMainThread()) ++offMain;
  });
  std::thread([] { Log::Info("from worker"); }).join();
  Log::Info("from main");
  EXPECT_EQ(total.load(), 2);
  EXPECT_EQ(offMain.load(), 1);
  Log::RemoveThreadedListener(id);
  Log::Info("unheard");
  EXPECT_EQ(total.load(), 2);
}

TEST_F(LogTest, RemovedListenerHearsNothingAndTwiceAddedHearsTwice) {
  std::vector<Seen> seen;
  ListenerId a = Log::AddMainThreadListener(Recording(seen));
  Log::AddMainThreadListener(Recording(seen));
  Log::Info("x");
  EXPECT_EQ(seen.size(), 2u);
  Log::RemoveMainThreadListener(a);
  Log::Info("y");
  // "x" was heard twice and "y" once, by the listener whose id was not removed: 2 + 1 = 3.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LogTest, ListenerThatLogsDoesNotRecurseForever) {
  int calls = 0;
  Log::AddMainThreadListener([&](const std::string& c, const std::string&, LogType) {
    ++calls;
    Log::Error("echo of " + c);
  });
  Log::Error("start");
  EXPECT_EQ(calls, 2) << "the echo reaches the listener once more, its echo does not";
  // "start" triggers call 1, which writes "echo of start"; that triggers call 2, whose own echo
  // goes to the sinks only. Two calls, three recorded errors.
  EXPECT_EQ(capture.Count(LogType::Error), 3u);
}

TEST_F(LogTest, ThrowingListenerBecomesAnExceptionEntry) {
  std::vector<Seen> seen;
  Log::AddMainThreadListener([](const std::string& c, const std::string&, LogType) {
    // Throwing only for "trigger" keeps this listener quiet when it is handed the exception entry
    // its own throw produced.
    if (c == "trigger") throw std::runtime_error("listener broke");
  });
  // Added after the throwing listener, so it would miss the entry if the throw ended the delivery
  // loop.
  Log::AddMainThreadListener(Recording(seen));
  Log::Info("trigger");
  EXPECT_TRUE(capture.Contains(LogType::Exception, "listener broke"));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().condition, "trigger") << "the other listeners still hear the entry";
}

TEST(LogStderrTest, LineFormatAndLevel) {
  Engine::Reset();  // no quiet capture alive here
  struct Case {
    LogType type;
    const char* message;
    const char* stack;
    LogType least;
    const char* line;  // "" = nothing written
  };
  // The last two rows straddle the Warning threshold. In the exception row the inner breaks become
  // a backslash and an n, while the break that ends the stack trace is dropped.
  const Case cases[] = {
      {LogType::Error, "broken", "", LogType::Log, "[error] broken\n"},
      {LogType::Warning, "careful", "", LogType::Log, "[warning] careful\n"},
      {LogType::Log, "hello", "", LogType::Log, "[log] hello\n"},
      {LogType::Assert, "false", "", LogType::Log, "[assert] false\n"},
      {LogType::Exception, "two\nlines", "at a\nat b\n", LogType::Log, "[exception] two\\nlines | at a\\nat b\n"},
      {LogType::Log, "quiet", "", LogType::Warning, ""},
      {LogType::Error, "loud", "", LogType::Warning, "[error] loud\n"},
  };
  for (const auto& c : cases) {
    Log::SetStderrLevel(c.least);
    // Reading the captured text also ends the capture, so each row starts a new one before it
    // writes.
    testing::internal::CaptureStderr();
    Log::Write(c.type, c.message, c.stack);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
  // No TearDown runs for this test, and the last row leaves the level at Warning; the reset
  // restores the default for later tests.
  Engine::Reset();
}

TEST_F(LogTest, CaptureRecordsEveryThreadAndSilencesStderr) {
  testing::internal::CaptureStderr();
  {
    LogCapture inner;
    std::thread([] { Log::Assert("worker assert"); }).join();
    Log::Warning("main warning");
    EXPECT_EQ(inner.Count(), 2u);
    EXPECT_EQ(inner.Count(LogType::Assert), 1u);
    EXPECT_TRUE(inner.Contains(LogType::Warning, "main"));
    EXPECT_FALSE(inner.Contains(LogType::Error, "main"));
    auto entries = inner.Entries();
    // Index 1 is certain because the worker was joined before the main thread wrote.
    EXPECT_EQ(entries[1].message, "main warning");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LogTest, TypeNamesRoundTrip) {
  for (LogType t : {LogType::Log, LogType::Warning, LogType::Error, LogType::Exception, LogType::Assert}) {
    EXPECT_EQ(ParseLogType(LogTypeName(t)), t);
  }
  // "info" is accepted on input only: LogTypeName gives "log" for the same type.
  EXPECT_EQ(ParseLogType("info"), LogType::Log);
  EXPECT_EQ(ParseLogType("verbose"), std::nullopt);
}

TEST_F(LogTest, ConcurrentWritersLoseNothing) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([] {
      for (int i = 0; i < 200; ++i) Log::Info("entry");
    });
  }
  for (auto& w : writers) w.join();
  // 4 writers with 200 entries each; a single lost entry would make the count fall short of 800.
  EXPECT_EQ(capture.Count(), 800u);
}

}  // namespace
}  // namespace qz::engine
