// Loopback echo through the whole connection: QZSocketTemplate::SendData, its sender, the kernel,
// an echo peer, the receive thread, the stream buffer, the framer, the packet cache and the handler
// tables, ending in a C++ handler (the main-thread queue is left out). The baseline is a plain
// blocking socket talking to the same peer: send the packet, read the reply.
//
// Figures:
// - round trip, one packet in flight: round trips/s and p50/p99 latency (counters p50_us, p99_us);
// - burst of 1,000 packets, replies awaited together: packets/s;
// - peak live threads of the process during a burst of 1,000 sends, above the idle connection;
// - peak memory while a peer streams behind a hostile declared size (above the limit, and at the
//   limit with the packet never completed).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "net/net_settings.h"
#include "net/qz_socket_template.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kEchoMain = 200;
constexpr std::size_t kHead = 20;

void PutU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

std::vector<uint8_t> Packet(uint32_t main, uint32_t ass, std::size_t body) {
  std::vector<uint8_t> p(kHead + body, 0x5A);
  PutU32(p.data(), static_cast<uint32_t>(p.size()));
  PutU32(p.data() + 4, main);
  PutU32(p.data() + 8, ass);
  PutU32(p.data() + 12, 0);
  PutU32(p.data() + 16, 0);
  return p;
}

bool WriteAll(int fd, const uint8_t* data, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool ReadAll(int fd, uint8_t* data, std::size_t n) {
  while (n > 0) {
    ssize_t r = ::recv(fd, data, n, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    data += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// A loopback listener on port 0 whose every accepted connection is served by `serve` on a thread
// of its own; the thread ends when the client goes.
class Peer {
 public:
  explicit Peer(std::function<void(int fd)> serve) : serve_(std::move(serve)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 || ::listen(fd_, 16) < 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) < 0) {
      throw std::runtime_error("echo peer: cannot listen");
    }
    port_ = ntohs(a.sin_port);
    accept_ = std::jthread([this] {
      for (;;) {
        int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) return;  // the listener was shut down
        // The peer answers at once; only the client's own socket options stay in the measurement.
        int on = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard lock(mu_);
        served_.emplace_back([this, c] {
          serve_(c);
          ::close(c);
        });
      }
    });
  }
  ~Peer() {
    ::shutdown(fd_, SHUT_RDWR);
    accept_.join();
    ::close(fd_);
    std::lock_guard lock(mu_);
    served_.clear();
  }
  uint16_t port() const { return port_; }

 private:
  std::function<void(int)> serve_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::mutex mu_;  // guards served_
  std::vector<std::jthread> served_;
  std::jthread accept_;
};

// Sends every packet back as it arrives.
void Echo(int fd) {
  std::vector<uint8_t> in(1 << 20);
  std::size_t held = 0;
  for (;;) {
    ssize_t r = ::recv(fd, in.data() + held, in.size() - held, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    held += static_cast<std::size_t>(r);
    std::size_t at = 0;
    while (held - at >= kHead) {
      const uint32_t size = GetU32(in.data() + at);
      if (size < kHead || size > in.size()) return;
      if (held - at < size) break;
      if (!WriteAll(fd, in.data() + at, size)) return;
      at += size;
    }
    std::memmove(in.data(), in.data() + at, held - at);
    held -= at;
  }
}

int ConnectPlain(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) {
    throw std::runtime_error("plain socket: cannot connect");
  }
  return fd;
}

// A connection whose state reports can be awaited.
class Connection : public Sockets::QZSocketTemplate {
 public:
  using QZSocketTemplate::QZSocketTemplate;
  // True once `state` has been reported (at any time since the connection was made).
  bool WaitState(bool state) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return seen_[state]; });
  }

 protected:
  void ConnectedSeverState(bool state) override {
    std::lock_guard lock(mu_);
    seen_[state] = true;
    cv_.notify_all();
  }

 private:
  std::mutex mu_;  // guards seen_
  std::condition_variable cv_;
  bool seen_[2] = {false, false};
};

std::shared_ptr<Connection> Connect(uint16_t port) {
  auto c = std::make_shared<Connection>(Sockets::QZSocketType::Room, false, 0);
  c->SetSeverAddress("127.0.0.1", port);
  c->ConnectSever();
  if (!c->WaitState(true)) throw std::runtime_error("connection: no link");
  return c;
}

