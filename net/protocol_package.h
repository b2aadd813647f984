// The packet object: builds the bytes of an outgoing packet from header values and a body, and
// splits the bytes of an incoming packet into header and body.
//
// Arrays are shared, not copied, where a caller would expect to hold "the array itself":
// - Getpackage() and GetData() return the packet's own arrays;
// - CreatPackage(head, data) keeps the caller's body array as the body, while the whole packet is
//   a new array (changing the caller's array later changes GetData() but not Getpackage());
// - ParsePackage(indata) keeps indata as the whole packet, while the body is a new array.
//
// A packet is built or parsed on one thread and then only read; it carries no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "foundation/record_type.h"
#include "net/byte_array.h"
#include "net/i_protocol.h"
#include "net/net_message_head.h"

namespace Common {

class PacketBlockPool;

class ProtocolPackage : public IProtocol, public std::enable_shared_from_this<ProtocolPackage> {
 public:
  // An empty packet: no bytes, header all 0, no body. Written out (not defaulted) so that making
  // one sets only its members rather than first clearing the whole object.
  ProtocolPackage() noexcept {}
  // Keeps `datas` as the whole packet without parsing it: header all 0, no body.
  explicit ProtocolPackage(ByteArray datas) { object_.owned = std::move(datas); }
  // A packet may live in a block of its own (MakeWithInlinePackage), so it is not copied.
  ProtocolPackage(const ProtocolPackage&) = delete;
  ProtocolPackage& operator=(const ProtocolPackage&) = delete;

  uint32_t MainID() const override { return header_.bMainID; }
  uint32_t AssID() const override { return header_.bAssistantID; }
  uint32_t HandleCode() const override { return header_.bHandleCode; }
  uint32_t Reserve() const override { return header_.inbReserve; }
  // Length of the whole-packet array (not the header's declared size).
  int32_t MessageSize() const override;
  int32_t HeadSize() const override { return NetMessageHead::kSize; }

  int32_t GetPackageSize() const override { return MessageSize(); }
  ByteArray Getpackage() const override { return Out(object_); }
  ByteArray GetData() const override { return Out(data_); }
  int32_t GetDataSize() const override;
  // A copy of the header values.
  NetMessageHead GetHead() const { return header_; }

  // Builds a packet with a body (a missing `data` gives a header-only packet whose body stays
  // missing). The size field is always 20 + body length; head.uMessageSize is ignored.
  void CreatPackage(const NetMessageHead& head, ByteArray data);
  // The same from four header values.
  void CreatPackage(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, uint32_t inbReserve,
                    ByteArray structobj);
  // Record bodies: the record's native bytes (see foundation/record_type.h), then the byte form.
  template <class R>
    requires requires { Tools::RecordLayout<R>::name; }
  void CreatPackage(const NetMessageHead& head, const R& structobj) {
    ByteArray body = ByteArray::Allocate(static_cast<std::size_t>(Tools::RecordTypeOf<R>().NativeSize()));
    Tools::StoreRecord(structobj, body.span());
    CreatPackage(head, std::move(body));
  }
  template <class R>
    requires requires { Tools::RecordLayout<R>::name; }
  void CreatPackage(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, uint32_t inbReserve,
                    const R& structobj) {
    CreatPackage(NetMessageHead{0, bMainID, bAssistantID, bHandleCode, inbReserve}, structobj);
  }
  // A header-only packet of 20 bytes; the body is left as it was.
  void CreatPackage(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode,
                    uint32_t inbReserve) override;

  // Keeps `indata` as the whole packet and reads its first 20 bytes as the header. When the
  // declared size equals the length, a longer packet gets a new body array of the bytes after the
  // header; otherwise the body is left as it was. A missing array is an error
  // (std::invalid_argument) before anything changes; fewer than 20 bytes is an error after the
  // whole-packet array has been replaced.
  void ParsePackage(ByteArray indata) override;

  // The framer's way to make a received packet with one allocation: the packet object, its
  // whole-packet array of `size` bytes and room for its body copy live in one block. Write the
  // received bytes into InlinePackage(), then ParseInlinePackage() does what ParsePackage does
  // with that array. The arrays handed out keep the packet alive. With a pool, the block comes
  // from it (and the pool stays alive while the block is out).
  static std::shared_ptr<ProtocolPackage> MakeWithInlinePackage(std::size_t size, PacketBlockPool* pool = nullptr);
  std::span<uint8_t> InlinePackage() const { return {tail_, inline_size_}; }
  void ParseInlinePackage();

 private:
  // An array of the packet: one of its own, or bytes inside the packet's own block (never held
  // as an owning handle there, which would keep the packet alive forever).
  struct Held {
    ByteArray owned;
    uint8_t* at = nullptr;  // inside the block, when not null
    std::size_t length = 0;
    bool present() const { return at != nullptr || static_cast<bool>(owned); }
    std::size_t size() const { return at != nullptr ? length : owned.size(); }
  };

  ByteArray Out(const Held& held) const;
  // `a` as held by this packet (an alias of the packet's own block is held as inline bytes).
  Held Hold(ByteArray a) const;
  void ParseHeld(Held whole);
  // The body step of a parse, once object_ and header_ are set.
  void SplitBody();

  Held object_;            // the whole packet, header included
  NetMessageHead header_;  // the header values
  Held data_;              // the body
  uint8_t* tail_ = nullptr;      // the block's room: the whole packet, then its body copy
  std::size_t inline_size_ = 0;  // length of the whole packet in the room
};

}  // namespace Common
