// The stream buffer of one connection over a ring buffer (default capacity 524,288 bytes): the
// socket appends every chunk it reads, the framer cuts packets from the front.
//
// Growth: a chunk larger than the free space grows the ring first, at least doubling it and as
// far as the chunk needs, but never beyond MaxPacketSize() plus the chunk (nothing more is ever
// needed when the framer runs after every chunk). A chunk that would need more, or whose growth
// fails for want of memory, is not stored: the error's message is written to the engine's
// information log and the stream is out of step (see IByteBuff). The ring never shrinks, never
// overwrites unread bytes and never waits. Before a chunk at least four times the bytes held, the
// held bytes (the start of one packet, as a rule) move to the front of the ring, so the socket's
// chunks keep landing on the same few warm kilobytes instead of sweeping the whole ring.
//
// Threads: each operation holds `mutex_` for its whole body (a leaf lock: nothing else is taken
// under it), so the socket may append on its receive thread while another thread takes bytes.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "foundation/qz_array_buffer.h"
#include "net/i_byte_buff.h"

namespace Sockets {

class QZArrayByteBuff : public IByteBuff {
 public:
  static constexpr int32_t kDefaultCapacity = 524288;

  QZArrayByteBuff() : buffer(std::in_place, kDefaultCapacity) {}

  int32_t Count() const override;
  void Enqueue(std::span<const uint8_t> data) override;
  Common::ByteArray Peek(int32_t size) const override;
  Common::ByteArray Dequeue(int32_t size) override;
  void Clear() override;
  bool PeekInto(std::span<uint8_t> out) const override;
  bool DequeueInto(std::span<uint8_t> out) override;
  bool OutOfStep() const override;
  void MarkOutOfStep() override;
  Cut CutFront(int32_t minSize, int32_t maxSize, Room room, void* ctx) override;
  // Drops the ring; a second call does nothing; any other use afterwards throws std::logic_error.
  void DestroySelf() override;

  // The ring's current capacity.
  int32_t Capacity() const;

 private:
  // Both with mutex_ held.
  Tools::QZArrayBuffer<uint8_t>& Ring();
  const Tools::QZArrayBuffer<uint8_t>& Ring() const;
  void Grow(int64_t needed, int64_t chunk);

  mutable std::mutex mutex_;  // guards buffer and out_of_step_
  std::optional<Tools::QZArrayBuffer<uint8_t>> buffer;  // missing after DestroySelf
  bool out_of_step_ = false;
};

}  // namespace Sockets
