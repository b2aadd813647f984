// Limits of the packet layer, as process-wide settings.
#pragma once

#include <cstdint>

namespace Sockets {

// The largest total size (header included) that a received packet may declare. A header that
// declares less than 20 or more than this breaks the stream: it gives no packet boundary to go on
// from. It also bounds the stream buffer: at most this plus one chunk is ever held.
inline constexpr int32_t kDefaultMaxPacketSize = 16 * 1024 * 1024;

int32_t MaxPacketSize();
// Values below 20 are raised to 20. Any thread; applies to the next header looked at.
void SetMaxPacketSize(int32_t bytes);

// The most bytes a connection's outbox may hold, waiting for the socket: a send that would hold
// more (a peer that stopped reading) fails the link like any send error.
inline constexpr int64_t kDefaultMaxOutboxBytes = 16 * 1024 * 1024;

int64_t MaxOutboxBytes();
// Values below one header are raised to one header. Any thread; applies to the next send.
void SetMaxOutboxBytes(int64_t bytes);

}  // namespace Sockets
