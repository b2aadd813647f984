// Feeds arbitrary bytes, cut into arbitrary chunks, to the stream buffer and framer of one
// connection, pumped as the connection pumps them. Checks, whatever the bytes and the chunking:
// - every packet handed on is whole: at least a header, exactly its declared size, within the
//   largest packet size, with its body when it has one;
// - the packets handed on are exactly those a straight reading of the stream gives, up to the
//   first header that declares an impossible size, and nothing after it;
// - the stream buffer stays within the largest packet size plus one chunk.
//
// Input layout: byte 0 picks the largest packet size, bytes 1-4 seed the chunk sizes, the rest is
// the received stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "engine/log.h"
#include "net/net_message_head.h"
#include "net/net_settings.h"
#include "net/qz_array_byte_buff.h"
#include "net/qz_fetch_package.h"
#include "net/qz_message_cache.h"

namespace {

using Common::NetMessageHead;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "framer fuzz: %s\n", what);
    std::abort();
  }
}

struct Expected {
  std::size_t offset;
  uint32_t size;
};

// Packets of a straight reading: each header's size, until one is impossible or incomplete.
std::vector<Expected> StraightReading(std::span<const uint8_t> stream, int32_t maxPacket, bool& breaks) {
  std::vector<Expected> out;
  std::size_t at = 0;
  breaks = false;
  while (stream.size() - at >= static_cast<std::size_t>(NetMessageHead::kSize)) {
    const auto head = NetMessageHead::ReadFrom(stream.subspan(at));
    const auto n = static_cast<int32_t>(head.uMessageSize);
    if (n < NetMessageHead::kSize || n > maxPacket) {
      breaks = true;
      break;
    }
    if (stream.size() - at < static_cast<std::size_t>(n)) break;
    out.push_back({at, head.uMessageSize});
    at += static_cast<std::size_t>(n);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  static const bool quiet = [] {
    qz::engine::Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;
  static constexpr int32_t kMaxPackets[] = {20, 21, 64, 1000, 4096, Sockets::kDefaultMaxPacketSize};
  const int32_t maxPacket = kMaxPackets[data[0] % std::size(kMaxPackets)];
  Sockets::SetMaxPacketSize(maxPacket);
  std::minstd_rand rng(static_cast<uint32_t>(data[1]) | static_cast<uint32_t>(data[2]) << 8 |
                       static_cast<uint32_t>(data[3]) << 16 | static_cast<uint32_t>(data[4]) << 24);
  const std::span<const uint8_t> stream(data + 5, size - 5);

  auto buff = std::make_shared<Sockets::QZArrayByteBuff>();
  auto cache = std::make_shared<Sockets::QZMessageCache>();
  Sockets::QZFetchPackage framer(Sockets::QZSocketType::Room);
  framer.RegisterByteBuff(buff);
  framer.RegisterPackageCache(cache);
  int breaks = 0;
  framer.RegisterStreamBroken([&] { ++breaks; });

  bool expectBreak = false;
  const auto expected = StraightReading(stream, maxPacket, expectBreak);
  std::size_t got = 0;
  const int64_t ringBound = std::max<int64_t>(Sockets::QZArrayByteBuff::kDefaultCapacity, int64_t{maxPacket} + 65536);

  for (std::size_t at = 0; at < stream.size();) {
    const std::size_t chunk = std::min<std::size_t>(stream.size() - at, 1 + rng() % (rng() % 4 == 0 ? 16400 : 64));
    buff->Enqueue(stream.subspan(at, chunk));
    at += chunk;
    for (;;) {
      framer.TryFetchPackage();
      if (!cache->Havedata()) break;
      const auto p = cache->GetPackage();
      Check(p != nullptr, "cache said it had data but gave none");
      const int32_t n = p->MessageSize();
      Check(n >= NetMessageHead::kSize, "short packet handed on");
      Check(n <= maxPacket, "packet above the largest size handed on");
      Check(p->GetDataSize() == (n == NetMessageHead::kSize ? -1 : n - NetMessageHead::kSize), "body length");
      Check(got < expected.size(), "more packets than the stream holds");
      const auto& e = expected[got++];
      Check(static_cast<uint32_t>(n) == e.size, "packet size differs from its header");
      const auto bytes = p->Getpackage().span();
      Check(std::equal(bytes.begin(), bytes.end(), stream.begin() + static_cast<std::ptrdiff_t>(e.offset)),
            "packet bytes differ from the stream");
    }
    // What stays is the start of one packet: a partial header or less than its declared size.
    Check(buff->Count() < std::max(maxPacket, NetMessageHead::kSize), "stream buffer above its bound");
    Check(buff->Capacity() <= ringBound, "ring grew beyond its bound");
  }
  Check(got == expected.size(), "packets missing");
  Check(breaks == (expectBreak ? 1 : 0), "broken stream reported wrongly");
  Sockets::SetMaxPacketSize(Sockets::kDefaultMaxPacketSize);
  return 0;
}
