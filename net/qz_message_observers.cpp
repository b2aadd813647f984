/*
 * Keeps handlers as immutable shared objects that are replaced, never edited, so a thread that
 * copied a pointer under `mutex_` can go on calling it after the tables change. Handlers taken out
 * of a table are moved into locals declared before the lock guard; locals die in reverse order, so
 * their destructors run once the mutex is free. The forms with two ids build a key and forward to
 * the key form. Once `destroyed_` is set it stays set, and later registrations and broadcasts do
 * nothing.
 */
#include "net/qz_message_observers.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/log.h"
#include "foundation/qz_logger.h"

namespace Sockets {

using Common::IProtocolPtr;
using Common::PrecessPackage;

// The caller must hold `mutex_`. The table is hashed by both ids together, so finding a main id
// alone takes a scan over the pairs.
bool QZMessageObservers::PairHasMainIDLocked(uint32_t mainid) const {
  for (const auto& entry : SpecificObservers) {
    if (entry.first.MainID == mainid) return true;
  }
  return false;
}

void QZMessageObservers::AddProcess(uint32_t mainid, PrecessPackage p) {
  if (!p) return;
  std::lock_guard lock(mutex_);
  if (destroyed_) return;
  if (PairHasMainIDLocked(mainid)) {
    QZLogger::WarningInfo("main id handler takes over the pairs of this main id");
  }
  // try_emplace leaves an existing entry alone: a second handler for main id 5 is dropped and the
  // first stays.
  Kindobservers.try_emplace(mainid, std::make_shared<const PrecessPackage>(std::move(p)));
}

void QZMessageObservers::AddProcess(uint32_t mainid, uint32_t assid, PrecessPackage p) {
  AddProcess(QZMessageID(mainid, assid), std::move(p));
}

void QZMessageObservers::AddProcess(const QZMessageID& id, PrecessPackage p) {
  if (!p) {
    QZLogger::WarningInfo("a missing handler is not registered");
    return;
  }
  std::lock_guard lock(mutex_);
  if (destroyed_) return;
  if (Kindobservers.contains(id.MainID)) {
    QZLogger::WarningInfo("pair refused: its main id has a handler");
    return;
  }
  if (!SpecificObservers.try_emplace(id, std::make_shared<const PrecessPackage>(std::move(p))).second) {
    QZLogger::WarningInfo("pair refused: it has a handler");
  }
}

void QZMessageObservers::RemoveProcess(uint32_t mainid) {
  Handler dropped;  // released after the lock
  std::lock_guard lock(mutex_);
  auto it = Kindobservers.find(mainid);
  if (it == Kindobservers.end()) return;
  dropped = std::move(it->second);
  Kindobservers.erase(it);
}

void QZMessageObservers::RemoveProcess(uint32_t mainid, uint32_t assid) {
  RemoveProcess(QZMessageID(mainid, assid));
}

void QZMessageObservers::RemoveProcess(const QZMessageID& id) {
  Handler dropped;
  std::lock_guard lock(mutex_);
  auto it = SpecificObservers.find(id);
  if (it == SpecificObservers.end()) {
    QZLogger::WarningInfo("no handler to remove for the pair");
    return;
  }
  dropped = std::move(it->second);
  SpecificObservers.erase(it);
}

void QZMessageObservers::AddDefaultProcessEvent(PrecessPackage e) {
  Handler dropped;
  std::lock_guard lock(mutex_);
  if (destroyed_ || !e) return;
  // Builds a new list instead of growing the current one, which a broadcast on another thread may
  // be calling at this moment.
  auto combined = std::make_shared<const PrecessPackage>(
      defaultProcess ? PrecessPackage::Combine(*defaultProcess, e) : std::move(e));
  dropped = std::exchange(defaultProcess, std::move(combined));
}

void QZMessageObservers::RemoveDefaultProcessEvent(const PrecessPackage& e) {
  Handler dropped;
  std::lock_guard lock(mutex_);
  if (!defaultProcess) return;
  PrecessPackage rest = PrecessPackage::Remove(*defaultProcess, e);
  // An unchanged member count means `e` was not found, so the current object stays in place.
  if (rest.MemberCount() == defaultProcess->MemberCount()) return;
  // An emptied list becomes a null pointer, because broadcast and MessageDefaultProcess test just
  // the pointer to see whether there is a handler.
  dropped = std::exchange(defaultProcess, rest ? std::make_shared<const PrecessPackage>(std::move(rest)) : nullptr);
}

void QZMessageObservers::broadcast(const IProtocolPtr& package) {
  if (!package) return;
  const QZMessageID key(package->MainID(), package->AssID());
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    if (auto kind = Kindobservers.find(key.MainID); kind != Kindobservers.end()) {
      handler = kind->second;
    } else if (auto pair = SpecificObservers.find(key); pair != SpecificObservers.end()) {
      handler = pair->second;
    } else {
      handler = defaultProcess;
    }
  }
  if (!handler) {
    QZLogger::WarningInfo("packet dropped: no handler");
    return;
  }
  // A faulty handler must not stop the receive thread or the dispatch loop.
  try {
    (*handler)(package);
  } catch (const std::exception& e) {
    qz::engine::Log::Exception("handler of packet " + key.ToString() + " failed: " + e.what(), {});
  } catch (...) {
    qz::engine::Log::Exception("handler of packet " + key.ToString() + " failed", {});
  }
}

void QZMessageObservers::Clear() {
  decltype(SpecificObservers) pairs;
  decltype(Kindobservers) kinds;
  Handler fallback;
  std::lock_guard lock(mutex_);
  pairs.swap(SpecificObservers);
  kinds.swap(Kindobservers);
  fallback.swap(defaultProcess);
}

void QZMessageObservers::DestroySelf() {
  {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
  }
  // Clear locks `mutex_` itself, so the block above has to release it first. With the flag already
  // set, a registration that slips in between the two steps is refused and cannot survive the
  // clearing.
  Clear();
}

PrecessPackage QZMessageObservers::GetProcess(uint32_t mainid, uint32_t assid) const {
  return GetProcess(QZMessageID(mainid, assid));
}

// Looks in the pair table alone, so it still returns the pair's handler while a main-id handler is
// taking that pair's packets. The result is a copy and stays callable after the pair is removed.
PrecessPackage QZMessageObservers::GetProcess(const QZMessageID& id) const {
  std::lock_guard lock(mutex_);
  auto it = SpecificObservers.find(id);
  if (it == SpecificObservers.end()) {
    QZLogger::WarningInfo("no handler for the pair");
    return {};
  }
  return *it->second;
}

void QZMessageObservers::MessageDefaultProcess(const IProtocolPtr& package) const {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    handler = defaultProcess;
  }
  if (!handler) {
    QZLogger::WarningInfo("packet dropped: no default handler");
    return;
  }
  (*handler)(package);
}

bool QZMessageObservers::SpecificObserversContainsMainID(uint32_t mainid) const {
  std::lock_guard lock(mutex_);
  return PairHasMainIDLocked(mainid);
}

bool QZMessageObservers::KindObserversContainsMainID(uint32_t mainid) const {
  std::lock_guard lock(mutex_);
  return Kindobservers.contains(mainid);
}

}  // namespace Sockets
