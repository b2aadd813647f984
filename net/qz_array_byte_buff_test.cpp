/*
 * Checks the stream buffer through its public calls: order and count of the bytes, growth, the
 * limit on growth, and the out-of-step and destroyed states. Patterned bytes go in and the same
 * pattern is expected back, so a lost, repeated or misplaced byte shows up as a mismatch. Tests
 * that need a fresh ring per case build their own buffer instead of using the fixture's.
 */
#include "net/qz_array_byte_buff.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <vector>

#include "engine/log.h"
#include "net/net_settings.h"

namespace Sockets {
namespace {

// The values wrap from 255 to 0, so a long run repeats every 256 bytes; different start values let
// the held bytes and the chunk be told apart where they meet.
std::vector<uint8_t> Counting(std::size_t n, uint8_t start = 0) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), start);
  return v;
}

class QZArrayByteBuffTest : public ::testing::Test {
 protected:
  // The packet limit outlives a test, so it is put back here even when an assertion ends the test
  // early.
  ~QZArrayByteBuffTest() override { SetMaxPacketSize(kDefaultMaxPacketSize); }
  QZArrayByteBuff buff;
};

TEST_F(QZArrayByteBuffTest, PeekDequeueAndClear) {
  buff.Enqueue(Counting(10));
  EXPECT_FALSE(buff.Peek(11));
  EXPECT_FALSE(buff.Dequeue(11));
  EXPECT_EQ(buff.Count(), 10);
  EXPECT_EQ(buff.Peek(4).ToVector(), Counting(4));
  EXPECT_EQ(buff.Dequeue(4).ToVector(), Counting(4));
  EXPECT_EQ(buff.Count(), 6);
  EXPECT_EQ(buff.Dequeue(0).size(), 0u);
  buff.Clear();
  EXPECT_EQ(buff.Count(), 0);
  EXPECT_EQ(buff.Capacity(), QZArrayByteBuff::kDefaultCapacity);
}

TEST_F(QZArrayByteBuffTest, GrowsByDoublingWithUnreadBytesKept) {
  struct Case {
    const char* name;
    std::size_t held;
    std::size_t chunk;
    int32_t capacity;
  };
  // 520000 + 4288 is exactly 524288, so a full ring needs no growth. 520000 + 16400 = 536400 fits
  // one doubling. 3000000 exceeds the doubled 1048576, so the capacity becomes just what is
  // needed.
  const Case cases[] = {
      {"fits", 520000, 4288, 524288},
      {"one doubling", 520000, 16400, 1048576},
      {"chunk larger than a doubling", 0, 3000000, 3000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QZArrayByteBuff b;
    const auto held = Counting(c.held, 1), chunk = Counting(c.chunk, 7);
    b.Enqueue(held);
    b.Enqueue(chunk);
    EXPECT_EQ(b.Capacity(), c.capacity);
    EXPECT_EQ(b.Dequeue(static_cast<int32_t>(c.held)).ToVector(), held);
    EXPECT_EQ(b.Dequeue(static_cast<int32_t>(c.chunk)).ToVector(), chunk);
    b.Clear();
    EXPECT_EQ(b.Capacity(), c.capacity);  // never shrinks
  }
}

TEST_F(QZArrayByteBuffTest, GrowthIsBoundedByTheLargestPacket) {
  qz::engine::LogCapture capture;
  SetMaxPacketSize(100000);
  // Filling the ring to its last byte needs no growth, so the limit does not apply yet. The next
  // chunk would need 540688 bytes, while the limit allows 100000 + 16400 = 116400.
  buff.Enqueue(Counting(524288));  // a reader that never cut anything
  EXPECT_FALSE(buff.OutOfStep());
  buff.Enqueue(Counting(16400));
  EXPECT_TRUE(buff.OutOfStep());
  EXPECT_EQ(buff.Count(), 524288);  // the chunk was not stored; nothing was overwritten
  EXPECT_EQ(buff.Capacity(), 524288);
  EXPECT_EQ(capture.Count(qz::engine::LogType::Log), 1u);
  buff.Enqueue(Counting(10));  // dropped while out of step
  EXPECT_EQ(buff.Count(), 524288);
  buff.Clear();
  EXPECT_FALSE(buff.OutOfStep());
  buff.Enqueue(Counting(10));
  EXPECT_EQ(buff.Count(), 10);
}

// A chunk after a few held bytes follows them, wherever in the ring they lie (across its end too):
// what is read, the count and the capacity are as if the stream had come in one piece.
TEST_F(QZArrayByteBuffTest, ChunksAfterAFewHeldBytesKeepTheirOrder) {
  struct Case {
    const char* what;
    std::size_t first, taken, chunk;
  };
  // The first two cases hold 10 bytes, and chunks of 100 and 40 reach four times that, 40 being
  // the exact threshold. In the second, only 8 bytes are free before the ring's end. The third
  // holds 100 against a chunk of 100, so nothing moves.
  const Case cases[] = {
      {"near the start", 1000, 990, 100},
      {"at the end of the ring", QZArrayByteBuff::kDefaultCapacity - 8, QZArrayByteBuff::kDefaultCapacity - 18, 40},
      {"too many held to move", 1000, 900, 100},
      {"nothing held", 500, 500, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QZArrayByteBuff b;
    const auto first = Counting(c.first);
    b.Enqueue(first);
    ASSERT_EQ(b.Dequeue(static_cast<int32_t>(c.taken)).size(), c.taken);
    const auto chunk = Counting(c.chunk, 77);
    b.Enqueue(chunk);
    std::vector<uint8_t> expected(first.begin() + static_cast<std::ptrdiff_t>(c.taken), first.end());
    expected.insert(expected.end(), chunk.begin(), chunk.end());
    EXPECT_EQ(b.Count(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(b.Capacity(), QZArrayByteBuff::kDefaultCapacity);
    EXPECT_EQ(b.Peek(b.Count()).ToVector(), expected);
    EXPECT_EQ(b.Dequeue(b.Count()).ToVector(), expected);
  }
}

TEST_F(QZArrayByteBuffTest, MarkOutOfStepDropsHeldBytes) {
  buff.Enqueue(Counting(30));
  buff.MarkOutOfStep();
  EXPECT_EQ(buff.Count(), 0);
  EXPECT_TRUE(buff.OutOfStep());
}

TEST_F(QZArrayByteBuffTest, UseAfterDestroyIsAnError) {
  buff.DestroySelf();
  buff.DestroySelf();
  EXPECT_THROW(buff.Count(), std::logic_error);
  EXPECT_THROW(buff.Enqueue(Counting(1)), std::logic_error);
}

}  // namespace
}  // namespace Sockets
