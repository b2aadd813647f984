#include "net/qz_array_byte_buff.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "net/net_settings.h"

namespace Sockets {

using Common::ByteArray;

Tools::QZArrayBuffer<uint8_t>& QZArrayByteBuff::Ring() {
  if (!buffer) throw std::logic_error("QZArrayByteBuff used after DestroySelf");
  return *buffer;
}

const Tools::QZArrayBuffer<uint8_t>& QZArrayByteBuff::Ring() const {
  if (!buffer) throw std::logic_error("QZArrayByteBuff used after DestroySelf");
  return *buffer;
}

int32_t QZArrayByteBuff::Count() const {
  std::lock_guard lock(mutex_);
  return Ring().Available();
}

int32_t QZArrayByteBuff::Capacity() const {
  std::lock_guard lock(mutex_);
  return Ring().Capacity();
}

void QZArrayByteBuff::Grow(int64_t needed, int64_t chunk) {
  auto& ring = Ring();
  const int64_t limit = std::min<int64_t>(int64_t{MaxPacketSize()} + chunk, INT32_MAX);
  if (needed > limit) {
    throw std::length_error("stream buffer: " + std::to_string(ring.Available()) + " bytes held and a chunk of " +
                            std::to_string(chunk) + " exceed the limit of " + std::to_string(limit) + " bytes");
  }
  const int64_t doubled = std::min<int64_t>(int64_t{ring.Capacity()} * 2, limit);
  ring.SetCapacity(static_cast<int32_t>(std::max(needed, doubled)));
}

void QZArrayByteBuff::Enqueue(std::span<const uint8_t> data) {
  std::lock_guard lock(mutex_);
  auto& ring = Ring();
  if (out_of_step_ || data.empty()) return;  // bytes of a stream being given up are not kept
  try {
    const auto chunk = static_cast<int64_t>(data.size());
    if (chunk > ring.Space()) Grow(int64_t{ring.Available()} + chunk, chunk);
    ring.Write(data);
  } catch (const std::exception& e) {
    // The chunk is lost, so no later byte can be trusted to start a packet.
    out_of_step_ = true;
    qz::engine::Log::Info(std::string(e.what()) + "\n\n");
  }
}

ByteArray QZArrayByteBuff::Peek(int32_t size) const {
  std::lock_guard lock(mutex_);
  const auto& ring = Ring();
  if (size < 0 || size > ring.Available()) return {};
  ByteArray out = ByteArray::Allocate(static_cast<std::size_t>(size));
  ring.Peek(out.span(), 0, size);
  return out;
}

ByteArray QZArrayByteBuff::Dequeue(int32_t size) {
  std::lock_guard lock(mutex_);
  auto& ring = Ring();
  if (size < 0 || size > ring.Available()) return {};
  ByteArray out = ByteArray::Allocate(static_cast<std::size_t>(size));
  ring.Read(out.span(), 0, size);
  return out;
}

bool QZArrayByteBuff::PeekInto(std::span<uint8_t> out) const {
  std::lock_guard lock(mutex_);
  const auto& ring = Ring();
  if (out.size() > static_cast<std::size_t>(ring.Available())) return false;
  ring.Peek(out, 0, static_cast<int32_t>(out.size()));
  return true;
}

bool QZArrayByteBuff::DequeueInto(std::span<uint8_t> out) {
  std::lock_guard lock(mutex_);
  auto& ring = Ring();
  if (out.size() > static_cast<std::size_t>(ring.Available())) return false;
  ring.Read(out, 0, static_cast<int32_t>(out.size()));
  return true;
}

void QZArrayByteBuff::Clear() {
  std::lock_guard lock(mutex_);
  Ring().Clear();
  out_of_step_ = false;
}

bool QZArrayByteBuff::OutOfStep() const {
  std::lock_guard lock(mutex_);
  Ring();
  return out_of_step_;
}

void QZArrayByteBuff::MarkOutOfStep() {
  std::lock_guard lock(mutex_);
  Ring().Clear();
  out_of_step_ = true;
}

IByteBuff::Cut QZArrayByteBuff::CutFront(int32_t minSize, int32_t maxSize, Room room, void* ctx) {
  std::lock_guard lock(mutex_);
  auto& ring = Ring();
  if (out_of_step_) return {Cut::kOutOfStep, 0};
  const int32_t held = ring.Available();
  if (held < minSize || held < 4) return {};
  const uint32_t size = uint32_t{ring.PeekAt(0)} | uint32_t{ring.PeekAt(1)} << 8 | uint32_t{ring.PeekAt(2)} << 16 |
                        uint32_t{ring.PeekAt(3)} << 24;
  const auto n = static_cast<int32_t>(size);
  if (n < minSize || n > maxSize) {
    ring.Clear();
    out_of_step_ = true;
    return {Cut::kBadSize, size};
  }
  if (held < n) return {Cut::kNone, size};
  const std::span<uint8_t> out = room(ctx, static_cast<std::size_t>(n));
  ring.Read(out.first(static_cast<std::size_t>(n)), 0, n);
  return {Cut::kCut, size};
}

void QZArrayByteBuff::DestroySelf() {
  std::lock_guard lock(mutex_);
  if (!buffer) return;
  buffer->DestroySelf();
  buffer.reset();
}

}  // namespace Sockets
