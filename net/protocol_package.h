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
#include <utility>

#include "foundation/record_type.h"

#include "net/byte_array.h"
#include "net/i_protocol.h"
#include "net/net_message_head.h"

namespace Common {

class ProtocolPackage : public IProtocol {
 public:
  // An empty packet: no bytes, header all 0, no body.
  ProtocolPackage() = default;
  // Keeps `datas` as the whole packet without parsing it: header all 0, no body.
  explicit ProtocolPackage(ByteArray datas) : object_(std::move(datas)) {}

  uint32_t MainID() const override { return header_.bMainID; }
  uint32_t AssID() const override { return header_.bAssistantID; }
  uint32_t HandleCode() const override { return header_.bHandleCode; }
  uint32_t Reserve() const override { return header_.inbReserve; }
  // Length of the whole-packet array (not the header's declared size).
  int32_t MessageSize() const override;
  int32_t HeadSize() const override { return NetMessageHead::kSize; }

  int32_t GetPackageSize() const override { return MessageSize(); }
  ByteArray Getpackage() const override { return object_; }
  ByteArray GetData() const override { return data_; }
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
  // The same, but when a body is made its bytes go into `body` (which must hold exactly
  // indata.size() - 20 bytes) in place of a new array: lets the framer make both arrays in one
  // allocation (ByteArray::AllocatePair).
  void ParsePackage(ByteArray indata, ByteArray body);

 private:
  ByteArray object_;       // the whole packet, header included
  NetMessageHead header_;  // the header values
  ByteArray data_;         // the body
};

}  // namespace Common
