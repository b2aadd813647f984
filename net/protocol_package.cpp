#include "net/protocol_package.h"

#include <cstring>
#include <stdexcept>

namespace Common {
namespace {

int32_t LengthOf(const ByteArray& a) {
  if (!a) throw std::logic_error("the packet has no bytes yet");
  return static_cast<int32_t>(a.size());
}

}  // namespace

int32_t ProtocolPackage::MessageSize() const { return LengthOf(object_); }

int32_t ProtocolPackage::GetDataSize() const { return data_ ? static_cast<int32_t>(data_.size()) : -1; }

void ProtocolPackage::CreatPackage(const NetMessageHead& head, ByteArray data) {
  const std::size_t body = data ? data.size() : 0;
  NetMessageHead h = head;
  h.uMessageSize = static_cast<uint32_t>(NetMessageHead::kSize + body);
  ByteArray whole = ByteArray::Allocate(NetMessageHead::kSize + body);
  h.WriteTo(whole.span().first<NetMessageHead::kSize>());
  if (body > 0) std::memcpy(whole.data() + NetMessageHead::kSize, data.data(), body);
  object_ = std::move(whole);
  header_ = h;
  data_ = std::move(data);
}

void ProtocolPackage::CreatPackage(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode,
                                   uint32_t inbReserve, ByteArray structobj) {
  CreatPackage(NetMessageHead{0, bMainID, bAssistantID, bHandleCode, inbReserve}, std::move(structobj));
}

void ProtocolPackage::CreatPackage(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode,
                                   uint32_t inbReserve) {
  const NetMessageHead h{NetMessageHead::kSize, bMainID, bAssistantID, bHandleCode, inbReserve};
  ByteArray whole = ByteArray::Allocate(NetMessageHead::kSize);
  h.WriteTo(whole.span().first<NetMessageHead::kSize>());
  object_ = std::move(whole);
  header_ = h;
}

void ProtocolPackage::ParsePackage(ByteArray indata) { ParsePackage(std::move(indata), ByteArray()); }

void ProtocolPackage::ParsePackage(ByteArray indata, ByteArray body) {
  if (!indata) throw std::invalid_argument("ParsePackage needs an array of bytes");
  object_ = indata;
  header_ = NetMessageHead::ReadFrom(std::span<const uint8_t>(indata.span()));
  const std::size_t length = indata.size();
  // A size field that disagrees with the bytes leaves the packet without a new body: the bytes
  // do not say where the body ends.
  if (header_.uMessageSize != length || length <= static_cast<std::size_t>(NetMessageHead::kSize)) return;
  const std::size_t n = length - NetMessageHead::kSize;
  if (!body || body.size() != n) body = ByteArray::Allocate(n);
  std::memcpy(body.data(), indata.data() + NetMessageHead::kSize, n);
  data_ = std::move(body);
}

}  // namespace Common
