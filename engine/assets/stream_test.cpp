/*
 * Runs the same reads and seeks over a file stream and a memory stream with the same ten digits,
 * so both must agree on positions, short reads and errors.
 */
#include "engine/assets/stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/file_stream.h"

namespace qz::engine {
namespace {

TEST(StreamTest, FileAndMemoryStreamsReadAndSeekAlike) {
  const std::string path = ::testing::TempDir() + "/qz_stream_test.bin";
  std::ofstream(path, std::ios::binary) << "0123456789";
  FileStream file(path);
  MemoryStream mem(std::vector<uint8_t>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
  for (Stream* s : {static_cast<Stream*>(&file), static_cast<Stream*>(&mem)}) {
    std::vector<uint8_t> buf(6, '-');
    EXPECT_EQ(s->Length(), 10);
    EXPECT_EQ(s->Read(buf, 1, 4), 4);
    EXPECT_EQ(std::string(buf.begin(), buf.end()), "-0123-");
    EXPECT_EQ(s->Seek(-2, SeekOrigin::End), 8);
    // From position 8 only two bytes remain, so a request for 6 returns 2 and the next one returns
    // 0.
    EXPECT_EQ(s->Read(buf, 0, 6), 2);
    EXPECT_EQ(s->Read(buf, 0, 6), 0);
    EXPECT_EQ(s->Seek(3, SeekOrigin::Begin), 3);
    EXPECT_EQ(s->Seek(2, SeekOrigin::Current), 5);
    EXPECT_THROW(s->Seek(-1, SeekOrigin::Begin), std::invalid_argument);
    // 4 + 3 = 7 exceeds the 6-byte buffer.
    EXPECT_THROW(s->Read(buf, 4, 3), std::out_of_range);
  }
  // Closed before the removal below, since some platforms refuse to delete an open file.
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  std::filesystem::remove(path);
  EXPECT_THROW(FileStream{path}, FileMissingError);
}

}  // namespace
}  // namespace qz::engine
