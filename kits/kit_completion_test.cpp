/*
 * Checks the three completion modes, the deferred queue, Reset, errors from the kit thread and the
 * mode names. Completions record the thread id or an order number in locals, which are read right
 * after the call because nothing outlives it except what is still queued.
 */
#include "kits/kit_completion.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qz::kits {
namespace {

std::string ThreadName() {
  // 16 bytes hold the longest Linux thread name and its terminator.
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

TEST(KitCompleterTest, EachModeRunsTheCompletionWhereItSays) {
  struct Case {
    Completion mode;
    bool ranInCall;
    bool onCaller;
  };
  for (const Case c : {Case{Completion::Immediate, true, true}, Case{Completion::KitThread, true, false},
                       Case{Completion::Deferred, false, false}}) {
    SCOPED_TRACE(CompletionName(c.mode));
    KitCompleter completer("TestKit", c.mode);
    std::thread::id ranOn;
    std::string name;
    completer.Finish([&] {
      ranOn = std::this_thread::get_id();
      name = ThreadName();
    });
    // A default-constructed id stands for no thread, so an unchanged `ranOn` means that the
    // completion has not run.
    EXPECT_EQ(ranOn != std::thread::id{}, c.ranInCall);
    if (c.ranInCall) {
      EXPECT_EQ(ranOn == std::this_thread::get_id(), c.onCaller);
      if (!c.onCaller) {
        EXPECT_EQ(name, "TestKit");
      }
    }
    // Only the deferred case leaves its completion waiting. It is never run: the completer goes
    // out of scope with it.
    EXPECT_EQ(completer.pending(), c.ranInCall ? 0u : 1u);
  }
}

TEST(KitCompleterTest, DeferredCompletionsRunInOrderAndLaterOnesWaitForTheNextComplete) {
  KitCompleter completer("TestKit", Completion::Deferred);
  std::vector<int> order;
  completer.Finish([&] {
    order.push_back(1);
    // Added while the first batch runs, so it lands in the fresh queue. The first Complete runs 1
    // and 2 and returns 2; this one waits.
    completer.Finish([&] { order.push_back(3); });
  });
  completer.Finish([&] { order.push_back(2); });
  EXPECT_EQ(completer.Complete(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  std::thread::id ranOn;
  completer.Finish([&] { ranOn = std::this_thread::get_id(); });
  // Again two: the nested completion that pushes 3 and the one that notes its thread.
  EXPECT_EQ(completer.Complete(true), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(KitCompleterTest, ResetDropsWaitingCompletionsAndRestoresTheFirstMode) {
  KitCompleter completer("TestKit", Completion::Immediate);
  completer.SetMode(Completion::Deferred);
  bool ran = false;
  completer.Finish([&] { ran = true; });
  completer.Reset();
  EXPECT_EQ(completer.pending(), 0u);
  // Back to the mode given to the constructor, not the one set afterwards.
  EXPECT_EQ(completer.mode(), Completion::Immediate);
  EXPECT_EQ(completer.Complete(), 0u);
  EXPECT_FALSE(ran);
}

TEST(KitCompleterTest, AKitThreadErrorReachesTheCaller) {
  EXPECT_THROW(RunOnKitThread("TestKit", [] { throw std::runtime_error("boom"); }), std::runtime_error);
}

TEST(KitCompleterTest, ModeNamesParseAndAnUnknownOneIsRefused) {
  for (auto m : {Completion::Immediate, Completion::Deferred, Completion::KitThread}) {
    // Round trip: the name of every mode must parse back to the same mode.
    EXPECT_EQ(ParseCompletion(CompletionName(m)), m);
  }
  try {
    ParseCompletion("later");
    // Reached only if no exception was thrown.
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"later\""), std::string::npos);
  }
}

}  // namespace
}  // namespace qz::kits
