#include "net/net_settings.h"

#include <algorithm>
#include <atomic>

#include "net/net_message_head.h"

namespace Sockets {
namespace {

std::atomic<int32_t> g_max_packet_size{kDefaultMaxPacketSize};
std::atomic<int64_t> g_max_outbox_bytes{kDefaultMaxOutboxBytes};

}  // namespace

int32_t MaxPacketSize() { return g_max_packet_size.load(std::memory_order_relaxed); }

void SetMaxPacketSize(int32_t bytes) {
  g_max_packet_size.store(std::max(bytes, Common::NetMessageHead::kSize), std::memory_order_relaxed);
}

int64_t MaxOutboxBytes() { return g_max_outbox_bytes.load(std::memory_order_relaxed); }

void SetMaxOutboxBytes(int64_t bytes) {
  g_max_outbox_bytes.store(std::max<int64_t>(bytes, Common::NetMessageHead::kSize), std::memory_order_relaxed);
}

}  // namespace Sockets
