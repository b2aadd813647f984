// The three handler tables of one connection and the routing of a packet to exactly one handler:
// the handler of its main id, else the handler of its (main id, assistant id) pair, else the
// default handler (every handler added to it, in the order of adding); with none, the packet is
// dropped.
//
// Registration rules: the first registration of a main id or of a pair stays until it is removed;
// a pair is refused while its main id has a handler; a missing handler is ignored. A main-id
// handler added after pairs of that main id takes their packets until it is removed.
//
// Threads: the scripts register on the main thread while the receive thread routes. Every table
// operation holds `mutex_`; broadcast copies the chosen handler out under it and calls the handler
// after releasing it, so a handler may register or remove handlers itself. A handler that throws
// is caught and logged through the engine log as an exception entry; broadcast returns normally.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "net/i_process_listen.h"
#include "net/qz_message_id.h"

namespace Sockets {

class QZMessageObservers : public IProcessListen {
 public:
  QZMessageObservers() = default;

  void AddProcess(uint32_t mainid, Common::PrecessPackage p) override;
  void AddProcess(uint32_t mainid, uint32_t assid, Common::PrecessPackage p) override;
  void AddProcess(const QZMessageID& id, Common::PrecessPackage p);
  void RemoveProcess(uint32_t mainid) override;
  void RemoveProcess(uint32_t mainid, uint32_t assid) override;
  void RemoveProcess(const QZMessageID& id);
  // Appends `e` to the default handler.
  void AddDefaultProcessEvent(Common::PrecessPackage e) override;
  // Removes the last-added occurrence of `e` from the default handler.
  void RemoveDefaultProcessEvent(const Common::PrecessPackage& e) override;
  void broadcast(const Common::IProtocolPtr& package) override;
  // Empties both tables and drops the default handler.
  void Clear();
  // As Clear; afterwards registrations have no effect and broadcast delivers nothing.
  void DestroySelf() override;

  // The pair table's handler, or a missing one.
  Common::PrecessPackage GetProcess(uint32_t mainid, uint32_t assid) const;
  Common::PrecessPackage GetProcess(const QZMessageID& id) const;
  // Calls the default handler (errors propagate); without one the packet is dropped.
  void MessageDefaultProcess(const Common::IProtocolPtr& package) const;
  bool SpecificObserversContainsMainID(uint32_t mainid) const;
  bool KindObserversContainsMainID(uint32_t mainid) const;

  // Set by a connection on its own tables, which it broadcasts on its receive thread: the script
  // binding then posts every script handler added to them to the main thread (as the connection
  // does for the handlers it registers itself). Tables a script makes are broadcast where the
  // script calls broadcast, and their handlers are called there.
  void MarkBroadcastOffMainThread() { off_main_thread_.store(true); }
  bool BroadcastOffMainThread() const { return off_main_thread_.load(); }

 private:
  // Handlers are kept behind shared pointers so that routing copies one pointer, not a list.
  using Handler = std::shared_ptr<const Common::PrecessPackage>;

  bool PairHasMainIDLocked(uint32_t mainid) const;

  mutable std::mutex mutex_;  // guards SpecificObservers, Kindobservers, defaultProcess, destroyed_
  std::unordered_map<QZMessageID, Handler, QZMessageIDHash> SpecificObservers;
  std::unordered_map<uint32_t, Handler> Kindobservers;
  Handler defaultProcess;
  bool destroyed_ = false;
  std::atomic<bool> off_main_thread_{false};
};

}  // namespace Sockets
