// Sockets::QZSocketTemplate: one connection to one game server.
//
// It owns and wires the parts of the network stack (stream buffer, framer, packet cache, handler
// tables, TCP socket), holds the server address, starts each connect attempt on a worker thread,
// builds outgoing packets and hands them to the connection's sender, pumps received packets from
// the cache into the handler tables on the socket's receive thread, answers server heartbeats, and
// turns the socket's reports into calls of the virtual ConnectedSeverState.
//
// Sending: one sender thread per connection ("QZSockSend", started by the first send) takes the
// packets in turn, in place of one thread per packet. The packets waiting for it hold at most
// MaxOutboxBytes() (net_settings.h); a send past that is a send error: the link is closed and its
// loss reported once, as false. What callers can see is kept: a send never
// blocks the caller; packets have no promised order; a packet handed over while the socket is not
// connected (for example right after ConnectSever) is dropped without a report; a send error
// closes the socket and is reported as false; while the connect is being broadcast a packet waits
// at most three times 10 ms. The thread count stays at one per connection under a burst of sends.
//
// Lifetime: a connection must be owned by a std::shared_ptr (the script binding does so); its
// state reports reach ConnectedSeverState only while it lives. A connection made by a script is
// kept alive by its link while connecting or connected (see ConnectSever). The parts stay alive while any of
// the connection's threads runs; DestroySelf closes the socket at once and releases the parts once
// the receive thread no longer uses them, never waiting for a connect attempt, and may be called
// any number of times.
//
// Receiving: the pump (UpdateThread on the receive thread, PackageIsAvailbe and BroadcastPackage
// called by scripts) has one consumer at a time; a caller that finds another thread pumping
// leaves its work to it, so packets are cut once and dispatched once, in arrival order, whichever
// threads call. Packets held back while another connection's cache is adding are waited for
// asleep, never by spinning.
//
// Threads: public operations on the scripts' thread (the main thread). ConnectedSeverState and the
// handlers run on the socket's threads (connect worker "QZSockConnWork", completion, receive
// thread, sender); a subclass hands script work to the main thread itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/qz_net_tool_kit.h"
#include "net/i_byte_buff.h"
#include "net/i_fetch_pakcage.h"
#include "net/i_package_cache.h"
#include "net/i_process_listen.h"
#include "net/i_protocol.h"
#include "net/i_socket_base.h"
#include "net/precess_package.h"
#include "net/qz_socket_type.h"

namespace Sockets {

// A record body ("object structobj" of the send forms): the native bytes of a fixed-layout record
// (QZNetToolKit::StructToBytes). Raw body bytes go through the byte-array forms instead.
struct RecordBody {
  std::vector<uint8_t> bytes;

  template <class R>
  static RecordBody Of(const R& record) {
    return {Tools::QZNetToolKit::Instance()->StructToBytes(record)};
  }
};

class QZSocketTemplate : public std::enable_shared_from_this<QZSocketTemplate> {
 public:
  static constexpr uint32_t kNoHeartbeat = 4294967290u;  // the unsigned form of -6

  QZSocketTemplate(QZSocketType name, bool aliveCheck, int maxAliveTime);
  virtual ~QZSocketTemplate();
  QZSocketTemplate(const QZSocketTemplate&) = delete;
  QZSocketTemplate& operator=(const QZSocketTemplate&) = delete;

  // ---- fields (scripts read and write them) ----
  std::string SeverAddress;
  int SeverPort = 0;
  bool Ready = false;
  bool ConnectState() const;
  void SetConnectState(bool state);
  uint32_t CheckCode() const;
  void SetCheckCode(uint32_t code);
  bool isConnecting() const;
  QZSocketType Type() const;
  std::shared_ptr<ISocketBase> Client;
  std::shared_ptr<IByteBuff> byteBuff;
  std::shared_ptr<IFetchPakcage> fetchPackage;
  std::shared_ptr<IPackageCache> Cache;
  std::shared_ptr<IProcessListen> observers;

  // ---- operations ----
  void SetSeverAddress(const std::string& address, int port);
  // Starts a connect attempt. `holdWhileLinked` (given by the script binding: the connection's own
  // script value) is kept from here while the connection is connecting or connected, and let go
  // at the report that ends that (a failed attempt, a loss, the false after Close) or at
  // DestroySelf, so that a connection nobody else references is not collected while linked.
  void ConnectSever(std::shared_ptr<const void> holdWhileLinked = nullptr);
  // Dotted IPv4 text: four parts 0 to 255 of one to three decimal digits (leading zeros allowed).
  static bool IsCorrectIP(const std::string& ip);
  void Close();
  virtual void DestroySelf();
  bool isConnected() const;
  bool PackageIsAvailbe();
  void UpdateThread();
  void BroadcastPackage();

  void AddProcess(uint32_t MainID, uint32_t AssistantID, Common::PrecessPackage selector);
  void AddProcess(uint32_t MainID, Common::PrecessPackage selector);
  void RemoveProcess(uint32_t MainID, uint32_t AssistantID);
  void RemoveProcess(uint32_t MainID);
  void AddDefaultProcess(Common::PrecessPackage selector);
  void RemoveDefaultProcess(Common::PrecessPackage selector);

  // The eleven send forms: handle code 0 and reserve CheckCode where not given.
  void SendData(uint32_t bMainID, uint32_t bAssistantID);
  void SendData(uint32_t bMainID, uint32_t bAssistantID, Common::PrecessPackage p);
  void SendData(uint32_t bMainID, uint32_t bAssistantID, const RecordBody& structobj);
  void SendData(uint32_t bMainID, uint32_t bAssistantID, const RecordBody& structobj, Common::PrecessPackage p);
  void SendData(uint32_t bMainID, uint32_t bAssistantID, Common::ByteArray structobj);
  void SendData(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, const RecordBody& structobj);
  void SendData(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, const RecordBody& structobj,
                Common::PrecessPackage p);
  void SendData(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, uint32_t inbReserve);
  void SendData(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, uint32_t inbReserve,
                const RecordBody& structobj);
  void SendData(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, uint32_t inbReserve,
                Common::ByteArray structobj);
  // Resends the ids and body of `package` with handle code 0 and the current CheckCode.
  void SendData(const Common::IProtocolPtr& package);

  void RegisterHeatBeat(uint32_t MainID, uint32_t AssID);
  uint32_t Heatbeat_MainID() const;
  uint32_t Heatbeat_AssID() const;

  // Expires once the connection and the threads it started (not those of its socket) are gone.
  std::weak_ptr<const void> Lifetime() const { return shared_; }

  struct Shared;

 protected:
  // Builds the parts (called by the constructor).
  virtual void Init(bool aliveCheck, int maxAliveTime);
  // Every state broadcast, on the thread that reports. Empty here.
  virtual void ConnectedSeverState(bool State) {}
  // Nothing calls it.
  virtual void ConnectedTimeOut() {}
  // Every handler that scripts pass to the handler tables goes through here (registrations,
  // removals and response handlers), so a subclass can route handler calls to the main thread
  // and still find a handler again by the value it was added with. Identity here.
  virtual Common::PrecessPackage AdaptHandler(Common::PrecessPackage p) { return p; }

  std::shared_ptr<Shared> shared_;

 private:
  void SendPacket(Common::ByteArray bytes);
  void SendRecord(uint32_t m, uint32_t a, uint32_t h, uint32_t r, const RecordBody& body);
  void Respond(uint32_t m, uint32_t a, Common::PrecessPackage p);
};

}  // namespace Sockets
