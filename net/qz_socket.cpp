#include "net/qz_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/qz_logger.h"
#include "net/join_workers.h"
#include "net/qz_ipv6.h"

namespace Sockets {
namespace {

// The lock shared by all sockets. Closed holds it for its whole body; it also guards, for every
// socket, the references of its Core (current platform socket, callbacks, stream buffer, workers,
// releases waiting for the receive thread). Never held while a callback or a release runs.
std::mutex g_lockObject;

std::atomic<int> g_connectWaitMs{QZSocket::NET_TIME_OUT};

void Log(const std::string& text) { QZLogger::Log(text); }
void Warn(const std::string& text) { QZLogger::WarningInfo(text); }
void Fail(const std::string& text) { QZLogger::ErrorInfo(text); }

void NameThisThread(const char* name) { ::pthread_setname_np(::pthread_self(), name); }

std::string ErrnoText(int e) { return std::string(std::strerror(e)) + " (" + std::to_string(e) + ")"; }

// Errors for which a connect cannot even be started; other errors end the attempt as a failed
// completion.
bool IsStartError(int e) {
  switch (e) {
    case EAFNOSUPPORT:
    case EINVAL:
    case EADDRNOTAVAIL:
    case EBADF:
    case ENOTSOCK:
    case EISCONN:
    case EALREADY:
    case EACCES:
    case EPERM:
      return true;
    default:
      return false;
  }
}

}  // namespace

// One connect attempt and its platform socket.
struct QZSocket::Handle {
  explicit Handle(uint64_t gen) : generation(gen) {}
  ~Handle() {
    if (fd >= 0) ::close(fd);
    if (wake_fd >= 0) ::close(wake_fd);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  const uint64_t generation;
  int fd = -1;       // set before the handle is shared with another thread; closed with the handle
  int wake_fd = -1;  // signalled when this side closes the socket; ends the completion's wait
  std::atomic<bool> connected{false};
  std::atomic<bool> closed{false};  // this side closed it
  std::atomic<bool> receive_flag{true};
  std::mutex report_mutex;  // guards the four report fields below; never held while a callback runs
  bool reported_true = false;
  bool reported_false = false;
  bool delivering_true = false;  // the true report's callback is running
  bool pending_false = false;    // a false that came meanwhile, delivered once that call returned
  bool pending_false_warns = true;
  std::atomic<bool> completed{false};  // the connect operation has finished, either way
  std::atomic<int> send_timeout_ms{0};  // the send time-out set on fd at the connect, 0 for none
  std::mutex send_mutex;               // guards writes on fd: the bytes of one send stay together
  std::mutex done_mutex;               // guards connect_done
  std::condition_variable done_cv;
  bool connect_done = false;
};

struct QZSocket::Core {
  struct Worker {
    std::shared_ptr<Handle> handle;
    bool receive = false;
    std::shared_ptr<std::atomic<bool>> done;
    std::jthread thread;
  };

  ~Core() { JoinWorkersButSelf(workers); }

  // Guarded by g_lockObject.
  std::shared_ptr<Handle> clientSocket;
  std::shared_ptr<const QZSocket::AttemptStateEvent> ConnectStateEvent;
  std::shared_ptr<const Tools::CallBack> ConnectTimeoutEvent;
  std::shared_ptr<const Tools::CallBack> fetchPackage;
  std::shared_ptr<IByteBuff> byteBuff;
  std::vector<Worker> workers;
  int active_receivers = 0;
  std::vector<std::function<void()>> idle_releases;
  bool destroyed = false;

  std::atomic<int32_t> name{static_cast<int32_t>(QZSocketType::None)};
  std::atomic<bool> bCheckAlive{false};
  std::atomic<int> maxAliveTime{30};
  std::atomic<uint64_t> generation{0};

