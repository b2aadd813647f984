#include "net/net_settings.h"

#include <algorithm>
#include <atomic>

#include "net/net_message_head.h"

namespace Sockets {
namespace {

std::atomic<int32_t> g_max_packet_size{kDefaultMaxPacketSize};

}  // namespace

int32_t MaxPacketSize() { return g_max_packet_size.load(std::memory_order_relaxed); }

void SetMaxPacketSize(int32_t bytes) {
  g_max_packet_size.store(std::max(bytes, Common::NetMessageHead::kSize), std::memory_order_relaxed);
}

}  // namespace Sockets
