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

int32_t QZArrayByteBuff::Count() const { return Ring().Available(); }

int32_t QZArrayByteBuff::Capacity() const { return Ring().Capacity(); }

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
  const auto& ring = Ring();
  if (size < 0 || size > ring.Available()) return {};
  ByteArray out = ByteArray::Allocate(static_cast<std::size_t>(size));
  ring.Peek(out.span(), 0, size);
  return out;
}

ByteArray QZArrayByteBuff::Dequeue(int32_t size) {
  auto& ring = Ring();
  if (size < 0 || size > ring.Available()) return {};
  ByteArray out = ByteArray::Allocate(static_cast<std::size_t>(size));
  ring.Read(out.span(), 0, size);
  return out;
}

bool QZArrayByteBuff::PeekInto(std::span<uint8_t> out) const {
  const auto& ring = Ring();
  if (out.size() > static_cast<std::size_t>(ring.Available())) return false;
  ring.Peek(out, 0, static_cast<int32_t>(out.size()));
  return true;
}

bool QZArrayByteBuff::DequeueInto(std::span<uint8_t> out) {
  auto& ring = Ring();
  if (out.size() > static_cast<std::size_t>(ring.Available())) return false;
  ring.Read(out, 0, static_cast<int32_t>(out.size()));
  return true;
}

void QZArrayByteBuff::Clear() {
  Ring().Clear();
  out_of_step_ = false;
}

bool QZArrayByteBuff::OutOfStep() const {
  Ring();
  return out_of_step_;
}

void QZArrayByteBuff::MarkOutOfStep() {
  Ring().Clear();
  out_of_step_ = true;
}

void QZArrayByteBuff::DestroySelf() {
  if (!buffer) return;
  buffer->DestroySelf();
  buffer.reset();
}

}  // namespace Sockets
