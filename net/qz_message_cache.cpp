#include "net/qz_message_cache.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/log.h"
#include "foundation/qz_logger.h"

namespace Sockets {
namespace {

std::mutex g_idle_mutex;  // pairs with g_idle_cv: waits for the end of every add in progress
std::condition_variable g_idle_cv;

}  // namespace

using Common::IProtocolPtr;

void QZMessageCache::WaitWhileAdding() {
  if (!IsEnqueue()) return;
  std::unique_lock lock(g_idle_mutex);
  waiters_.fetch_add(1);
  // The waiter count is raised before the counter is read again, and an add that ends reads the
  // count after lowering the counter: either this sees 0 or that add wakes it.
  g_idle_cv.wait(lock, [] { return !IsEnqueue(); });
  waiters_.fetch_sub(1);
}

void QZMessageCache::WakeWaiters() {
  { std::lock_guard lock(g_idle_mutex); }
  g_idle_cv.notify_all();
}

void QZMessageCache::OnPushPackage(IProtocolPtr package) { AddPackage(std::move(package)); }

void QZMessageCache::AddPackage(IProtocolPtr package) {
  if (destroyed_.load()) {
    QZLogger::WarningInfo("packet dropped: the cache is destroyed");
    return;
  }
  AddInProgress mark;
  try {
    // The count changes only under the queue's lock, so a plain store keeps it exact.
    PackageCache.Enqueue(std::move(package),
                         [this] { count_.store(count_.load(std::memory_order_relaxed) + 1, std::memory_order_release); });
  } catch (const std::exception& e) {
    // No stack trace is known for a C++ error; the line keeps the message-and-trace shape.
    qz::engine::Log::Info(std::string(e.what()) + "\n\n");
  }
}

bool QZMessageCache::Havedata() const { return !IsEnqueue() && !destroyed_.load() && count_.load() > 0; }

IProtocolPtr QZMessageCache::GetPackage() {
  if (IsEnqueue() || destroyed_.load() || count_.load() <= 0) return nullptr;
  try {
    auto head = PackageCache.TryDequeue(
        [this] { count_.store(count_.load(std::memory_order_relaxed) - 1, std::memory_order_release); });
    return head ? std::move(*head) : nullptr;
  } catch (const std::exception&) {
    return nullptr;  // destroyed meanwhile: the packets are gone with the queue
  }
}

IProtocolPtr QZMessageCache::PeekPackage() const {
  if (IsEnqueue() || destroyed_.load() || count_.load() <= 0) return nullptr;
  try {
    return PackageCache.Peek();
  } catch (const std::exception&) {
    return nullptr;
  }
}

void QZMessageCache::DestroySelf() {
  if (destroyed_.exchange(true)) return;
  PackageCache.DestroySelf();
  count_.store(0);
}

}  // namespace Sockets
