/*
 * Checks the framer together with a real stream buffer and a real cache. Sent describes a packet,
 * Wire and Stream turn packets into bytes, and Rig feeds those bytes in chunks and collects what
 * comes out. The tests vary where the chunks are split, declare bad sizes, lose a chunk and
 * destroy the parts, then compare the delivered packets, the number of breaks and the bytes still
 * held.
 */
#include "net/qz_fetch_package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/log.h"
#include "net/net_settings.h"
#include "net/protocol_package.h"
#include "net/qz_array_byte_buff.h"
#include "net/qz_message_cache.h"

namespace Sockets {
namespace {

using Common::ByteArray;
using Common::IProtocolPtr;
using Common::NetMessageHead;

struct Sent {
  uint32_t mainId;
  uint32_t assId;
  std::vector<uint8_t> body;
};

std::vector<uint8_t> Wire(const Sent& s) {
  Common::ProtocolPackage p;
  // The header goes in with size 0, which the framer would refuse; the tests rely on CreatPackage
  // to write the real total.
  p.CreatPackage(NetMessageHead{0, s.mainId, s.assId, 0, 0}, ByteArray::CopyOf(s.body));
  return p.Getpackage().ToVector();
}

std::vector<uint8_t> Stream(const std::vector<Sent>& packets) {
  std::vector<uint8_t> out;
  for (const auto& s : packets) {
    auto w = Wire(s);
    out.insert(out.end(), w.begin(), w.end());
  }
  return out;
}

// A header that declares `size` bytes, followed by `extra` zero bytes.
std::vector<uint8_t> Declaring(uint32_t size, std::size_t extra = 0) {
  // The extra bytes stand for data behind the header, to show that a break drops them too.
  std::vector<uint8_t> out(NetMessageHead::kSize + extra, 0);
  NetMessageHead{size, 1, 1, 0, 0}.WriteTo(std::span<uint8_t, NetMessageHead::kSize>(out.data(), NetMessageHead::kSize));
  return out;
}

// A fixed seed gives the same bytes on every run, so a failure can be repeated.
std::vector<uint8_t> Body(std::size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  std::mt19937 rng(seed);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// The stream buffer, framer and cache of one connection, pumped the way the connection pumps them
// after every chunk: frame one, take one, for as long as the cache has something.
class Rig {
 public:
  Rig() {
    framer->RegisterByteBuff(buff);
    framer->RegisterPackageCache(cache);
    // The callback keeps a pointer to this Rig, so a Rig must stay where it was built and not be
    // copied or moved.
    framer->RegisterStreamBroken([this] { ++breaks; });
  }

  // Appends one chunk and returns how many packets it completed.
  std::size_t Feed(std::span<const uint8_t> chunk) {
    const std::size_t before = delivered.size();
    buff->Enqueue(chunk);
    for (;;) {
      // One call cuts at most one packet, so the loop alternates cutting and taking. The last
      // call, which leaves the cache empty, is also the one that meets an incomplete packet or a
      // break.
      framer->TryFetchPackage();
      if (!cache->Havedata()) break;
      delivered.push_back(cache->GetPackage());
    }
    return delivered.size() - before;
  }

  void FeedInChunks(const std::vector<uint8_t>& stream, const std::vector<std::size_t>& sizes) {
    std::size_t at = 0;
    for (std::size_t n : sizes) {
      Feed(std::span(stream).subspan(at, n));
      at += n;
    }
    // The sizes must add up to the whole stream; otherwise a missing packet could be the fault of
    // the test's own split.
    ASSERT_EQ(at, stream.size());
  }

  void ExpectDelivered(const std::vector<Sent>& sent) const {
    ASSERT_EQ(delivered.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& p = delivered[i];
      EXPECT_EQ(p->MainID(), sent[i].mainId);
      EXPECT_EQ(p->AssID(), sent[i].assId);
      EXPECT_EQ(p->MessageSize(), static_cast<int32_t>(NetMessageHead::kSize + sent[i].body.size()));
      // A packet without a body reports a data size of -1, not 0, so it needs its own check.
      if (sent[i].body.empty()) {
        EXPECT_EQ(p->GetDataSize(), -1);
      } else {
        EXPECT_EQ(p->GetData().ToVector(), sent[i].body);
      }
    }
  }

  std::shared_ptr<QZArrayByteBuff> buff = std::make_shared<QZArrayByteBuff>();
  std::shared_ptr<QZMessageCache> cache = std::make_shared<QZMessageCache>();
  std::shared_ptr<QZFetchPackage> framer = std::make_shared<QZFetchPackage>(QZSocketType::Room);
  std::vector<IProtocolPtr> delivered;
  int breaks = 0;
};

class QZFetchPackageTest : public ::testing::Test {
 protected:
  ~QZFetchPackageTest() override { SetMaxPacketSize(kDefaultMaxPacketSize); }
};

TEST_F(QZFetchPackageTest, ChunkingsDeliverExactlyWhatWasSent) {
  const std::vector<Sent> two = {{1, 2, {0xAA, 0xBB, 0xCC}}, {3, 4, {}}};
  const std::vector<Sent> one = {{5, 6, Body(100, 1)}};
  struct Case {
    const char* name;
    std::vector<Sent> sent;
    std::vector<std::size_t> chunks;
    std::vector<std::size_t> completedPerChunk;
  };
  // The two packets take 20 + 3 = 23 and 20 bytes, 43 in all. A first chunk of 25 therefore
  // carries the first packet and 2 bytes of the next header, and 18 bytes remain. The 100-byte
  // body makes 120 bytes on the wire, split as 7 + 13 + 30 + 30 + 40.
  const Case cases[] = {
      {"two packets in one chunk", two, {43}, {2}},
      {"header split 7 + 13, body in three parts", one, {7, 13, 30, 30, 40}, {0, 0, 0, 0, 1}},
      {"second packet's header rides on the first's tail", two, {25, 18}, {1, 1}},
      {"header-only packet", {{9, 9, {}}}, {20}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    const auto stream = Stream(c.sent);
    std::size_t at = 0;
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      EXPECT_EQ(rig.Feed(std::span(stream).subspan(at, c.chunks[i])), c.completedPerChunk[i]) << "chunk " << i;
      at += c.chunks[i];
    }
    ASSERT_EQ(at, stream.size());
    rig.ExpectDelivered(c.sent);
    EXPECT_EQ(rig.buff->Count(), 0);
  }
}

TEST_F(QZFetchPackageTest, OneByteAtATime) {
  const std::vector<Sent> sent = {{1, 1, Body(33, 2)}, {2, 2, {}}, {3, 3, {7}}};
  const auto stream = Stream(sent);
  Rig rig;
  // Every header and body boundary is crossed mid-packet this way, including the empty body and
  // the one-byte body.
  rig.FeedInChunks(stream, std::vector<std::size_t>(stream.size(), 1));
  rig.ExpectDelivered(sent);
}

TEST_F(QZFetchPackageTest, RandomChunkingsWithFixedSeeds) {
  for (uint32_t seed : {1u, 2u, 3u, 42u, 2027u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::vector<Sent> sent;
    for (int i = 0; i < 200; ++i) {
      // At least about a quarter of the packets are header-only, so two headers often follow each
      // other directly.
      const std::size_t len = rng() % 4 == 0 ? 0 : rng() % 3000;
      sent.push_back({static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng()), Body(len, rng())});
    }
    const auto stream = Stream(sent);
    std::vector<std::size_t> sizes;
    for (std::size_t left = stream.size(); left > 0;) {
      // Mixing chunks of at most 40 bytes with chunks of up to 16400 gives both split headers and
      // several packets per chunk; the minimum keeps the last chunk inside the stream.
      std::size_t n = std::min<std::size_t>(left, 1 + rng() % (rng() % 2 ? 40 : 16400));
      sizes.push_back(n);
      left -= n;
    }
    Rig rig;
    rig.FeedInChunks(stream, sizes);
    rig.ExpectDelivered(sent);
    EXPECT_EQ(rig.breaks, 0);
  }
}

TEST_F(QZFetchPackageTest, MillionBytePacketInSocketSizedChunks) {
  const std::vector<Sent> sent = {{7, 8, Body(1000000 - NetMessageHead::kSize, 3)}};
  const auto stream = Stream(sent);
  // 1000000 bytes make 60 full chunks (984000) and a last one of 16000. The 32nd chunk would bring
  // the held bytes to 524800, past the default 524288, so the ring doubles once and then holds the
  // whole packet.
  std::vector<std::size_t> sizes(stream.size() / 16400, 16400);
  sizes.push_back(stream.size() % 16400);
  Rig rig;
  rig.FeedInChunks(stream, sizes);
  rig.ExpectDelivered(sent);
  EXPECT_EQ(rig.buff->Capacity(), 1048576);
}

TEST_F(QZFetchPackageTest, IncompleteHeaderRemovesNothing) {
  Rig rig;
  const auto stream = Stream({{1, 2, {}}});
  // One byte short of the 20-byte header, so even the size field already present must not lead to
  // a cut.
  rig.Feed(std::span(stream).first(19));
  EXPECT_EQ(rig.buff->Count(), 19);
  EXPECT_TRUE(rig.delivered.empty());
}

TEST_F(QZFetchPackageTest, DeclaredSizeOutsideTheLimitsBreaksTheStream) {
  SetMaxPacketSize(4096);
  struct Case {
    const char* name;
    uint32_t declared;
  };
  // These lie just outside 20..4096 at both ends, plus values with the top bit set, which turn
  // negative as 32-bit signed counts and must not pass as small sizes.
  const Case cases[] = {
      {"0", 0},
      {"1", 1},
      {"19", 19},
      {"negative as a signed count", 0x80000000u},
      {"minus one", 0xFFFFFFFFu},
      {"one above the largest packet", 4097},
  };
  const std::vector<Sent> before = {{1, 1, {1, 2, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qz::engine::LogCapture capture;
    Rig rig;
    auto stream = Stream(before);
    const auto bad = Declaring(c.declared, 40);
    stream.insert(stream.end(), bad.begin(), bad.end());
    rig.Feed(stream);
    rig.ExpectDelivered(before);  // what came before the bad header is still delivered
    EXPECT_EQ(rig.breaks, 1);
    EXPECT_EQ(rig.buff->Count(), 0);
    EXPECT_TRUE(capture.Contains(qz::engine::LogType::Warning, "Room:"));
    // The rest of the broken stream is not framed and not reported again.
    rig.Feed(Stream({{2, 2, {}}}));
    EXPECT_EQ(rig.delivered.size(), 1u);
    EXPECT_EQ(rig.breaks, 1);
    // A new connection clears the buffer and framing starts afresh.
    rig.buff->Clear();
    rig.Feed(Stream({{3, 3, {}}}));
    EXPECT_EQ(rig.delivered.size(), 2u);
    // The packet cut just before ended the first broken spell, so this header is reported anew and
    // the count reaches 2.
    rig.Feed(Declaring(c.declared));
    EXPECT_EQ(rig.breaks, 2);
  }
}

TEST_F(QZFetchPackageTest, LargestPacketIsAccepted) {
  SetMaxPacketSize(4096);
  // With the 20-byte header the total is exactly 4096, so the upper limit itself is allowed.
  const std::vector<Sent> sent = {{1, 1, Body(4096 - NetMessageHead::kSize, 4)}};
  Rig rig;
  rig.Feed(Stream(sent));
  rig.ExpectDelivered(sent);
  EXPECT_EQ(rig.breaks, 0);
}

TEST_F(QZFetchPackageTest, LostChunkIsReportedAsABreak) {
  qz::engine::LogCapture capture;
  SetMaxPacketSize(100);
  Rig rig;
  // Enqueue is called directly because Feed would frame at once. The ring is now full, and 200
  // more bytes would need 524488 where the limit allows 100 + 200 = 300, so the chunk is lost.
  rig.buff->Enqueue(std::vector<uint8_t>(QZArrayByteBuff::kDefaultCapacity, 0));  // never framed
  rig.Feed(std::vector<uint8_t>(200, 0));
  EXPECT_EQ(rig.breaks, 1);
  EXPECT_EQ(capture.Count(qz::engine::LogType::Log), 1u);  // the store failure itself
  EXPECT_TRUE(rig.delivered.empty());
}

TEST_F(QZFetchPackageTest, WithoutACacheThePacketIsDropped) {
  auto buff = std::make_shared<QZArrayByteBuff>();
  QZFetchPackage framer(QZSocketType::Plat);
  framer.RegisterByteBuff(buff);
  buff->Enqueue(Stream({{1, 1, {1}}}));
  framer.TryFetchPackage();
  // The packet is cut from the buffer before the missing cache is noticed, so its bytes are gone.
  EXPECT_EQ(buff->Count(), 0);
}

TEST_F(QZFetchPackageTest, DestroySelfDestroysBufferAndCache) {
  Rig rig;
  rig.buff->Enqueue(Stream({{1, 1, {}}}));
  rig.framer->TryFetchPackage();
  rig.framer->DestroySelf();
  rig.framer->DestroySelf();
  EXPECT_THROW(rig.buff->Count(), std::logic_error);
  // A packet was waiting in the cache, yet a destroyed cache offers nothing.
  EXPECT_FALSE(rig.cache->Havedata());
  // The framer let go of the buffer, so this returns early instead of throwing as the direct Count
  // call does.
  rig.framer->TryFetchPackage();  // nothing registered any more
}

}  // namespace
}  // namespace Sockets