  std::string Name() const { return ToString(static_cast<QZSocketType>(name.load())); }
};

namespace {

using Core = QZSocket::Core;
using Handle = QZSocket::Handle;

// Joins the workers that match; each is ending or ends soon because its socket was closed.
template <class Pred>
void JoinWorkers(Core& core, Pred match) {
  std::vector<Core::Worker> taken;
  {
    std::lock_guard lock(g_lockObject);
    for (auto it = core.workers.begin(); it != core.workers.end();) {
      if (match(*it) || it->done->load()) {
        taken.push_back(std::move(*it));
        it = core.workers.erase(it);
      } else {
        ++it;
      }
    }
  }
  JoinWorkersButSelf(taken);
}

template <class Fn>
void StartWorker(const std::shared_ptr<Core>& core, const std::shared_ptr<Handle>& h, bool receive, Fn fn) {
  JoinWorkers(*core, [](const Core::Worker&) { return false; });  // prune finished ones
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::jthread t([core, done, fn = std::move(fn)]() mutable {
    fn();
    done->store(true);
  });
  std::lock_guard lock(g_lockObject);
  core->workers.push_back({h, receive, std::move(done), std::move(t)});
}

// The platform close of one socket: shut both directions (a blocked read wakes with 0 bytes, a
// blocked send fails) and end a pending connect. The descriptor itself is released with the handle,
// once no thread uses it.
void CloseHandle(Handle& h) {
  h.closed.store(true);
  h.connected.store(false);
  if (h.fd >= 0) ::shutdown(h.fd, SHUT_RDWR);
  if (h.wake_fd >= 0) {
    uint64_t one = 1;
    [[maybe_unused]] auto r = ::write(h.wake_fd, &one, sizeof one);
  }
}

// Closed: `own` null closes the current socket; otherwise that attempt's socket, which stays
// current only if it still is.
void CloseImpl(Core& core, const std::shared_ptr<Handle>* own) {
  std::lock_guard lock(g_lockObject);
  Log("关闭套接字！name:" + core.Name());
  std::shared_ptr<Handle> h;
  if (own) {
    h = *own;
    if (core.clientSocket == h) core.clientSocket.reset();
  } else {
    h = std::move(core.clientSocket);
    core.clientSocket.reset();
  }
  if (!h) return;
  try {
    h->receive_flag.store(false);
    CloseHandle(*h);
  } catch (const std::exception& e) {
    Fail(std::string("关闭socket捕获到异常") + e.what());
  }
}

void Deliver(Core& core, uint64_t attempt, bool state, bool warnWhenMissing) {
  std::shared_ptr<const QZSocket::AttemptStateEvent> cb;
  {
    std::lock_guard lock(g_lockObject);
    cb = core.ConnectStateEvent;
  }
  if (!cb || !*cb) {
    if (warnWhenMissing) Warn("name:" + core.Name() + ",ConnectStateEvent==null");
    return;
  }
  (*cb)(attempt, state);
}

// Reports a state for one attempt: dropped when a newer attempt exists or the attempt already
// reported it (false at most once; true at most once and never after false). A false that comes
// while the true is being reported (the link dropped at once) is reported after it, on the same
// thread, so the last report of a lost link is always false.
void Report(Core& core, Handle& h, bool state, bool warnWhenMissing = true) {
  if (h.generation != core.generation.load()) return;
  {
    std::lock_guard lock(h.report_mutex);
    if (h.reported_false || (state && h.reported_true)) return;
    if (state) {
      h.reported_true = true;
      h.delivering_true = true;
    } else {
      h.reported_false = true;
      if (h.delivering_true) {
        h.pending_false = true;
        h.pending_false_warns = warnWhenMissing;
        return;
      }
    }
  }
  Deliver(core, h.generation, state, warnWhenMissing);
  if (!state) return;
  {
    std::lock_guard lock(h.report_mutex);
    h.delivering_true = false;
    if (!std::exchange(h.pending_false, false)) return;
    warnWhenMissing = h.pending_false_warns;
  }
  Deliver(core, h.generation, false, warnWhenMissing);
}

// The last receive thread runs the waiting releases before it stops counting as running, so a
// release asked for meanwhile queues behind them instead of running at once on another thread.
void ReceiverEnded(Core& core) {
  for (;;) {
    std::vector<std::function<void()>> releases;
    {
      std::lock_guard lock(g_lockObject);
      if (core.active_receivers > 1 || core.idle_releases.empty()) {
        --core.active_receivers;
        return;
      }
      releases.swap(core.idle_releases);
    }
    for (auto& r : releases) {
      try {
        r();
      } catch (const std::exception& e) {
        Fail(e.what());
      }
    }
  }
}

bool IsArgumentError(const std::exception& e) {
  return dynamic_cast<const std::invalid_argument*>(&e) || dynamic_cast<const std::out_of_range*>(&e) ||
         dynamic_cast<const std::length_error*>(&e);
}

void ReceiveLoop(const std::shared_ptr<Core>& core, const std::shared_ptr<Handle>& h) {
  NameThisThread("ReceiveSocketTh");
  const std::string name = core->Name();
  Log(name + "接受线程开始!");
  std::vector<uint8_t> chunk(QZSocket::Receive_BUFF);
  bool ended = false;  // ended by a failure, which reported (or not) already
  while (h->receive_flag.load()) {
    if (!h->connected.load()) {
      Log(name + "-->Failed to clientSocket server.");
      CloseImpl(*core, &h);
      Report(*core, *h, false);
      ended = true;
      break;
    }
    ssize_t n = ::recv(h->fd, chunk.data(), chunk.size(), 0);
    if (n == 0) {
      CloseImpl(*core, &h);
      Report(*core, *h, false);
      ended = true;
      break;
    }
    if (n < 0) {
      int e = errno;
      if (e == EINTR) continue;
      if (e == EBADF || e == ENOTSOCK) {
        Log("[" + name + "] socket is closeed;\n " + ErrnoText(e) + ";\n");
        CloseImpl(*core, &h);
        ended = true;
        break;
      }
      // A receive time-out (EAGAIN), a reset, a keep-alive time-out: the socket-error row.
      Fail("[" + name + "]ErrorCode:" + std::to_string(e) + ";\n " + ErrnoText(e) + ",\n");
      h->connected.store(false);
      Report(*core, *h, false);
      CloseImpl(*core, &h);
      ended = true;
      break;
    }
    try {
      std::shared_ptr<IByteBuff> buff;
      std::shared_ptr<const Tools::CallBack> fetch;
      {
        std::lock_guard lock(g_lockObject);
        buff = core->byteBuff;
        fetch = core->fetchPackage;
      }
      // No "push byte data length" line is built: the library logger writes nothing.
      if (buff) buff->Enqueue(std::span<const uint8_t>(chunk.data(), static_cast<std::size_t>(n)));
      if (fetch && *fetch) (*fetch)();
    } catch (const std::exception& e) {
      if (IsArgumentError(e)) {
        Fail("[" + name + "]," + e.what() + ",\n\n,");
        CloseImpl(*core, &h);
        Report(*core, *h, false);
        ended = true;
        break;
      }
      Fail(e.what());
    }
  }
  if (!ended) {
    Report(*core, *h, false, /*warnWhenMissing=*/false);
    Log(name + "接受线程正常执行完毕");
  }
  ReceiverEnded(*core);
}

void StartListen(const std::shared_ptr<Core>& core, const std::shared_ptr<Handle>& h) {
  {
    std::lock_guard lock(g_lockObject);
    if (core->destroyed) return;
    ++core->active_receivers;
  }
  h->receive_flag.store(true);
  StartWorker(core, h, true, [core, h] { ReceiveLoop(core, h); });
  Log(core->Name() + ", 启动 Socket 接受线程!!!");
}

void SetTimeout(int fd, int option, int ms) {
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

// Step E: the end of a connect operation, on the attempt's completion thread.
void Completion(const std::shared_ptr<Core>& core, const std::shared_ptr<Handle>& h, bool pending, int err) {
  NameThisThread("QZSockConnect");
  if (pending) {
    for (;;) {
      pollfd fds[2] = {{h->fd, POLLOUT, 0}, {h->wake_fd, POLLIN, 0}};
      int r = ::poll(fds, 2, -1);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        err = errno;
      } else if (fds[1].revents || h->closed.load()) {
        err = ECONNABORTED;
      } else {
        socklen_t len = sizeof err;
        if (::getsockopt(h->fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0) err = errno;
      }
      break;
    }
  }
  if (err == 0) {
    int flags = ::fcntl(h->fd, F_GETFL);
    if (flags >= 0) ::fcntl(h->fd, F_SETFL, flags & ~O_NONBLOCK);
    h->connected.store(true);
    if (h->closed.load()) h->connected.store(false);
  }
  h->completed.store(true);
  {
    std::lock_guard lock(h->done_mutex);
    h->connect_done = true;
  }
  h->done_cv.notify_all();

  std::shared_ptr<IByteBuff> buff;
  {
    std::lock_guard lock(g_lockObject);
    buff = core->byteBuff;
  }
  if (buff) {
    try {
      buff->Clear();
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }

  const bool alive = core->bCheckAlive.load();
  // Applied within what the platform takes: a keep-alive idle time of at most 32767 s and a
  // receive time-out that fits the option's milliseconds.
  const int aliveSeconds = std::clamp(core->maxAliveTime.load(), QZSocket::kMinAppliedAliveSeconds, INT_MAX / 1000);
  const int idleSeconds = std::min(aliveSeconds, 32767);
  if (err == 0) {
    if (alive) {
      // The three keep-alive values: on, idle time before the first probe, one probe a second.
      int on = 1;
      int interval = 1;
      if (::setsockopt(h->fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) < 0 ||
          ::setsockopt(h->fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds) < 0 ||
          ::setsockopt(h->fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) < 0) {
        Fail("keep-alive values refused: " + ErrnoText(errno));
      }
    }
  } else {
    Fail("connect: " + ErrnoText(err));
  }

  bool current;
  {
    std::lock_guard lock(g_lockObject);
    current = core->clientSocket == h && !core->destroyed;
  }
  if (current && h->connected.load()) {
    if (alive) {
      SetTimeout(h->fd, SO_RCVTIMEO, aliveSeconds * 1000);
      SetTimeout(h->fd, SO_SNDTIMEO, QZSocket::kSendTimeoutMs);
      h->send_timeout_ms.store(QZSocket::kSendTimeoutMs);
    }
    StartListen(core, h);
    Log("成功连接:" + core->Name());
    Report(*core, *h, true);
    Log("connect success!!!");
  } else {
    Log("connect failed!!!");
    Report(*core, *h, false);
  }
}

// Step D for an attempt that has its endpoint.
void ConnectEndpoint(const std::shared_ptr<Core>& core, const std::shared_ptr<Handle>& attempt,
                     const IPEndPoint& ep, AddressFamily family) {
  const int domain = family == AddressFamily::InterNetworkV6 ? AF_INET6 : AF_INET;
  int fd = ::socket(domain, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  int wake = fd >= 0 ? ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC) : -1;
  if (fd < 0 || wake < 0) {
    int e = errno;
    if (fd >= 0) ::close(fd);
    Fail("socket: " + ErrnoText(e));
    Report(*core, *attempt, false);
    return;
  }
  // The buffer sizes are set before the handshake: shrunk on an established link, the receive
  // window can fall below the peer's segment size (on loopback a segment is 64 KiB) and the
  // transfer then stalls for seconds on the peer's window probes.
  int snd = QZSocket::Send_Buff;
  int rcv = QZSocket::Receive_BUFF;
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &snd, sizeof snd);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcv, sizeof rcv);
  attempt->fd = fd;
  attempt->wake_fd = wake;
  std::shared_ptr<Handle> old;
  {
    std::lock_guard lock(g_lockObject);
    if (core->destroyed) return;
    old = std::exchange(core->clientSocket, attempt);
  }
  // The replaced socket and the threads of every earlier attempt end before this one goes on, so
  // none of them touches what this attempt uses.
  if (old && !old->closed.load()) CloseHandle(*old);
  JoinWorkers(*core, [&](const Core::Worker& w) { return w.handle != attempt; });

  Log(core->Name() + ",开始连接服务器");
  sockaddr_storage ss{};
  socklen_t len;
  if (ep.family == AddressFamily::InterNetworkV6) {
    auto* a6 = reinterpret_cast<sockaddr_in6*>(&ss);
    a6->sin6_family = AF_INET6;
    a6->sin6_port = htons(ep.port);
    std::memcpy(&a6->sin6_addr, ep.address.data(), 16);
    len = sizeof(sockaddr_in6);
  } else {
    auto* a4 = reinterpret_cast<sockaddr_in*>(&ss);
    a4->sin_family = AF_INET;
    a4->sin_port = htons(ep.port);
    std::memcpy(&a4->sin_addr, ep.address.data(), 4);
    len = sizeof(sockaddr_in);
  }
  int r = ::connect(fd, reinterpret_cast<sockaddr*>(&ss), len);
  int err = r == 0 ? 0 : errno;
  if (r < 0 && err != EINPROGRESS && IsStartError(err)) {
    Fail("connect could not start: " + ErrnoText(err));
    Report(*core, *attempt, false);
    return;
  }
  const bool pending = r < 0 && err == EINPROGRESS;
  StartWorker(core, attempt, false, [core, attempt, pending, err] { Completion(core, attempt, pending, err); });

  std::unique_lock lock(attempt->done_mutex);
  bool done = attempt->done_cv.wait_for(lock, std::chrono::milliseconds(QZSocket::ConnectWaitMs()),
                                        [&] { return attempt->connect_done; });
  lock.unlock();
  if (done) return;

  Warn("connect Time Out");
  CloseImpl(*core, &attempt);
  std::shared_ptr<const Tools::CallBack> cb;
  {
    std::lock_guard g(g_lockObject);
    cb = core->ConnectTimeoutEvent;
  }
  if (cb && *cb) {
    (*cb)();
  } else {
    Warn("name:" + core->Name() + ",没有注册连接超时通知事件: ConnectTimeoutEvent==null");
  }
}

// A new attempt. The receive thread of the previous one ends first, so its last report comes
// before anything of the new attempt; a link still up (a connect to an endpoint replaces it) is
// closed for that, as a loss, instead of being waited for.
std::shared_ptr<Handle> StartAttempt(Core& core) {
  std::shared_ptr<Handle> current;
  {
    std::lock_guard lock(g_lockObject);
    current = core.clientSocket;
  }
  if (current && current->connected.load()) CloseHandle(*current);
  JoinWorkers(core, [](const Core::Worker& w) { return w.receive; });
  return std::make_shared<Handle>(++core.generation);
}

}  // namespace

QZSocket::QZSocket(bool bCheckAlive, int maxLiveTime) : core_(std::make_shared<Core>()) {
  core_->bCheckAlive.store(bCheckAlive);
  if (bCheckAlive) {
    int t = std::min(std::max(10, maxLiveTime), 120);
    core_->maxAliveTime.store(t);
    Log("<color=#00ff00ff>Active keep-alive check time: " + std::to_string(t) + "</color>");
  }
}

QZSocket::~QZSocket() { DestroySelf(); }

bool QZSocket::IsConnected() const {
  std::shared_ptr<Handle> h;
  {
    std::lock_guard lock(g_lockObject);
    h = core_->clientSocket;
  }
  return h && h->connected.load();
}

void QZSocket::SetSocketName(QZSocketType SocketName) { core_->name.store(static_cast<int32_t>(SocketName)); }
QZSocketType QZSocket::name() const { return static_cast<QZSocketType>(core_->name.load()); }
bool QZSocket::bCheckAlive() const { return core_->bCheckAlive.load(); }
int QZSocket::maxAliveTime() const { return core_->maxAliveTime.load(); }

void QZSocket::RegisterConnectEvent(Tools::CallBackArg<bool> state) {
  AttemptStateEvent e;
  if (state) e = [state = std::move(state)](uint64_t, bool s) { state(s); };
  RegisterAttemptStateEvent(std::move(e));
}

void QZSocket::RegisterAttemptStateEvent(AttemptStateEvent state) {
  auto p = std::make_shared<const AttemptStateEvent>(std::move(state));
  std::lock_guard lock(g_lockObject);
  core_->ConnectStateEvent = std::move(p);
}

uint64_t QZSocket::LastAttempt() const { return core_->generation.load(); }

void QZSocket::RegisterConnectTimeoutEvent(Tools::CallBack timeOutHandler) {
  auto p = std::make_shared<const Tools::CallBack>(std::move(timeOutHandler));
  std::lock_guard lock(g_lockObject);
  core_->ConnectTimeoutEvent = std::move(p);
}

void QZSocket::RegisterByteBuff(std::shared_ptr<IByteBuff> buff) {
  std::lock_guard lock(g_lockObject);
  core_->byteBuff = std::move(buff);
}

void QZSocket::RegisterReceiveUpdate(Tools::CallBack fetch) {
  auto p = std::make_shared<const Tools::CallBack>(std::move(fetch));
  std::lock_guard lock(g_lockObject);
  core_->fetchPackage = std::move(p);
}

void QZSocket::ResetAliveCheck(bool bCheckAlive, int maxAliveTime) {
  core_->bCheckAlive.store(bCheckAlive);
  core_->maxAliveTime.store(maxAliveTime);
}

std::string QZSocket::SetClientSocket(const std::string& oldIp, const std::string& serverPorts,
                                      AddressFamily& newAddressFamily) {
  newAddressFamily = AddressFamily::InterNetwork;
  std::string newIp;
  QZIpv6::getIPType(oldIp, serverPorts, newIp, newAddressFamily);
  Log("网络类型:" + ToString(newAddressFamily));
  return newIp.empty() ? oldIp : newIp;
}

void QZSocket::Connect(const std::string& HostNameOrIP, int Port) {
  if (IsConnected()) {
    Warn("already start socket !!!");
    return;
  }
  auto attempt = StartAttempt(*core_);
  Log("分析ip：" + core_->Name());
  try {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    int rc = ::getaddrinfo(HostNameOrIP.c_str(), nullptr, &hints, &list);
    if (rc != 0) throw std::runtime_error("cannot resolve " + HostNameOrIP + ": " + ::gai_strerror(rc));
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(list, &::freeaddrinfo);
    std::string first;
    for (addrinfo* a = list; a; a = a->ai_next) {
      char text[INET6_ADDRSTRLEN] = {};
      const void* src = a->ai_family == AF_INET6
                            ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr)
                            : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr);
      ::inet_ntop(a->ai_family, src, text, sizeof text);
      Log(std::string("ip地址:") + text);
      if (first.empty()) first = text;
    }
    if (first.empty()) throw std::runtime_error("no address for " + HostNameOrIP);
    Log("分析得到的ip:" + first);
    AddressFamily family;
    std::string ip = SetClientSocket(first, std::to_string(Port), family);
    IPEndPoint ep = IPEndPoint::Parse(ip, Port);
    ConnectEndpoint(core_, attempt, ep, family);
  } catch (const std::exception& e) {
    Fail(e.what());
    Report(*core_, *attempt, false);
  }
}

