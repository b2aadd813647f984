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
  b[1] = 'X';
  EXPECT_EQ(a.view(), "aXc");
  EXPECT_TRUE(a.SameArray(b));
}

TEST(ByteArrayTest, PairHalvesAreSeparateArrays) {
  for (std::size_t second : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
    auto [first, rest] = ByteArray::AllocatePair(5, second);
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(rest.size(), second);
    std::fill(first.span().begin(), first.span().end(), uint8_t{1});
    std::fill(rest.span().begin(), rest.span().end(), uint8_t{2});
    for (uint8_t b : first.span()) EXPECT_EQ(b, 1);
    for (uint8_t b : rest.span()) EXPECT_EQ(b, 2);
    EXPECT_FALSE(first.SameArray(rest));
    ByteArray kept = rest;
    first = ByteArray();
    rest = ByteArray();
    for (uint8_t b : kept.span()) EXPECT_EQ(b, 2);  // still alive through the other half's handle
  }
}

}  // namespace
}  // namespace Common
