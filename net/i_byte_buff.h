// The stream buffer of a connection: received bytes not yet cut into packets, oldest first.
// Every operation is safe on any thread (the socket appends on its receive thread while a script
// may take bytes on the main thread); each one is whole, none waits for another's caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/i_destroy.h"
#include "net/byte_array.h"

namespace Sockets {

class IByteBuff : public Common::IDestroy {
 public:
  // Bytes held.
  virtual int32_t Count() const = 0;
  // Appends `data`, growing first when needed.
  virtual void Enqueue(std::span<const uint8_t> data) = 0;
  // The first `size` bytes without removing them, or a missing array when fewer are held.
  virtual Common::ByteArray Peek(int32_t size) const = 0;
  // The first `size` bytes, removed, or a missing array (and nothing removed) when fewer are held.
  virtual Common::ByteArray Dequeue(int32_t size) = 0;
  // Drops every held byte; the capacity stays. Also puts the stream back in step.
  virtual void Clear() = 0;

  // Copies the first out.size() bytes into `out` without removing them; false (nothing copied)
  // when fewer are held. The framer looks at headers this way, without allocating.
  virtual bool PeekInto(std::span<uint8_t> out) const = 0;
  // Copies the first out.size() bytes into `out` and removes them; false (nothing removed) when
  // fewer are held.
  virtual bool DequeueInto(std::span<uint8_t> out) = 0;

  // The stream is out of step once some received bytes could not be kept or could not be framed:
  // no later byte can be trusted to start a packet. Bytes appended while out of step are dropped.
  // Clear() ends it (the socket clears the buffer for every new connection).
  virtual bool OutOfStep() const = 0;
  // Drops every held byte and puts the stream out of step.
  virtual void MarkOutOfStep() = 0;

  // The framer's cut of the packet at the front, in one hold of the buffer. The header's first
  // four bytes are its total size n (little-endian). Nothing happens while the stream is out of
  // step (kOutOfStep) or fewer than a header's bytes, or fewer than n, are held (kNone). A size
  // outside minSize..maxSize puts the stream out of step (kBadSize). Otherwise room(ctx, n) gives
  // n bytes to fill (it may throw: nothing is removed then), the packet's bytes are moved there and
  // the result is kCut. `size` is n whenever the header was read.
  struct Cut {
    enum Outcome { kNone, kCut, kOutOfStep, kBadSize } outcome = kNone;
    uint32_t size = 0;
  };
  using Room = std::span<uint8_t> (*)(void* ctx, std::size_t n);
  virtual Cut CutFront(int32_t minSize, int32_t maxSize, Room room, void* ctx) = 0;
};

}  // namespace Sockets
