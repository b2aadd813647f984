/*
 * Runs a scripted TCP server on loopback, with one thread that accepts and one thread per
 * connection that does all its socket reads and writes. Other threads never touch a running peer's
 * socket: they leave steps or a flood packet under the mutex and write to an eventfd, which wakes
 * the peer's poll. The peer thread writes steps in order, frames what the client sends, answers
 * the hall requests, and reports back through the received queue, a few flags and the condition
 * variable. To shut down, the listener goes first and the peer threads are joined after it.
 */
#include "tools/demo_server/demo_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tools/demo_server/hall_protocol.h"

namespace qz::demo {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::runtime_error("demo-server: " + what + ": " + std::strerror(errno));
}

int MakeEventFd() {
  int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) ThrowErrno("eventfd");
  return fd;
}

void Signal(int fd) {
  uint64_t one = 1;
  // A full counter already wakes the reader, so a failed write loses nothing.
  [[maybe_unused]] auto r = ::write(fd, &one, sizeof one);
}

// Relies on the descriptor being non-blocking: the first read resets the counter to zero, and the
// next one fails and ends the loop.
void Drain(int fd) {
  uint64_t v;
  while (::read(fd, &v, sizeof v) > 0) {
  }
}

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Returns -1, wait without limit, when nothing is due. Rounding up matters: with 0.4 ms left a
// timeout of 0 would make the loop spin until the time came, so it waits 1 ms. A past time gives
// 0, and waits over a minute are cut to 60000 because the loop works out the timeout afresh on
// each pass.
int PollTimeout(std::optional<Clock::time_point> due) {
  if (!due) return -1;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
}

void Earliest(std::optional<Clock::time_point>& due, Clock::time_point t) {
  if (!due || t < *due) due = t;
}

}  // namespace

// ---------------------------------------------------------------- Peer

Peer::Peer(int fd, const ServerOptions& options) : fd_(fd), wake_fd_(MakeEventFd()), options_(options) {
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// The thread is joined before the descriptors are closed, since it polls both. After a reset fd_
// is already -1 and must not be closed again.
Peer::~Peer() {
  Stop();
  if (fd_ >= 0) ::close(fd_);
  ::close(wake_fd_);
}

void Peer::Start() {
  thread_ = std::jthread([this](std::stop_token st) { Run(st); });
}

void Peer::Stop() {
  if (!thread_.joinable()) return;
  // The stop request has to precede the wake. In the other order the thread could drain the wake,
  // see no request and go back to sleep in poll.
  thread_.request_stop();
  Wake();
  thread_.join();
}

void Peer::Wake() { Signal(wake_fd_); }

void Peer::Enqueue(Step step) {
  {
    std::lock_guard lock(mu_);
    steps_.push_back(std::move(step));
  }
  Wake();
}

void Peer::Send(std::vector<uint8_t> bytes, Millis delay) { Enqueue({Step::kBytes, std::move(bytes), delay}); }

// Queues each piece as its own step. Ten bytes with cuts {3, 7} become pieces of 3, 4 and 3 bytes,
// the first without delay and the others after the gap. A cut at 0, at the end or not above the
// one before it throws, so no piece is empty when cuts are given.
void Peer::SendSplit(const std::vector<uint8_t>& bytes, const std::vector<std::size_t>& cuts, Millis gap) {
  std::size_t from = 0;
  bool first = true;
  auto piece = [&](std::size_t to) {
    Send(std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                              bytes.begin() + static_cast<std::ptrdiff_t>(to)),
         first ? Millis(0) : gap);
    first = false;
    from = to;
  };
  for (std::size_t cut : cuts) {
    if (cut <= from || cut >= bytes.size()) throw std::invalid_argument("SendSplit: cut points must ascend inside");
    piece(cut);
  }
  piece(bytes.size());
}

void Peer::Close() { Enqueue({Step::kClose, {}, Millis(0)}); }
void Peer::Reset() { Enqueue({Step::kReset, {}, Millis(0)}); }

void Peer::StartFlood(std::vector<uint8_t> packet) {
  {
    std::lock_guard lock(mu_);
    flood_ = std::move(packet);
  }
  // An idle peer may be in a poll without a timeout, so it has to be woken to notice the flood.
  Wake();
}

// Needs no wake: copies already moved to the output are still written, and the next refill finds
// the flood empty.
void Peer::StopFlood() {
  std::lock_guard lock(mu_);
  flood_.clear();
}

std::optional<Packet> Peer::ReadPacket(Millis timeout) {
  std::unique_lock lock(mu_);
  // Packets are queued only with the record option on; without it this waits out the timeout.
  // Packets received before the link ended can still be read.
  if (!cv_.wait_for(lock, timeout, [&] { return !received_.empty(); })) return std::nullopt;
  Packet pk = std::move(received_.front());
  received_.pop_front();
  return pk;
}

bool Peer::WaitIdle(Millis timeout) {
  std::unique_lock lock(mu_);
  // A broken link also counts as idle, because the steps still queued will never run. A flood does
  // not count as a step.
  return cv_.wait_for(lock, timeout, [&] { return gone_ || (steps_.empty() && !busy_); });
}