// Replies seen by the C++ handler; the benchmark thread waits on the count.
struct Replies {
  std::atomic<uint64_t> count{0};
  Common::PrecessPackage Handler() {
    return Common::PrecessPackage([this](const Common::IProtocolPtr&) {
      count.fetch_add(1, std::memory_order_release);
      count.notify_one();
    });
  }
  void WaitFor(uint64_t n) {
    for (uint64_t seen = count.load(std::memory_order_acquire); seen < n; seen = count.load(std::memory_order_acquire)) {
      count.wait(seen, std::memory_order_acquire);
    }
  }
};

double Percentile(std::vector<double>& v, double q) {
  if (v.empty()) return 0;
  auto at = v.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), at, v.end());
  return *at;
}

void ReportLatency(benchmark::State& state, std::vector<double>& us) {
  state.counters["p50_us"] = Percentile(us, 0.50);
  state.counters["p99_us"] = Percentile(us, 0.99);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_ConnectionRoundTrip(benchmark::State& state) {
  Peer peer(Echo);
  auto c = Connect(peer.port());
  Replies replies;
  c->AddProcess(kEchoMain, replies.Handler());
  const auto body = Common::ByteArray::CopyOf(std::vector<uint8_t>(static_cast<std::size_t>(state.range(0)), 0x5A));
  std::vector<double> us;
  us.reserve(1 << 16);
  uint64_t sent = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    c->SendData(kEchoMain, static_cast<uint32_t>(sent), body);
    replies.WaitFor(++sent);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  ReportLatency(state, us);
  c->DestroySelf();
}

void BM_PlainSocketRoundTrip(benchmark::State& state) {
  Peer peer(Echo);
  int fd = ConnectPlain(peer.port());
  auto out = Packet(kEchoMain, 0, static_cast<std::size_t>(state.range(0)));
  std::vector<uint8_t> in(out.size());
  std::vector<double> us;
  us.reserve(1 << 16);
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (!WriteAll(fd, out.data(), out.size()) || !ReadAll(fd, in.data(), in.size())) {
      state.SkipWithError("plain echo failed");
      break;
    }
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  ReportLatency(state, us);
  ::close(fd);
}

constexpr int kBurst = 1000;

void BM_ConnectionBurst(benchmark::State& state) {
  Peer peer(Echo);
  auto c = Connect(peer.port());
  Replies replies;
  c->AddProcess(kEchoMain, replies.Handler());
  const auto body = Common::ByteArray::CopyOf(std::vector<uint8_t>(static_cast<std::size_t>(state.range(0)), 0x5A));
  uint64_t sent = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBurst; ++i) c->SendData(kEchoMain, static_cast<uint32_t>(i), body);
    sent += kBurst;
    replies.WaitFor(sent);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBurst);
  c->DestroySelf();
}

// The same burst on a plain socket: this thread writes, a reader thread takes the replies (one
// thread alone could fill both directions' buffers and stall).
void BM_PlainSocketBurst(benchmark::State& state) {
  Peer peer(Echo);
  int fd = ConnectPlain(peer.port());
  auto out = Packet(kEchoMain, 0, static_cast<std::size_t>(state.range(0)));
  std::atomic<uint64_t> got{0};
  std::jthread reader([&] {
    std::vector<uint8_t> in(out.size());
    while (ReadAll(fd, in.data(), in.size())) {
      got.fetch_add(1, std::memory_order_release);
      got.notify_one();
    }
  });
  uint64_t sent = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBurst; ++i) WriteAll(fd, out.data(), out.size());
    sent += kBurst;
    for (uint64_t seen = got.load(); seen < sent; seen = got.load()) got.wait(seen);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBurst);
  ::shutdown(fd, SHUT_RDWR);
  reader.join();
  ::close(fd);
}

// Real time throughout: the work happens on other threads, so packets/s count wall-clock time.
BENCHMARK(BM_ConnectionRoundTrip)->Arg(64)->Arg(1024)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSocketRoundTrip)->Arg(64)->Arg(1024)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectionBurst)->Arg(64)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSocketBurst)->Arg(64)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Two thread hand-offs per round trip (to the sender, from the receive thread) on top of the
// kernel's loopback: at most three times a bare blocking socket. A burst amortises them: at most
// twice (under load a burst ranges from 0.94 to 1.72 times from run to run).
QZ_BENCH_COST_GOAL(net_echo_round_trip_vs_plain_socket, "BM_ConnectionRoundTrip/64/real_time",
                   "BM_PlainSocketRoundTrip/64/real_time",
                   "<=", 3.0);
