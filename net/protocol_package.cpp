#include "net/protocol_package.h"

#include "net/packet_block_pool.h"

#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>

namespace Common {
namespace {

// Allocates what allocate_shared asks for plus `extra` bytes after it, and says where those
// bytes start.
// With a pool, the block comes from it and goes back to it.
template <class T>
struct TailAllocator {
  using value_type = T;
  TailAllocator(std::size_t e, uint8_t** t, PacketBlockPool* p) noexcept : extra(e), tail(t), pool(p) {}
  template <class U>
  TailAllocator(const TailAllocator<U>& other) noexcept : extra(other.extra), tail(other.tail), pool(other.pool) {}
  T* allocate(std::size_t n) {
    const std::size_t head = n * sizeof(T);
    auto* block = static_cast<uint8_t*>(pool != nullptr ? pool->Allocate(head + extra) : ::operator new(head + extra));
    *tail = block + head;
    return reinterpret_cast<T*>(block);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (pool != nullptr) {
      PacketBlockPool::Free(p, n * sizeof(T) + extra);
    } else {
      ::operator delete(p);
    }
  }
  template <class U>
  bool operator==(const TailAllocator<U>& other) const noexcept {
    return tail == other.tail;
  }
  std::size_t extra;
  uint8_t** tail;
  PacketBlockPool* pool;
};

}  // namespace

ByteArray ProtocolPackage::Out(const Held& held) const {
  if (held.at == nullptr) return held.owned;
  return ByteArray::Alias(shared_from_this(), held.at, held.length);
}

ProtocolPackage::Held ProtocolPackage::Hold(ByteArray a) const {
  Held h;
  const std::size_t room = inline_size_ + (inline_size_ > NetMessageHead::kSize ? inline_size_ - NetMessageHead::kSize : 0);
  const std::less<const uint8_t*> before;
  if (a && tail_ != nullptr && !before(a.data(), tail_) && before(a.data(), tail_ + room)) {
    h.at = a.data();
    h.length = a.size();
  } else {
    h.owned = std::move(a);
  }
  return h;
}

int32_t ProtocolPackage::MessageSize() const {
  if (!object_.present()) throw std::logic_error("the packet has no bytes yet");
  return static_cast<int32_t>(object_.size());
}

int32_t ProtocolPackage::GetDataSize() const {
  return data_.present() ? static_cast<int32_t>(data_.size()) : -1;
}

void ProtocolPackage::CreatPackage(const NetMessageHead& head, ByteArray data) {
  const std::size_t body = data ? data.size() : 0;
  NetMessageHead h = head;
  h.uMessageSize = static_cast<uint32_t>(NetMessageHead::kSize + body);
  ByteArray whole = ByteArray::Allocate(NetMessageHead::kSize + body);
  h.WriteTo(whole.span().first<NetMessageHead::kSize>());
  if (body > 0) std::memcpy(whole.data() + NetMessageHead::kSize, data.data(), body);
  object_ = Held{std::move(whole)};
  header_ = h;
  data_ = Hold(std::move(data));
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
  object_ = Held{std::move(whole)};
  header_ = h;
}

void ProtocolPackage::ParsePackage(ByteArray indata) {
  if (!indata) throw std::invalid_argument("ParsePackage needs an array of bytes");
  ParseHeld(Hold(std::move(indata)));
}

void ProtocolPackage::ParseInlinePackage() {
  if (inline_size_ < static_cast<std::size_t>(NetMessageHead::kSize)) {
    ParseHeld(Held{ByteArray(), tail_, inline_size_});  // fails as a short parse does
    return;
  }
  object_ = Held{ByteArray(), tail_, inline_size_};
  header_ = NetMessageHead::ReadFrom(std::span<const uint8_t, NetMessageHead::kSize>(tail_, NetMessageHead::kSize));
  SplitBody();
}

void ProtocolPackage::ParseHeld(Held whole) {
  object_ = std::move(whole);
  const uint8_t* bytes = object_.at != nullptr ? object_.at : object_.owned.data();
  const std::size_t length = object_.size();
  header_ = NetMessageHead::ReadFrom(std::span<const uint8_t>(bytes, length));
  SplitBody();
}

void ProtocolPackage::SplitBody() {
  const uint8_t* bytes = object_.at != nullptr ? object_.at : object_.owned.data();
  const std::size_t length = object_.size();
  // A size field that disagrees with the bytes leaves the packet without a new body: the bytes
  // do not say where the body ends.
  if (header_.uMessageSize != length || length <= static_cast<std::size_t>(NetMessageHead::kSize)) return;
  const std::size_t n = length - NetMessageHead::kSize;
  Held body;
  if (object_.at == tail_ && tail_ != nullptr && length == inline_size_) {
    body.at = tail_ + inline_size_;  // the room after the whole packet
    body.length = n;
  } else {
    body.owned = ByteArray::Allocate(n);
  }
  std::memcpy(body.at != nullptr ? body.at : body.owned.data(), bytes + NetMessageHead::kSize, n);
  data_ = std::move(body);
}

std::shared_ptr<ProtocolPackage> ProtocolPackage::MakeWithInlinePackage(std::size_t size, PacketBlockPool* pool) {
  const std::size_t body = size > NetMessageHead::kSize ? size - NetMessageHead::kSize : 0;
  uint8_t* tail = nullptr;
  auto package = std::allocate_shared<ProtocolPackage>(TailAllocator<ProtocolPackage>(size + body, &tail, pool));
  package->tail_ = tail;
  package->inline_size_ = size;
  return package;
}

}  // namespace Common
