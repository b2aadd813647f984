// The 20-byte header in front of every packet between a client and a game server.
//
// Five unsigned 32-bit fields, little-endian on the wire, in this order, no padding. The total size
// counts the header itself, so a header-only packet says 20. The fields are 32 bits wide although
// their names begin with "b".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>

#include "foundation/record_type.h"

namespace Common {

struct NetMessageHead {
  uint32_t uMessageSize = 0;  // total length of the packet, these 20 bytes included
  uint32_t bMainID = 0;       // main message id: first key of the handler tables
  uint32_t bAssistantID = 0;  // assistant message id: second key
  uint32_t bHandleCode = 0;   // handle code, 0 unless the sender gives one
  uint32_t inbReserve = 0;    // reserve; the connection puts its check code here

  // Native size of the header record.
  static constexpr int kSize = 20;

  // The 20 wire bytes of this header.
  void WriteTo(std::span<uint8_t, kSize> out) const;
  // Reads the first 20 bytes; throws std::invalid_argument when fewer are given.
  static NetMessageHead ReadFrom(std::span<const uint8_t> bytes);
  // Reads exactly 20 bytes (never fails). The header of every received packet is read here, so
  // the fixed layout is read directly, in line, rather than through the record description.
  static NetMessageHead ReadFrom(std::span<const uint8_t, kSize> bytes) {
    auto field = [&](std::size_t at) {
      return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
             uint32_t{bytes[at + 3]} << 24;
    };
    return {field(0), field(4), field(8), field(12), field(16)};
  }

  friend bool operator==(const NetMessageHead&, const NetMessageHead&) = default;
};

}  // namespace Common

// The header as a fixed-layout record, so that the record converter (and scripts through it) can
// turn it into its 20 bytes and back.
template <>
struct Tools::RecordLayout<Common::NetMessageHead> {
  static constexpr const char* name = "NetMessageHead";
  static constexpr auto fields = std::make_tuple(
      Tools::RecordMember{"uMessageSize", &Common::NetMessageHead::uMessageSize},
      Tools::RecordMember{"bMainID", &Common::NetMessageHead::bMainID},
      Tools::RecordMember{"bAssistantID", &Common::NetMessageHead::bAssistantID},
      Tools::RecordMember{"bHandleCode", &Common::NetMessageHead::bHandleCode},
      Tools::RecordMember{"inbReserve", &Common::NetMessageHead::inbReserve});
};
