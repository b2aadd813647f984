// A loopback game server of our own that speaks the packet protocol. `make run` starts it as the
// program demo-server; tests create one in-process (port 0) and script what each accepted connection
// does: send packets whole or split at given points with delays, read the client's packets, stay
// silent, close, reset, flood. A server can also refuse connections (nothing listens any more) or
// stall them (the handshake never completes).
//
// Threads: one accept thread per server and one thread per accepted connection ("demo-peer"); every
// public operation may be called from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "tools/demo_server/demo_packet.h"

namespace qz::demo {

using Millis = std::chrono::milliseconds;

struct ServerOptions {
  uint16_t port = 0;            // 0: any free port on 127.0.0.1
  bool hall = true;             // answer the hall protocol (hall_protocol.h); false: silent unless told
  Millis heartbeat{3000};       // period of the hall heartbeat; 0: none
  Millis slow_echo_delay{300};  // delay of the slow echo
  bool record = true;           // keep every received packet for Peer::ReadPacket
  bool stall = false;           // accept nothing; connects hang in the handshake
};

// One accepted connection.
class Peer {
 public:
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // Every scheduled step runs in the order of the calls; a step's delay counts from the end of the
  // step before it.
  void Send(std::vector<uint8_t> bytes, Millis delay = Millis(0));
  // The bytes in pieces cut at the given offsets (ascending), `gap` between pieces.
  void SendSplit(const std::vector<uint8_t>& bytes, const std::vector<std::size_t>& cuts, Millis gap);
  // Closes the sending side (FIN) once the steps before it ran; reads on until the client closes.
  void Close();
  // Resets the connection (RST) once the steps before it ran.
  void Reset();
  // Sends `packet` again and again while the client reads, until StopFlood or the link breaks.
  void StartFlood(std::vector<uint8_t> packet);
  void StopFlood();

  // The next packet the client sent (framed by the server), or nothing by the deadline.
  std::optional<Packet> ReadPacket(Millis timeout);
  // True once every scheduled step ran.
  bool WaitIdle(Millis timeout);
  // True once the client closed or reset the link.
  bool WaitClientGone(Millis timeout);
  bool client_gone() const;
  std::size_t heartbeat_echoes() const;

 private:
  friend class DemoServer;
  struct Step {
    enum Kind { kBytes, kClose, kReset } kind;
    std::vector<uint8_t> bytes;
    Millis delay;
  };
  Peer(int fd, const ServerOptions& options);
  void Start();
  void Stop();
  void Run(std::stop_token st);
  void Wake();
  void OnPacket(Packet pk);
  void Enqueue(Step step);

  int fd_;
  int wake_fd_;
  ServerOptions options_;
  mutable std::mutex mu_;  // guards steps_, received_, gone_, echoes_, flood_, out_ while queued
  std::condition_variable cv_;
  std::deque<Step> steps_;
  std::deque<Packet> received_;
  bool gone_ = false;
  bool busy_ = false;  // a step is being written
  std::size_t echoes_ = 0;
  std::vector<uint8_t> flood_;
  std::jthread thread_;
};

class DemoServer {
 public:
  explicit DemoServer(ServerOptions options = {});
  ~DemoServer();
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  uint16_t port() const { return port_; }
  // The index-th accepted connection (0-based), waiting for it up to the deadline.
  std::shared_ptr<Peer> WaitPeer(std::size_t index, Millis timeout);
  std::size_t peer_count() const;
  // Stops listening: later connects are refused. Accepted connections go on.
  void Refuse();
  // Ends every connection and the listener.
  void Stop();

 private:
  void AcceptLoop(std::stop_token st);

  ServerOptions options_;
  int listen_fd_ = -1;
  int wake_fd_ = -1;
  int stall_fd_ = -1;  // the connection that fills the stalled listener's queue
  uint16_t port_ = 0;
  mutable std::mutex mu_;  // guards peers_ and stopped_
  std::condition_variable cv_;
  std::vector<std::shared_ptr<Peer>> peers_;
  bool stopped_ = false;
  std::jthread accept_thread_;
};

// A loopback port where nothing listens, so a connect to it is refused.
uint16_t ClosedPort();

}  // namespace qz::demo
