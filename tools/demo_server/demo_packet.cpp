/*
 * Turns header fields and bodies into packet bytes, and cuts packets back out of a received byte
 * stream. Both directions store 32-bit fields lowest byte first. Append takes bytes as they
 * arrive, and Next is then called until it yields nothing, because one chunk may hold several
 * packets or only part of one. A bad declared size stops the reader for good.
 */
#include "tools/demo_server/demo_packet.h"

namespace qz::demo {
namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The casts come before the shifts: a byte of 128 or more shifted by 24 would not fit a signed
// int.
uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

std::vector<uint8_t> EncodeHeader(uint32_t declared_size, uint32_t main, uint32_t assistant, uint32_t handle,
                                  uint32_t reserve) {
  std::vector<uint8_t> out;
  out.reserve(kHeadSize);
  PutU32(out, declared_size);
  PutU32(out, main);
  PutU32(out, assistant);
  PutU32(out, handle);
  PutU32(out, reserve);
  return out;
}

std::vector<uint8_t> Encode(uint32_t main, uint32_t assistant, uint32_t handle, uint32_t reserve,
                            std::span<const uint8_t> body) {
  // The size counts the header too, so a 5-byte body declares 25.
  auto out = EncodeHeader(static_cast<uint32_t>(kHeadSize + body.size()), main, assistant, handle, reserve);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> Encode(uint32_t main, uint32_t assistant, uint32_t handle, uint32_t reserve,
                            std::string_view body) {
  return Encode(main, assistant, handle, reserve,
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

void PacketReader::Append(const uint8_t* data, std::size_t n) {
  if (broken_) return;
  // Drop what was consumed before growing, so the buffer holds at most one partial packet plus a chunk.
  if (start_ > 0 && start_ * 2 >= buf_.size()) {
    buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  buf_.insert(buf_.end(), data, data + n);
}

std::optional<Packet> PacketReader::Next() {
  if (broken_) return std::nullopt;
  std::size_t held = buf_.size() - start_;
  if (held < kHeadSize) return std::nullopt;
  const uint8_t* p = buf_.data() + start_;
  uint32_t size = GetU32(p);
  // Checked before waiting for the body, so an oversized claim is never buffered. Exactly 20 is
  // valid and gives an empty body.
  if (size < kHeadSize || size > kMaxPacketSize) {
    broken_ = true;
    buf_.clear();
    start_ = 0;
    return std::nullopt;
  }
  // Nothing is consumed yet; the same header is parsed again after the next Append.
  if (held < size) return std::nullopt;
  Packet pk;
  pk.size = size;
  pk.main = GetU32(p + 4);
  pk.assistant = GetU32(p + 8);
  pk.handle = GetU32(p + 12);
  pk.reserve = GetU32(p + 16);
  pk.body.assign(p + kHeadSize, p + size);
  start_ += size;
  if (start_ == buf_.size()) {
    buf_.clear();
    start_ = 0;
  }
  return pk;
}

}  // namespace qz::demo
