#include "net/packet_block_pool.h"

#include <new>

namespace Common {

void* PacketBlockPool::Allocate(std::size_t bytes) {
  const int cls = ClassOf(bytes);
  void* raw = nullptr;
  if (cls >= 0) {
    for (auto& slot : free_[static_cast<std::size_t>(cls)]) {
      // Acquire: the freeing thread's last writes to the block come before its reuse here.
      raw = slot.load(std::memory_order_acquire);
      if (raw != nullptr) {
        slot.store(nullptr, std::memory_order_relaxed);
        break;
      }
    }
  }
  if (raw == nullptr) {
    raw = ::operator new(cls >= 0 ? kMinBlock << cls : bytes + sizeof(Header));
    refs_.fetch_add(1, std::memory_order_relaxed);
    static_cast<Header*>(raw)->pool = this;
  }
  return static_cast<Header*>(raw) + 1;
}

void PacketBlockPool::Free(void* block, std::size_t bytes) noexcept {
  Header* raw = static_cast<Header*>(block) - 1;
  PacketBlockPool* pool = raw->pool;
  const int cls = ClassOf(bytes);
  if (cls >= 0) {
    for (auto& slot : pool->free_[static_cast<std::size_t>(cls)]) {
      void* empty = nullptr;
      // Once the block is in a slot it is the pool's: nothing here touches the pool any more.
      if (slot.load(std::memory_order_relaxed) == nullptr && slot.compare_exchange_strong(empty, raw)) return;
    }
  }
  ::operator delete(raw);
  pool->Unref();
}

void PacketBlockPool::Release() noexcept {
  for (auto& cls : free_) {
    for (auto& slot : cls) {
      void* held = slot.exchange(Closed());
      if (held != nullptr && held != Closed()) {
        ::operator delete(held);
        Unref();
      }
    }
  }
  Unref();
}

void PacketBlockPool::Unref() noexcept {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

PacketBlockPool::~PacketBlockPool() = default;

}  // namespace Common
