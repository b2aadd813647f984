// The framer of one connection: cuts whole packets out of the front of the stream buffer by the
// total size in their headers, turns each into a ProtocolPackage and hands it to the cache.
//
// One TryFetchPackage cuts at most one packet; bytes of an incomplete packet stay untouched until
// more arrive. A header that declares a total size outside 20..MaxPacketSize() (a size read as a
// negative 32-bit count is outside) gives no boundary to go on from: the framer never hands such
// bytes on, puts the stream buffer out of step (dropping what it holds), writes one warning to the
// engine log and calls the broken-stream callback, once per break, so the connection can close.
// A stream buffer that went out of step by itself (a chunk it could not keep) is reported the same
// way at the next TryFetchPackage.
//
// Threads: one cut at a time, whichever threads call (the receive thread of a connection, a script
// polling on the main thread): FetchFlag is taken for the whole cut, and a TryFetchPackage or
// Fetch that finds it taken does nothing, without waiting. The stream buffer and the cache are
// safe on any thread themselves. RegisterByteBuff, RegisterPackageCache and RegisterStreamBroken
// are for wiring, before anything is framed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/call_back.h"
#include "net/i_fetch_pakcage.h"
#include "net/packet_block_pool.h"
#include "net/qz_socket_type.h"

namespace Sockets {

class QZFetchPackage : public IFetchPakcage {
 public:
  explicit QZFetchPackage(QZSocketType name);
  ~QZFetchPackage() override;
  QZFetchPackage(const QZFetchPackage&) = delete;
  QZFetchPackage& operator=(const QZFetchPackage&) = delete;

  void RegisterByteBuff(std::shared_ptr<IByteBuff> buff) override;
  void RegisterPackageCache(std::shared_ptr<IPackageCache> cache) override;
  // Runs Fetch once when at least a header's worth of bytes is held and no fetch is under way.
  void TryFetchPackage() override;
  // Destroys the registered stream buffer and cache and drops both; a second call does nothing.
  void DestroySelf() override;

  // Called on the framing thread when the stream breaks (see above). Replaces any earlier one.
  void RegisterStreamBroken(Tools::CallBack onBroken);

  // Cuts one packet; false when none is complete (or the stream just broke).
  bool Fetch();
  // Hands a packet to the cache; with none registered the packet is dropped.
  void OnPushPackage(Common::IProtocolPtr package);

  const int32_t HeadSize;

 private:
  // The cut itself, with FetchFlag held.
  bool CutHeld();
  void Break(const std::string& why);

  std::shared_ptr<IByteBuff> byteBuff;
  std::shared_ptr<ISocketCache> packageCacke;
  std::atomic<bool> FetchFlag{false};  // a cut is under way (on some thread)
  QZSocketType name;
  Tools::CallBack on_broken_;
  // Blocks of the packets this framer cuts, recycled (lives on while a packet of it does).
  Common::PacketBlockPool* blocks_;
  bool break_reported_ = false;  // the current out-of-step spell has been reported
};

}  // namespace Sockets
