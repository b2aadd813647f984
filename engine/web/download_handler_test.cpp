/*
 * Checks how a script handler cuts incoming chunks into pieces. Feed passes a string in through
 * the handler's public entry, and Pieces records what arrives at the protected override. The tests
 * compare those records with the expected cuts, and check that a false return ends the delivery.
 */
#include "engine/web/download_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz::engine {
namespace {

// Notes every piece it is handed: its valid bytes and the buffer's address.
class Pieces : public DownloadHandlerScript {
 public:
  using DownloadHandlerScript::DownloadHandlerScript;
  std::vector<std::string> got;
  std::vector<const std::uint8_t*> where;
  // SIZE_MAX keeps the override returning true; a test lowers it to the number of the piece that
  // is to return false.
  std::size_t stopAt = SIZE_MAX;

 protected:
  bool ReceiveData(std::span<const std::uint8_t> data, std::size_t dataLength) override {
    got.emplace_back(reinterpret_cast<const char*>(data.data()), dataLength);
    where.push_back(data.data());
    // The piece is recorded before the answer: with stopAt 2 the first gives 1 < 2, true, and the
    // second 2 < 2, false.
    return got.size() < stopAt;
  }
};

bool Feed(DownloadHandler& h, const std::string& chunk) {
  return h.ReceiveData(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size()));
}

TEST(DownloadHandlerScriptTest, ABufferCutsChunksIntoPiecesOfAtMostItsSize) {
  struct Case {
    std::size_t buffer;
    std::vector<std::string> chunks;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {4, {"abcdefghij"}, {"abcd", "efgh", "ij"}},
      {4, {"ab", "cdef"}, {"ab", "cdef"}},
      {3, {"abc", ""}, {"abc"}},
      {0, {"abcdefghij", "k"}, {"abcdefghij", "k"}},  // no buffer: chunks as received
  };
  for (const Case& c : cases) {
    Pieces h(c.buffer);
    for (const auto& chunk : c.chunks) EXPECT_TRUE(Feed(h, chunk));
    EXPECT_EQ(h.got, c.pieces) << "buffer " << c.buffer;
    EXPECT_TRUE(h.data().empty()) << "a script handler keeps no body";
    if (c.buffer > 0) {
      for (const auto* p : h.where) EXPECT_EQ(p, h.where.front()) << "one buffer serves every piece";
    }
  }
}

TEST(DownloadHandlerScriptTest, FalseStopsAtThatPiece) {
  Pieces h(2);
  h.stopAt = 2;
  // The false from "cd" comes back out of Feed, and "ef" is not delivered.
  EXPECT_FALSE(Feed(h, "abcdef"));
  EXPECT_EQ(h.got, (std::vector<std::string>{"ab", "cd"}));
}

}  // namespace
}  // namespace qz::engine
