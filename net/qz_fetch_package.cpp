/*
 * Cuts packets from the stream buffer and passes them to the cache, one per call. Fetch takes the
 * flag that admits a single cut, CutHeld has the buffer check the declared size and copy the bytes
 * into a newly made packet, and OnPushPackage delivers it. Lost bytes or a bad size go to Break
 * instead.
 */
#include "net/qz_fetch_package.h"

#include <array>
#include <string>
#include <utility>

#include "engine/log.h"
#include "foundation/qz_logger.h"
#include "net/net_message_head.h"
#include "net/net_settings.h"
#include "net/protocol_package.h"

namespace Sockets {

using Common::NetMessageHead;

QZFetchPackage::QZFetchPackage(QZSocketType socketName)
    : HeadSize(NetMessageHead::kSize), name(socketName), blocks_(Common::PacketBlockPool::Make()) {}

// The pool is released, not deleted, because packets already handed out may still use its blocks.
QZFetchPackage::~QZFetchPackage() { blocks_->Release(); }

void QZFetchPackage::RegisterByteBuff(std::shared_ptr<IByteBuff> buff) { byteBuff = std::move(buff); }

void QZFetchPackage::RegisterPackageCache(std::shared_ptr<IPackageCache> cache) { packageCacke = std::move(cache); }

void QZFetchPackage::RegisterStreamBroken(Tools::CallBack onBroken) { on_broken_ = std::move(onBroken); }

void QZFetchPackage::Break(const std::string& why) {
  if (break_reported_) return;
  break_reported_ = true;
  qz::engine::Log::Warning(ToString(name) + ":" + why + "; the received stream is dropped");
  // This runs while FetchFlag is still held, so a callback that calls TryFetchPackage returns
  // without cutting.
  if (on_broken_) on_broken_();
}

void QZFetchPackage::TryFetchPackage() { Fetch(); }

bool QZFetchPackage::Fetch() {
  // The buffer is tested first, so the flag is not taken without one. Acquire here pairs with the
  // release below, so the next thread sees the current break_reported_.
  if (!byteBuff || FetchFlag.exchange(true, std::memory_order_acquire)) return false;
  // The destructor frees the flag on every way out, exceptions included; a flag left set would
  // stop all later cuts.
  struct ClearFlag {
    std::atomic<bool>& flag;
    ~ClearFlag() { flag.store(false, std::memory_order_release); }
  } clear{FetchFlag};
  return CutHeld();
}

bool QZFetchPackage::CutHeld() {
  // Only the size field is looked at here; the whole header is read once, from the packet's bytes.
  // The packet, its bytes and its body copy come from one allocation, made for the cut.
  struct Room {
    Common::PacketBlockPool* pool;
    std::shared_ptr<Common::ProtocolPackage> made;
  } room{blocks_, nullptr};
  const auto make = [](void* ctx, std::size_t n) {
    auto& r = *static_cast<Room*>(ctx);
    r.made = Common::ProtocolPackage::MakeWithInlinePackage(n, r.pool);
    return r.made->InlinePackage();
  };
  const IByteBuff::Cut cut = byteBuff->CutFront(HeadSize, MaxPacketSize(), make, &room);
  auto& package = room.made;
  switch (cut.outcome) {
    case IByteBuff::Cut::kOutOfStep:
      Break("received bytes were lost");
      return false;
    case IByteBuff::Cut::kBadSize:
      Break("a packet declares " + std::to_string(cut.size) + " bytes, outside " + std::to_string(HeadSize) + ".." +
            std::to_string(MaxPacketSize()));
      return false;
    case IByteBuff::Cut::kNone:
      // The buffer is in step again, so the next break deserves its own report.
      break_reported_ = false;
      return false;
    case IByteBuff::Cut::kCut:
      break;
  }
  break_reported_ = false;
  package->ParseInlinePackage();
  // The push happens before the flag is freed, so packets enter the cache in stream order.
  OnPushPackage(std::move(package));
  return true;
}

void QZFetchPackage::OnPushPackage(Common::IProtocolPtr package) {
  if (!packageCacke) {
    QZLogger::WarningInfo("packet dropped: no cache registered");
    return;
  }
  packageCacke->OnPushPackage(std::move(package));
}

void QZFetchPackage::DestroySelf() {
  // Each pointer is emptied before its object is destroyed, so a repeated call finds null.
  if (auto buff = std::exchange(byteBuff, nullptr)) buff->DestroySelf();
  if (auto cache = std::exchange(packageCacke, nullptr)) cache->DestroySelf();
}

}  // namespace Sockets