QZ_BENCH_COST_GOAL(net_echo_burst_vs_plain_socket, "BM_ConnectionBurst/64/real_time",
                   "BM_PlainSocketBurst/64/real_time", "<=", 2.0);

int LiveThreads() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/task")) {
    while (const dirent* e = ::readdir(d)) n += e->d_name[0] != '.';
    ::closedir(d);
  }
  return n;
}

// Threads above those of the idle, connected connection while 1,000 sends are handed over and
// answered.
int PeakThreadsAddedByABurst() {
  Peer peer(Echo);
  auto c = Connect(peer.port());
  Replies replies;
  c->AddProcess(kEchoMain, replies.Handler());
  const auto body = Common::ByteArray::CopyOf(std::vector<uint8_t>(64, 0x5A));
  const int idle = LiveThreads();
  int peak = idle;
  for (int i = 0; i < kBurst; ++i) {
    c->SendData(kEchoMain, static_cast<uint32_t>(i), body);
    peak = std::max(peak, LiveThreads());
  }
  replies.WaitFor(kBurst);
  peak = std::max(peak, LiveThreads());
  c->DestroySelf();
  return peak - idle;
}

long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
  }
  return -1;
}

// Peak resident memory above the start, in MiB, while a peer sends a header declaring `declared`
// bytes and then streams up to `stream` bytes of body (it stops early when the client closes) and
// closes. -1 when the platform cannot reset the peak.
double PeakMibWhileStreaming(uint32_t declared, std::size_t stream) {
  Peer peer([&](int fd) {
    auto head = Packet(1, 1, 0);
    PutU32(head.data(), declared);
    if (!WriteAll(fd, head.data(), head.size())) return;
    std::vector<uint8_t> piece(64 * 1024, 0xEE);
    for (std::size_t sent = 0; sent < stream;) {
      const std::size_t n = std::min(piece.size(), stream - sent);
      if (!WriteAll(fd, piece.data(), n)) return;
      sent += n;
    }
    ::shutdown(fd, SHUT_WR);
    uint8_t sink[256];
    while (::recv(fd, sink, sizeof sink, 0) > 0) {
    }
  });
  auto c = std::make_shared<Connection>(Sockets::QZSocketType::Room, false, 0);
  c->SetSeverAddress("127.0.0.1", peer.port());
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    if (!reset.flush()) return -1;
  }
  const long before = StatusKb("VmRSS:");
  c->ConnectSever();
  if (!c->WaitState(false)) {
    std::fprintf(stderr, "hostile stream: the connection did not end\n");
    return -1;
  }
  const long peak = StatusKb("VmHWM:");
  c->DestroySelf();
  return static_cast<double>(peak - before) / 1024.0;
}

void PrintGoal(const char* name, double value, const char* op, double target) {
  const bool ok = value >= 0 && (op[0] == '<' ? value <= target : value >= target);
  std::printf("ratio %s %.3f goal %s%g %s\n", name, value, op, target, ok ? "ok" : "short");
}

}  // namespace

int main(int argc, char** argv) {
  const int rc = qz::bench::Main(argc, argv);
  // One sender per connection: a burst adds one thread, where a thread per packet would add up to
  // a thousand.
  PrintGoal("net_burst_peak_threads_added", PeakThreadsAddedByABurst(), "<=", 2);
  const double limitMib = Sockets::MaxPacketSize() / (1024.0 * 1024.0);
  // Above the limit the stream breaks at once: nothing beyond the ring the connection already has.
  PrintGoal("net_hostile_size_above_limit_peak_mib", PeakMibWhileStreaming(0xFFFFFFF0u, 64u << 20), "<=", 2);
  // At the limit the ring grows to hold all but the last byte of the packet, which never comes (one
  // doubling step holds the old ring beside the new one): about 1.5 times the limit.
  const double atLimit = PeakMibWhileStreaming(static_cast<uint32_t>(Sockets::MaxPacketSize()),
                                               static_cast<std::size_t>(Sockets::MaxPacketSize()) - kHead - 1);
  PrintGoal("net_hostile_size_at_limit_peak_vs_limit", atLimit < 0 ? -1 : atLimit / limitMib, "<=", 2);
  return rc;
}
