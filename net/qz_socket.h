// Sockets::QZSocket: the TCP client socket of one connection, on POSIX sockets.
//
// It resolves the server address, connects with a wait of at most NET_TIME_OUT (a setting), applies
// the keep-alive and time-out options, runs one background receive thread per connection that
// appends every chunk to the registered stream buffer and then runs the receive-update callback,
// sends whole arrays with a blocking send, and closes under one lock shared by all sockets. Every
// failure is reported through the connect-state callback as false; a connect time-out also calls
// the time-out callback.
//
// Attempts: every connect starts a new attempt with its own platform socket and generation number.
// A report of an attempt that is no longer the latest is dropped, and each attempt reports true at
// most once and false at most once, so a late report of a closed socket never follows the state of
// a newer one. Each receive thread reads only its own attempt's socket, and a new attempt waits
// for the receive thread of the previous one to end before it starts, so an old thread never
// closes a newer socket or touches the stream buffer after the new connection cleared it.
//
// Threads: the connect caller (blocks for the resolution and the wait), one completion thread per
// attempt ("QZSockConnect"), the receive thread ("ReceiveSocketTh", the longest name the platform
// allows of "ReceiveSocketThread"), any number of senders. Callbacks run on the thread that detects
// the event; no lock is held while they run. A platform socket stays open while any thread uses
// it; an operation on a socket that this side closed fails without touching a released socket.
// Every send uses MSG_NOSIGNAL, so a broken pipe is a send error, never a signal.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/i_socket_base.h"
#include "net/qz_socket_address.h"

namespace Sockets {

class QZSocket : public ISocketBase {
 public:
  static constexpr int Receive_BUFF = 16400;  // receive chunk and socket receive buffer, bytes
  static constexpr int Send_Buff = 12400;     // socket send buffer, bytes
  static constexpr int NET_TIME_OUT = 10000;  // default connect wait, ms
  static constexpr int kSendTimeoutMs = 5000; // send time-out with the alive check
  // An alive time of 0 or less (possible through ResetAliveCheck) is applied as this many seconds:
  // the platform takes no zero keep-alive idle time, and a zero receive time-out would mean none.
  static constexpr int kMinAppliedAliveSeconds = 1;

  // maxLiveTime is clamped to 10..120 when bCheckAlive is set; otherwise 30 stays and is not applied.
  QZSocket(bool bCheckAlive, int maxLiveTime);
  ~QZSocket() override;
  QZSocket(const QZSocket&) = delete;
  QZSocket& operator=(const QZSocket&) = delete;

  bool IsConnected() const override;
  void SetSocketName(QZSocketType SocketName) override;
  void RegisterConnectEvent(Tools::CallBackArg<bool> state) override;
  // The connect-state callback with the number of the attempt that reports. It takes the same
  // place as RegisterConnectEvent's callback (registering either replaces the other).
  using AttemptStateEvent = std::function<void(uint64_t attempt, bool state)>;
  void RegisterAttemptStateEvent(AttemptStateEvent state);
  // The number of the latest connect attempt (0 before the first). Attempts are numbered from 1
  // up, in the order they start; every report of an attempt carries its number. Any thread.
  uint64_t LastAttempt() const;
  void RegisterConnectTimeoutEvent(Tools::CallBack timeOutHandler) override;
  void RegisterByteBuff(std::shared_ptr<IByteBuff> buff) override;
  void RegisterReceiveUpdate(Tools::CallBack fetch) override;
  // Sets both values as given (no clamping); they take effect at the next connect completion.
  void ResetAliveCheck(bool bCheckAlive, int maxAliveTime);
  // The address family choice; returns the address to use (oldIp unless the choice gives another).
  std::string SetClientSocket(const std::string& oldIp, const std::string& serverPorts,
                              AddressFamily& newAddressFamily);

  void Connect(const std::string& HostNameOrIP, int Port) override;
  // Throws std::invalid_argument for text that is not an address (nothing is reported then).
  void ConnectWithIp(const std::string& ip, int port) override;
  // Connects a new socket of addressType to the endpoint and waits for the completion.
  virtual void Connect(const IPEndPoint& ipEndpoint, AddressFamily addressType);
  void SendData(const Common::ByteArray& data) override;
  void Closed() override;
  // Closes and releases; the stream buffer is destroyed once no receive thread uses it.
  void DestroySelf() override;

  QZSocketType name() const;
  bool bCheckAlive() const;
  int maxAliveTime() const;

  // Runs `release` once no receive thread of this socket runs: at once on the calling thread when
  // none runs, otherwise on the last receive thread as it ends. For owners that must not free what
  // the receive thread uses while it runs.
  void WhenReceiveIdle(std::function<void()> release);

  // Expires once the socket and every thread it started are gone (for tests and owners that wait
  // for the workers to end).
  std::weak_ptr<const void> Lifetime() const { return core_; }

  // The connect wait for every socket, in ms (default NET_TIME_OUT). Any thread.
  static void SetConnectWaitMs(int ms);
  static int ConnectWaitMs();

  struct Core;
  struct Handle;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace Sockets
