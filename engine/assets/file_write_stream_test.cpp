/*
 * Writes files through FileWriteStream in a test folder and reads them back with a separate
 * ifstream, so the checks see what really reached the file. The tests cover truncation, seeking,
 * the order of buffered and direct writes, and the exceptions for misuse.
 */
#include "engine/assets/file_write_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/file_stream.h"
#include "engine/temp_folder_test_support.h"

namespace qz::engine {
namespace {

std::string Contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::vector<std::uint8_t> B(const std::string& s) { return {s.begin(), s.end()}; }

TEST(FileWriteStreamTest, TruncatesWritesSeeksAndFlushesOnClose) {
  TestFolder dir;
  const auto path = dir.path() / "f.bin";
  // The temporary closes at the end of this statement, so the old text is in the file before the
  // stream truncates it.
  std::ofstream(path) << "an older and longer file";
  FileWriteStream s(path.string());
  EXPECT_EQ(s.Length(), 0) << "an existing file is truncated";
  s.Write(B("--hello--"), 2, 5);
  EXPECT_EQ(s.Position(), 5);
  EXPECT_EQ(s.Length(), 5) << "buffered bytes count";
  // Overwrites inside "hello" to give "hELlo"; the seek to the end then appends "!".
  s.Seek(1, SeekOrigin::Begin);
  s.Write(B("EL"));
  s.Seek(0, SeekOrigin::End);
  s.Write(B("!"));
  s.Close();
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(Contents(path), "hELlo!");
  EXPECT_THROW(s.Write(B("x")), std::logic_error);
  s.Close();  // a second close is harmless
}

TEST(FileWriteStreamTest, LargeWritesAndTheBufferKeepTheirOrder) {
  TestFolder dir;
  const auto path = dir.path() / "big.bin";
  std::string expected;
  {
    FileWriteStream s(path.string());
    for (int i = 0; i < 50; ++i) {
      // Every seventh piece exceeds the 65536-byte buffer and is written directly. The numbers
      // between are one or two digits and stay buffered, so each large piece must push them out
      // first.
      const std::string piece = i % 7 == 0 ? std::string(70000, static_cast<char>('a' + i % 26)) : std::to_string(i);
      s.Write(B(piece));
      expected += piece;
    }
    s.Flush();
    EXPECT_EQ(Contents(path), expected);
    s.Write(B("tail"));
    expected += "tail";
  }  // the destructor flushes
  EXPECT_EQ(Contents(path), expected);
}

TEST(FileWriteStreamTest, RefusesWhatItCannotDo) {
  TestFolder dir;
  EXPECT_THROW(FileWriteStream((dir.path() / "no" / "f").string()), FileMissingError);
  // A folder cannot be opened for writing.
  EXPECT_THROW(FileWriteStream(dir.path().string()), std::runtime_error);
  FileWriteStream s((dir.path() / "f").string());
  std::vector<std::uint8_t> buf(4);
  EXPECT_THROW(s.Read(buf, 0, 4), std::logic_error);
  // 2 + 3 = 5 is past the end of the 4-byte buffer.
  EXPECT_THROW(s.Write(buf, 2, 3), std::out_of_range);
  EXPECT_THROW(s.Seek(-1, SeekOrigin::Begin), std::invalid_argument);
}

}  // namespace
}  // namespace qz::engine