void QZSocket::ConnectWithIp(const std::string& ip, int port) {
  if (IsConnected()) {
    Warn("already start socket !!!");
    return;
  }
  AddressFamily family;
  std::string addr = SetClientSocket(ip, std::to_string(port), family);
  IPEndPoint ep = IPEndPoint::Parse(addr, port);
  ConnectEndpoint(core_, StartAttempt(*core_), ep, family);
}

void QZSocket::Connect(const IPEndPoint& ipEndpoint, AddressFamily addressType) {
  ConnectEndpoint(core_, StartAttempt(*core_), ipEndpoint, addressType);
}

void QZSocket::SendData(const Common::ByteArray& data) {
  std::shared_ptr<Handle> h;
  {
    std::lock_guard lock(g_lockObject);
    h = core_->clientSocket;
  }
  const std::string name = core_->Name();
  if (!h) {
    Warn("socket is null,send data failed!!!");
    return;
  }
  if (!h->connected.load()) {
    // A lost link's socket is closed; a connect still under way is left to finish.
    if (h->completed.load()) CloseHandle(*h);
    Warn(name + "- socket is closeed!!!");
    return;
  }
  std::size_t sent = 0;
  int err = 0;
  {
    std::lock_guard lock(h->send_mutex);
    const std::size_t size = data ? data.size() : 0;
    // The send time-out bounds the whole array: a call that ends on the time-out after a partial
    // write returns the count, so each further call gets only what is left of the time.
    const int limitMs = h->send_timeout_ms.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    bool shortened = false;
    while (sent < size) {
      if (limitMs > 0 && sent > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
          err = EAGAIN;
          break;
        }
        SetTimeout(h->fd, SO_SNDTIMEO, static_cast<int>(left));
        shortened = true;
      }
      ssize_t n = ::send(h->fd, data.data() + sent, size - sent, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR) continue;
        err = errno;
        break;
      }
      sent += static_cast<std::size_t>(n);
    }
    if (shortened && err == 0) SetTimeout(h->fd, SO_SNDTIMEO, limitMs);
  }
  if (err == 0) return;  // no "send data completed" line is built: the library logger writes nothing
  // A send time-out (EAGAIN), a broken pipe or a reset.
  Fail(name + " send: " + ErrnoText(err));
  CloseHandle(*h);
  Report(*core_, *h, false);
}

void QZSocket::Closed() { CloseImpl(*core_, nullptr); }

void QZSocket::DestroySelf() {
  std::shared_ptr<IByteBuff> buff;
  {
    std::lock_guard lock(g_lockObject);
    if (core_->destroyed) return;
    core_->destroyed = true;
    buff = std::move(core_->byteBuff);
    core_->byteBuff.reset();
    core_->fetchPackage.reset();
    core_->ConnectStateEvent.reset();
  }
  Log("销毁连接" + core_->Name());
  Closed();
  WhenReceiveIdle([buff] {
    if (buff) buff->DestroySelf();
  });
}

void QZSocket::WhenReceiveIdle(std::function<void()> release) {
  {
    std::lock_guard lock(g_lockObject);
    if (core_->active_receivers > 0) {
      core_->idle_releases.push_back(std::move(release));
      return;
    }
  }
  release();
}

void QZSocket::SetConnectWaitMs(int ms) { g_connectWaitMs.store(std::max(1, ms)); }
int QZSocket::ConnectWaitMs() { return g_connectWaitMs.load(); }

}  // namespace Sockets