bool Peer::WaitClientGone(Millis timeout) {
  std::unique_lock lock(mu_);
  return cv_.wait_for(lock, timeout, [&] { return gone_; });
}

bool Peer::client_gone() const {
  std::lock_guard lock(mu_);
  return gone_;
}

std::size_t Peer::heartbeat_echoes() const {
  std::lock_guard lock(mu_);
  return echoes_;
}

void Peer::Run(std::stop_token st) {
  // Peer thread only: the bytes being written and the framing state.
  std::vector<uint8_t> out;
  std::size_t out_pos = 0;
  PacketReader reader;
  Clock::time_point last_step = Clock::now();
  Clock::time_point next_heartbeat = Clock::now() + options_.heartbeat;
  bool heartbeat_on = options_.hall && options_.heartbeat.count() > 0;
  bool ended = false;
  uint8_t chunk[16384];

  auto append = [&](const std::vector<uint8_t>& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };

  auto answer = [&](const Packet& pk) {
    using namespace hall;
    if (!options_.hall) return;
    // An incoming heartbeat is the client's echo. It is counted in the read loop and gets no
    // reply, or the two sides would answer each other forever.
    if (pk.main == kHeartbeatMain && pk.assistant == kHeartbeatAss) return;
    if (pk.main == kLobbyMain && pk.assistant == kLoginAss) {
      append(Encode(kLobbyMain, kLoginAss, 0, pk.reserve, std::string(kWelcomePrefix) + pk.BodyText()));
      append(Encode(kNoticeMain, kNoticeAss, 0, 0, kNotice));
    } else if (pk.main == kLobbyMain && pk.assistant == kRoomListAss) {
      append(Encode(kLobbyMain, kRoomListAss, 0, pk.reserve, kRoomList));
    } else if (pk.main == kEchoMain) {
      append(Encode(pk.main, pk.assistant, pk.handle, pk.reserve, pk.body));
    } else if (pk.main == kSlowEchoMain) {
      // Goes through the step queue so that the delay applies and the thread keeps reading
      // meanwhile. mu_ is not recursive, so the caller must not hold it here.
      std::lock_guard lock(mu_);
      steps_.push_back({Step::kBytes, Encode(pk.main, pk.assistant, pk.handle, pk.reserve, pk.body),
                        options_.slow_echo_delay});
    }
  };

  while (!st.stop_requested() && !ended) {
    auto now = Clock::now();
    std::optional<Clock::time_point> due;

    if (heartbeat_on && now >= next_heartbeat) {
      // Appended behind whatever is still unwritten, so a half-written buffer is finished first.
      append(Encode(hall::kHeartbeatMain, hall::kHeartbeatAss, 0, 0));
      next_heartbeat = now + options_.heartbeat;
    }
    if (heartbeat_on) Earliest(due, next_heartbeat);

    // Take the next scripted step once the one before it is written and its delay is over.
    if (out_pos == out.size()) {
      out.clear();
      out_pos = 0;
      std::optional<Step> step;
      {
        std::lock_guard lock(mu_);
        // Output has drained, so the byte step taken earlier is finished only now. The next step's
        // delay counts from this moment.
        if (busy_) {
          busy_ = false;
          last_step = now;
          cv_.notify_all();
        }
        if (!steps_.empty()) {
          // With the last step ended at 1000 ms and a delay of 200, a pass at 1050 sets the due
          // time to 1200 and poll sleeps 150 ms.
          if (now >= last_step + steps_.front().delay) {
            step = std::move(steps_.front());
            steps_.pop_front();
            busy_ = step->kind == Step::kBytes;
          } else {
            Earliest(due, last_step + steps_.front().delay);
          }
        } else if (!flood_.empty()) {
          // The flood fills in only when no step is queued, and is copied again once these eight
          // copies are written.
          for (int i = 0; i < 8; ++i) out.insert(out.end(), flood_.begin(), flood_.end());
        }
        if (step && step->kind != Step::kBytes) cv_.notify_all();
      }
      if (step) {
        if (step->kind == Step::kBytes) {
          out = std::move(step->bytes);
          // An empty step has nothing to poll for; the next pass clears busy_ and records its end.
          if (out.empty()) continue;
        } else if (step->kind == Step::kClose) {
          ::shutdown(fd_, SHUT_WR);
          last_step = now;
          continue;
        } else {
          // Lingering for zero seconds makes close drop unsent data and send RST instead of FIN.
          linger lg{1, 0};
          ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
          ::close(fd_);
          fd_ = -1;
          ended = true;
          break;
        }
      }
    }

    // POLLOUT is asked for only with bytes pending. An idle socket is nearly always writable, so
    // poll would otherwise return at once and the loop would spin.
    pollfd fds[2] = {{fd_, static_cast<short>(POLLIN | (out_pos < out.size() ? POLLOUT : 0)), 0},
                     {wake_fd_, POLLIN, 0}};
    int n = ::poll(fds, 2, PollTimeout(due));
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents) Drain(wake_fd_);

    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      for (;;) {
        ssize_t r = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (r > 0) {
          reader.Append(chunk, static_cast<std::size_t>(r));
          while (auto pk = reader.Next()) {
            bool echo = pk->main == hall::kHeartbeatMain && pk->assistant == hall::kHeartbeatAss;
            // Runs before the lock below because it may take mu_ itself, and before the packet is
            // moved into the queue.
            answer(*pk);
            std::lock_guard lock(mu_);
            if (echo) ++echoes_;
            if (options_.record) received_.push_back(std::move(*pk));
            cv_.notify_all();
          }
          if (reader.broken()) {
            ended = true;
            break;
          }
          continue;
        }
        // Everything available has been read; go back to poll.
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (r < 0 && errno == EINTR) continue;
        ended = true;  // 0: the client closed; otherwise reset or another error
        break;
      }
    }
    if (!ended && out_pos < out.size() && (fds[0].revents & POLLOUT)) {
      // May take only part of the bytes; out_pos remembers where the next pass goes on.
      // MSG_NOSIGNAL turns a write to a broken link into an error instead of a SIGPIPE that would
      // kill the process.
      ssize_t w = ::send(fd_, out.data() + out_pos, out.size() - out_pos, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (w > 0) {
        out_pos += static_cast<std::size_t>(w);
      } else if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        ended = true;
      }
    }
  }

  std::lock_guard lock(mu_);
  // Set only when the link itself ended, so a plain Stop does not look like a client that left.
  if (ended) gone_ = true;
  busy_ = false;
  cv_.notify_all();
}

