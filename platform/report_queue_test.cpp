/*
 * Runs the queue through scripted pushes and pops, then compares the surviving texts and the
 * number of drops.
 */
#include "platform/report_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Drain(ReportQueue& q) {
  std::vector<std::string> out;
  while (!q.empty()) out.push_back(q.Pop().msg);
  return out;
}

TEST(ReportQueueTest, KeepsOrderAcrossGrowthWrapAndDrops) {
  struct Case {
    std::size_t capacity;
    std::vector<std::string> ops;  // "+x" pushes x, "-" pops one
    std::vector<std::string> left;
    int dropped;
  };
  // The third case takes every path. The pop of a leaves a free slot in a ring of two, which c
  // reuses by wrapping; d finds the ring full and makes it rotate and grow; f meets the capacity
  // of 4 and overwrites b, the one drop.
  for (const auto& c : {Case{3, {"+a", "+b", "+c", "+d", "+e"}, {"c", "d", "e"}, 2},
                        Case{3, {"+a", "+b", "-", "+c", "+d"}, {"b", "c", "d"}, 0},
                        Case{4, {"+a", "+b", "-", "+c", "+d", "+e", "+f"}, {"c", "d", "e", "f"}, 1},
                        Case{2, {"+a", "-", "+b", "-", "+c", "+d", "+e"}, {"d", "e"}, 1},
                        Case{1, {"+a", "+b"}, {"b"}, 1}}) {
    ReportQueue q(c.capacity);
    int dropped = 0;
    for (const auto& op : c.ops) {
      if (op == "-") {
        q.Pop();
      } else {
        dropped += q.Push("Error", "", op.substr(1)) ? 1 : 0;
      }
    }
    EXPECT_EQ(dropped, c.dropped);
    EXPECT_EQ(Drain(q), c.left);
  }
}

TEST(ReportQueueTest, ShrinkingKeepsTheNewestAndAPopOfNothingIsAnError) {
  ReportQueue q(5);
  for (const char* m : {"a", "b", "c", "d"}) q.Push("Log", "t", m);
  q.Pop();
  // Three reports are left after the pop, so shrinking to 2 drops b. Pushing e then drops c, which
  // leaves d and e.
  EXPECT_EQ(q.SetCapacity(2), 1u);
  q.Push("Log", "t", "e");
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"d", "e"}));
  EXPECT_THROW(q.Pop(), std::logic_error);
}

}  // namespace
