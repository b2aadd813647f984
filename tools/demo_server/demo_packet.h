// The packet layout as the demo server sees it: a 20-byte little-endian header (total size, main id,
// assistant id, handle code, reserve) followed by the body. The server keeps its own small codec so
// that it checks the client's bytes instead of sharing the client's code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qz::demo {

inline constexpr std::size_t kHeadSize = 20;
// Largest packet the server accepts; a larger or smaller declared size breaks the stream.
inline constexpr uint32_t kMaxPacketSize = 16u * 1024u * 1024u;

struct Packet {
  uint32_t size = 0;
  uint32_t main = 0;
  uint32_t assistant = 0;
  uint32_t handle = 0;
  uint32_t reserve = 0;
  std::vector<uint8_t> body;

  std::string BodyText() const { return std::string(body.begin(), body.end()); }
  friend bool operator==(const Packet&, const Packet&) = default;
};

// Whole packet bytes: header with size 20 + body length, then the body.
std::vector<uint8_t> Encode(uint32_t main, uint32_t assistant, uint32_t handle, uint32_t reserve,
                            std::span<const uint8_t> body = {});
std::vector<uint8_t> Encode(uint32_t main, uint32_t assistant, uint32_t handle, uint32_t reserve,
                            std::string_view body);
// A header whose size field says `declared_size`, whatever follows.
std::vector<uint8_t> EncodeHeader(uint32_t declared_size, uint32_t main, uint32_t assistant, uint32_t handle,
                                  uint32_t reserve);

// Cuts packets out of a byte stream by their declared size.
class PacketReader {
 public:
  void Append(const uint8_t* data, std::size_t n);
  // The next whole packet, or nothing while it is incomplete or the stream is broken.
  std::optional<Packet> Next();
  // A declared size outside 20..kMaxPacketSize was seen; nothing more is cut.
  bool broken() const { return broken_; }

 private:
  std::vector<uint8_t> buf_;
  std::size_t start_ = 0;
  bool broken_ = false;
};

}  // namespace qz::demo
