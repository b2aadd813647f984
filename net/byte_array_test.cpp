/*
 * Pins down that a missing array differs from an empty one, and that copies share storage.
 */
#include "net/byte_array.h"

#include <gtest/gtest.h>

namespace Common {
namespace {

TEST(ByteArrayTest, MissingEmptyAndPresentDiffer) {
  ByteArray missing;
  ByteArray empty = ByteArray::Allocate(0);
  EXPECT_FALSE(missing);
  EXPECT_TRUE(empty);
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_FALSE(missing.SameArray(empty));
}

TEST(ByteArrayTest, CopiesShareTheBytes) {
  ByteArray a = ByteArray::CopyOf(std::string_view("abc"));
  ByteArray b = a;
  // Written through the copy, yet read back through `a` below.
  b[1] = 'X';
  EXPECT_EQ(a.view(), "aXc");
  EXPECT_TRUE(a.SameArray(b));
}

}  // namespace
}  // namespace Common
