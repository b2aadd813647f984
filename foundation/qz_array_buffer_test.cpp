/*
 * The tests drive a ring buffer of bytes through small capacities, so that positions pass the end
 * of the storage after a few elements and each expected index can be worked out by hand. Most
 * write a numbered run, read part of it to move the read position, then write again to force a
 * wrap. The rest cover the refusals: requests beyond the unread data, writes beyond the free
 * space, bad offsets and use after DestroySelf.
 */
#include "foundation/qz_array_buffer.h"

#include <gtest/gtest.h>

#include <functional>

#include <numeric>

namespace Tools {
namespace {

// Builds count consecutive values, so a misplaced or reordered element shows up in a comparison:
// Seq(100, 10) is 100 to 109. Values past 255 wrap to 0.
std::vector<uint8_t> Seq(int from, int count) {
  std::vector<uint8_t> v(static_cast<size_t>(count));
  std::iota(v.begin(), v.end(), static_cast<uint8_t>(from));
  return v;
}

TEST(QZArrayBuffer, DefaultCapacityIsHalfAMebiElement) {
  QZArrayBuffer<uint8_t> buf;
  EXPECT_EQ(buf.Capacity(), 524288);
  EXPECT_EQ(buf.Space(), 524288);
  EXPECT_EQ(buf.Available(), 0);
}

TEST(QZArrayBuffer, WriteWrapsAroundAndReadsBackInOrder) {
  QZArrayBuffer<uint8_t> buf(16);
  buf.Write(Seq(0, 12));
  // Leaves the buffer empty with both positions at 12, four places before the end.
  ASSERT_TRUE(buf.Read(12).has_value());
  buf.Write(Seq(100, 10));
  EXPECT_EQ(buf.Available(), 10);
  EXPECT_EQ(buf.Space(), 6);
  // 4 land at the end of the storage and 6 at its front.
  int32_t rp = -1, wp = -1;
  std::vector<uint8_t> peeked(10);
  EXPECT_EQ(buf.PeekData(peeked, 0, 10, rp, wp), 10);
  // Both positions are 12 + 10 - 16 = 6 although ten elements are unread. Equal positions occur in
  // a full and in an empty buffer too, which is why the class keeps separate counts.
  EXPECT_EQ(rp, 6);
  EXPECT_EQ(wp, 6);
  EXPECT_EQ(buf.Read(10), Seq(100, 10));
  EXPECT_EQ(buf.Available(), 0);
  EXPECT_EQ(buf.Space(), 16);
}

TEST(QZArrayBuffer, PeekAndReadBeyondAvailableGiveNothingAndChangeNothing) {
  QZArrayBuffer<uint8_t> buf(8);
  buf.Write(Seq(1, 4));
  EXPECT_FALSE(buf.Peek(5).has_value());
  EXPECT_FALSE(buf.Read(5).has_value());
  EXPECT_FALSE(buf.Read(-1).has_value());
  EXPECT_EQ(buf.Available(), 4);
  // An empty vector, not nullopt: a request for nothing succeeds, while one that cannot be met has
  // no value.
  EXPECT_EQ(buf.Read(0), std::vector<uint8_t>{});
  EXPECT_EQ(buf.Peek(4), Seq(1, 4));
  EXPECT_EQ(buf.Available(), 4);
}

TEST(QZArrayBuffer, CopyIntoCallerArrayTakesAtMostWhatIsThere) {
  QZArrayBuffer<uint8_t> buf(8);
  buf.Write(Seq(1, 3));
  std::vector<uint8_t> out(6, 0xEE);
  // Four are requested but three are held, so indices 2 to 4 are filled and the 0xEE markers
  // around them show that nothing else was touched.
  EXPECT_EQ(buf.Peek(out, 2, 4), 3);
  EXPECT_EQ(out, (std::vector<uint8_t>{0xEE, 0xEE, 1, 2, 3, 0xEE}));
  EXPECT_EQ(buf.Available(), 3);
  std::vector<uint8_t> two(2);
  EXPECT_EQ(buf.Read(two), 2);
  EXPECT_EQ(two, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(buf.Available(), 1);
  EXPECT_EQ(buf.Space(), 7);
  // One element is still unread, so the copy count is 1 and 6 + 1 exceeds the length of 6. With an
  // empty buffer the count would be 0 and offset 6 would be accepted.
  EXPECT_THROW(buf.Peek(out, 6, 1), std::out_of_range);  // no room left after index 6
  EXPECT_THROW(buf.Peek(out, -1, 1), std::out_of_range);
}

TEST(QZArrayBuffer, WriteLargerThanSpaceThrowsAndWritesNothing) {
  QZArrayBuffer<uint8_t> buf(8);
  buf.Write(Seq(1, 5));
  EXPECT_THROW(buf.Write(Seq(10, 4)), std::overflow_error);
  EXPECT_EQ(buf.Available(), 5);
  EXPECT_EQ(buf.Read(5), Seq(1, 5));
  buf.Write(Seq(1, 3), 0, 0);   // nothing
  // The size test comes before the range test, so a negative size returns quietly.
  buf.Write(Seq(1, 3), 1, -2);  // nothing
  EXPECT_EQ(buf.Available(), 0);
  // The buffer has room for two elements; it is the source range, 2 + 2 against a length of 3,
  // that is refused.
  EXPECT_THROW(buf.Write(Seq(1, 3), 2, 2), std::out_of_range);
}

TEST(QZArrayBuffer, ReadDataLeavesCountsToTheCaller) {
  QZArrayBuffer<uint8_t> buf(8);
  buf.Write(Seq(1, 4));
  std::vector<uint8_t> out(2);
  EXPECT_EQ(buf.ReadData(out, 0, 2, true), 2);
  EXPECT_EQ(buf.Available(), 4);  // positions moved, counts untouched
  std::vector<uint8_t> next(2);
  int32_t rp = 0, wp = 0;
  buf.PeekData(next, 0, 2, rp, wp);
  EXPECT_EQ(next, (std::vector<uint8_t>{3, 4}));
}

// One row: the value passed to SetCapacity, then the capacity and free space expected afterwards.
struct CapacityCase {
  int32_t value;
  int32_t capacity;
  int32_t space;
};

TEST(QZArrayBuffer, SettingCapacityKeepsUnreadData) {
  const CapacityCase cases[] = {
      {0, 16, 8},    // ignored
      {7, 16, 8},    // below Available: ignored
      {16, 16, 8},   // current: ignored
      {8, 8, 0},     // exactly Available: full
      {32, 32, 24},  // grown
      {12, 12, 4},   // lowered, still above Available
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    QZArrayBuffer<uint8_t> buf(16);
    buf.Write(Seq(0, 14));
    ASSERT_TRUE(buf.Read(10));
    // The read position is 10 and the write position 14, so 50 and 51 go to indices 14 and 15, and
    // 52 and 53 to 0 and 1. A reallocation that copied the storage as it lies would break the
    // order.
    buf.Write(Seq(50, 4));  // unread: 10..13 then 50..53, wrapped around the end
    buf.SetCapacity(c.value);
    EXPECT_EQ(buf.Capacity(), c.capacity);
    EXPECT_EQ(buf.Space(), c.space);
    EXPECT_EQ(buf.Read(8), (std::vector<uint8_t>{10, 11, 12, 13, 50, 51, 52, 53}));
    // The buffer is empty here, but its positions need not be 0. With capacity 12 both are at 8,
    // so this write puts 4 elements at the end and 8 at the front.
    buf.Write(Seq(70, c.capacity));  // the whole storage is usable again
    EXPECT_EQ(buf.Read(c.capacity), Seq(70, c.capacity));
  }
}

TEST(QZArrayBuffer, ClearKeepsGrownCapacity) {
  QZArrayBuffer<uint8_t> buf(16);
  buf.Write(Seq(0, 3));
  buf.SetCapacity(1 << 20);
  buf.Clear();
  EXPECT_EQ(buf.Capacity(), 1 << 20);
  EXPECT_EQ(buf.Space(), 1 << 20);
  EXPECT_EQ(buf.Available(), 0);
}

TEST(QZArrayBuffer, AdoptedStorageWithUnreadRange) {
  // The unread range ends exactly at the storage length, so the write position 7 + 3 = 10 wraps to
  // 0.
  QZArrayBuffer<uint8_t> buf(Seq(0, 10), 7, 3);
  EXPECT_EQ(buf.Capacity(), 10);
  EXPECT_EQ(buf.Available(), 3);
  EXPECT_EQ(buf.Space(), 7);
  buf.Write(Seq(20, 2));  // goes to index 0 after the range reaching the end
  EXPECT_EQ(buf.Read(5), (std::vector<uint8_t>{7, 8, 9, 20, 21}));
  EXPECT_THROW(QZArrayBuffer<uint8_t>(Seq(0, 4), 2, 3), std::out_of_range);
  // Without a range the vector serves only as storage, and its four values count as free space.
  QZArrayBuffer<uint8_t> plain(Seq(0, 4));
  EXPECT_EQ(plain.Available(), 0);
  EXPECT_EQ(plain.Space(), 4);
}

TEST(QZArrayBuffer, PeekAtLooksAcrossTheWrapWithoutRemoving) {
  QZArrayBuffer<uint8_t> buf(8);
  buf.Write(Seq(0, 6));
  ASSERT_TRUE(buf.Read(5).has_value());
  buf.Write(Seq(10, 5));  // 6 held, at indices 5, 6, 7, 0, 1 and 2
  const std::vector<uint8_t> held{5, 10, 11, 12, 13, 14};
  // For i = 3 the index is 5 + 3 = 8, which wraps to 0, where 12 was written.
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(buf.PeekAt(i), held[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(buf.Available(), 6);
  EXPECT_THROW(buf.PeekAt(6), std::out_of_range);
  EXPECT_THROW(buf.PeekAt(-1), std::out_of_range);
}

TEST(QZArrayBuffer, UseAfterDestroySelfIsAnError) {
  QZArrayBuffer<uint8_t> buf(8);
  buf.Write(Seq(0, 2));
  buf.DestroySelf();
  std::vector<uint8_t> out(4);
  const std::pair<const char*, std::function<void()>> uses[] = {
      {"Write", [&] { buf.Write(Seq(0, 1)); }},
      {"Read", [&] { buf.Read(1); }},
      {"Peek", [&] { buf.Peek(1); }},
      {"Read(buf)", [&] { buf.Read(std::span<uint8_t>(out)); }},
      {"SetCapacity", [&] { buf.SetCapacity(16); }},
      {"Clear", [&] { buf.Clear(); }},
      {"Space", [&] { (void)buf.Space(); }},
      {"Available", [&] { (void)buf.Available(); }},
      {"Capacity", [&] { (void)buf.Capacity(); }},
  };
  for (const auto& [name, use] : uses) EXPECT_THROW(use(), std::logic_error) << name;
  // DestroySelf is the one public method that skips the destroyed check, so owners may call it
  // twice.
  EXPECT_NO_THROW(buf.DestroySelf()) << "a second DestroySelf is harmless";
}

TEST(QZArrayBuffer, ZeroCapacityHoldsNothing) {
  QZArrayBuffer<uint8_t> buf(0);
  EXPECT_THROW(buf.Write(Seq(0, 1)), std::overflow_error);
  EXPECT_EQ(buf.Read(0), std::vector<uint8_t>{});
  // Growing from zero is allowed and makes the buffer usable; the write then fills it exactly and
  // its position wraps back to 0.
  buf.SetCapacity(4);
  buf.Write(Seq(0, 4));
  EXPECT_EQ(buf.Read(4), Seq(0, 4));
}

}  // namespace
}  // namespace Tools
