// Common::PacketBlockPool: freed blocks of received packets, kept for the next packets of their
// size instead of going back to the heap.
//
// A framer makes one pool and cuts every packet into a block from it. A freed block waits in one
// of a few slots of its size class (powers of two up to kMaxBlock); a block with no free slot, or
// larger than kMaxBlock, goes back to the heap. The pool lives while its owner holds it and while
// any of its blocks is out, so a packet may outlive the framer that cut it; once the owner let
// go, freed blocks go back to the heap.
//
// Threads: lock-free. Blocks are taken by one thread at a time (the framer's cut, which runs one
// at a time) and freed on whichever thread drops the last reference to their packet. Taking a
// waiting block is a plain load and store (only a free fills an empty slot, so nothing else can
// change a full one); keeping one costs one compare-exchange. A block counts towards the pool's
// life from its first allocation to its return to the heap, not per use.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Common {

class PacketBlockPool {
 public:
  static constexpr std::size_t kMinBlock = 512;
  static constexpr std::size_t kMaxBlock = 64 * 1024;
  static constexpr std::size_t kSlots = 2;  // per size class

  // A new pool with one reference, the owner's (see Release).
  static PacketBlockPool* Make() { return new PacketBlockPool(); }
  // The owner's reference goes; the pool itself goes once its last block is back.
  void Release() noexcept;

  // A block of at least `bytes` bytes, aligned as operator new aligns. Throws std::bad_alloc. For
  // the owner, one thread at a time, before Release.
  void* Allocate(std::size_t bytes);
  // Gives back a block of Allocate, of the same `bytes`, on any thread.
  static void Free(void* block, std::size_t bytes) noexcept;

 private:
  PacketBlockPool() = default;
  ~PacketBlockPool();
  void Unref() noexcept;
  // Writes the pool in front of a block; the block handed out starts after it.
  struct alignas(alignof(std::max_align_t)) Header {
    PacketBlockPool* pool;
  };
  // The size class of a block of `bytes` (with its header), or -1 above kMaxBlock.
  static int ClassOf(std::size_t bytes) noexcept {
    const std::size_t whole = std::bit_ceil(std::max(bytes + sizeof(Header), kMinBlock));
    if (whole > kMaxBlock) return -1;
    return std::countr_zero(whole) - std::countr_zero(kMinBlock);
  }

  static constexpr int kClasses = 8;  // 512 B .. 64 KiB
  std::atomic<long> refs_{1};  // the owner, and every block not yet back on the heap
  // Each slot: empty (nullptr), a waiting block, or closed (the owner let go; it stays closed, so a
  // block freed afterwards goes to the heap).
  static inline char closed_mark_;
  static void* Closed() noexcept { return &closed_mark_; }
  std::array<std::array<std::atomic<void*>, kSlots>, kClasses> free_{};
};

}  // namespace Common
