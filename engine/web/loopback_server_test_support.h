// Tests: a cpp-httplib server on 127.0.0.1, port 0, served by its own thread for the life of the
// object. Slow routes wait on Release() (or their own limit), never on a fixed sleep of the test.
//
// The constructor returns only once the server thread is accepting: httplib's stop() does nothing
// before listen has started, so a test that ended at once would otherwise join a server that
// never stops.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#if defined(__SANITIZE_THREAD__)
#define QZ_LOOPBACK_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QZ_LOOPBACK_TSAN 1
#endif
#endif
#ifdef QZ_LOOPBACK_TSAN
// The distribution's cpp-httplib is not built with ThreadSanitizer, so the checker cannot see the
// synchronisation between the server's own threads and reports races on the library's memory
// when requests are served in parallel. Those reports are about the test server, not our code.
extern "C" __attribute__((weak, used)) const char* __tsan_default_suppressions() {
  return "race:libcpp-httplib.so\n";
}
#endif

namespace qz::engine::testing {

class LoopbackServer {
 public:
  LoopbackServer() : LoopbackServer([](httplib::Server&) {}) {}
  // Routes set up before the server thread starts, so they are never changed while it runs.
  explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
    routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback server could not bind a port");
    thread_ = std::thread([this] {
      server_.listen_after_bind();
      listen_returned_.store(true);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running()) {
      if (listen_returned_.load()) {
        thread_.join();
        throw std::runtime_error("the loopback server could not listen");
      }
      if (std::chrono::steady_clock::now() > deadline) {
        // The thread still uses the server, so it can be neither joined nor left behind.
        std::fprintf(stderr, "the loopback server did not start listening within 10 s\n");
        std::abort();
      }
      std::this_thread::yield();
    }
  }
  ~LoopbackServer() {
    Release();
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return server_; }
  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Lets every waiting slow route go on.
  void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
  }
  // In a route: waits until Release() or `limit` has passed; true when released.
  bool WaitReleased(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, limit, [this] { return released_; });
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> listen_returned_{false};
  std::mutex mutex_;  // guards released_
  std::condition_variable cv_;
  bool released_ = false;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
inline int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace qz::engine::testing