// ---------------------------------------------------------------- DemoServer

DemoServer::DemoServer(ServerOptions options) : options_(options) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) ThrowErrno("socket");
  int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = Loopback(options_.port);
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) {
    // close may overwrite errno, which ThrowErrno reads for its message.
    int e = errno;
    ::close(listen_fd_);
    errno = e;
    ThrowErrno("bind 127.0.0.1:" + std::to_string(options_.port));
  }
  // A stalled listener has room for one pending connection, which the server takes itself.
  if (::listen(listen_fd_, options_.stall ? 0 : 64) < 0) ThrowErrno("listen");
  socklen_t len = sizeof a;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
  // Read back from the socket because port 0 lets the kernel choose.
  port_ = ntohs(a.sin_port);
  wake_fd_ = MakeEventFd();
  if (options_.stall) {
    stall_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to = Loopback(port_);
    if (stall_fd_ < 0 || ::connect(stall_fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
      ThrowErrno("filling the stalled listener");
    }
    // No accept thread is started: accepting the filler connection would free the queue and let
    // clients through.
    return;
  }
  accept_thread_ = std::jthread([this](std::stop_token st) { AcceptLoop(st); });
}

DemoServer::~DemoServer() {
  Stop();
  ::close(wake_fd_);
}

void DemoServer::AcceptLoop(std::stop_token st) {
  while (!st.stop_requested()) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) Drain(wake_fd_);
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) continue;
    // The constructor is private and open to this class as a friend, so make_shared could not call
    // it.
    std::shared_ptr<Peer> peer(new Peer(fd, options_));
    {
      std::lock_guard lock(mu_);
      if (stopped_) {
        ::close(fd);
        return;
      }
      peers_.push_back(peer);
    }
    // A caller may get the peer from WaitPeer before this; steps it queues wait until the thread
    // runs.
    peer->Start();
    cv_.notify_all();
  }
}

std::shared_ptr<Peer> DemoServer::WaitPeer(std::size_t index, Millis timeout) {
  std::unique_lock lock(mu_);
  if (!cv_.wait_for(lock, timeout, [&] { return peers_.size() > index; })) return nullptr;
  return peers_[index];
}

std::size_t DemoServer::peer_count() const {
  std::lock_guard lock(mu_);
  return peers_.size();
}

void DemoServer::Refuse() {
  if (accept_thread_.joinable()) {
    accept_thread_.request_stop();
    Signal(wake_fd_);
    // Joined before the listener is closed, so the thread never polls a closed descriptor.
    // Repeated calls find nothing left to do.
    accept_thread_.join();
  }
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
  }
}

void DemoServer::Stop() {
  Refuse();
  if (stall_fd_ >= 0) {
    ::close(stall_fd_);
    stall_fd_ = -1;
  }
  std::vector<std::shared_ptr<Peer>> peers;
  {
    std::lock_guard lock(mu_);
    stopped_ = true;
    // Copied so that the joins run without mu_, leaving WaitPeer and peer_count usable meanwhile.
    peers = peers_;
  }
  for (auto& p : peers) p->Stop();
}

// Binding to port 0 makes the kernel pick a free port. The socket never listens, and its number is
// read before it is closed.
uint16_t ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) ThrowErrno("socket");
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) < 0) {
    ::close(fd);
    ThrowErrno("bind");
  }
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace qz::demo
