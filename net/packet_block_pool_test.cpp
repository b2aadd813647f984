#include "net/packet_block_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "net/protocol_package.h"

namespace Common {
namespace {

TEST(PacketBlockPoolTest, AFreedBlockServesTheNextOfItsClass) {
  auto* pool = PacketBlockPool::Make();
  void* a = pool->Allocate(2000);
  std::memset(a, 1, 2000);
  PacketBlockPool::Free(a, 2000);
  void* b = pool->Allocate(1500);  // the same class (2 KiB with the header)
  EXPECT_EQ(b, a);
  void* c = pool->Allocate(1500);  // none free: a new block
  EXPECT_NE(c, a);
  void* big = pool->Allocate(PacketBlockPool::kMaxBlock);  // above the largest class: the heap
  std::memset(big, 2, PacketBlockPool::kMaxBlock);
  PacketBlockPool::Free(big, PacketBlockPool::kMaxBlock);
  PacketBlockPool::Free(b, 1500);
  PacketBlockPool::Free(c, 1500);
  pool->Release();
}

TEST(PacketBlockPoolTest, ThePoolLivesUntilItsLastBlockIsBack) {
  auto* pool = PacketBlockPool::Make();
  std::vector<std::shared_ptr<ProtocolPackage>> packets;
  for (int i = 0; i < 8; ++i) packets.push_back(ProtocolPackage::MakeWithInlinePackage(20 + 100 * i, pool));
  pool->Release();  // the owner goes first; the packets keep their blocks
  std::thread other([&] {
    for (auto& p : packets) {
      std::memset(p->InlinePackage().data(), 0, p->InlinePackage().size());
      p.reset();
    }
  });
  other.join();
}

}  // namespace
}  // namespace Common
