// Test helpers for the socket and connection tests: thread-safe records of state reports and of
// received packets, and a condition poll with a generous deadline (never a fixed sleep as
// synchronisation).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "net/net_settings.h"
#include "net/qz_socket.h"
#include "net/qz_socket_template.h"
#include "tools/demo_server/demo_packet.h"

namespace Sockets::testing {

inline constexpr std::chrono::milliseconds kDeadline{10'000};

// Polls `done` until it holds or the deadline passes; returns its last value.
template <class Pred>
bool WaitUntil(Pred done, std::chrono::milliseconds deadline = kDeadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Every state reported, in the order of the reports, from any thread.
class StateLog {
 public:
  std::function<void(bool)> Callback() {
    return [this](bool s) {
      std::lock_guard lock(mu_);
      states_.push_back(s);
      cv_.notify_all();
    };
  }
  bool WaitCount(std::size_t n, std::chrono::milliseconds deadline = kDeadline) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, deadline, [&] { return states_.size() >= n; });
  }
  void Add(bool s) {
    std::lock_guard lock(mu_);
    states_.push_back(s);
    cv_.notify_all();
  }
  std::vector<bool> States() const {
    std::lock_guard lock(mu_);
    return states_;
  }
  std::size_t Count() const {
    std::lock_guard lock(mu_);
    return states_.size();
  }

 private:
  mutable std::mutex mu_;  // guards states_
  std::condition_variable cv_;
  std::vector<bool> states_;
};

// A connection that records every state it broadcasts.
class RecordingConnection : public QZSocketTemplate {
 public:
  using QZSocketTemplate::QZSocketTemplate;
  StateLog states;

 protected:
  void ConnectedSeverState(bool state) override { states.Add(state); }
};

// Packets a handler received on the receive thread: ids and body. The record lives as long as a
// handler made here, since DestroySelf does not wait for a handler that is still running.
class Inbox {
 public:
  Common::PrecessPackage Handler(std::function<void(const Common::IProtocolPtr&)> also = {}) {
    return Common::PrecessPackage([r = record_, also](const Common::IProtocolPtr& p) {
      {
        std::lock_guard lock(r->mu);
        auto body = p->GetData();
        r->got.push_back({static_cast<uint32_t>(p->GetPackageSize()), p->MainID(), p->AssID(), p->HandleCode(),
                          p->Reserve(), body ? body.ToVector() : std::vector<uint8_t>{}});
      }
      if (also) also(p);
    });
  }
  bool WaitCount(std::size_t n) {
    return WaitUntil([&] { return Count() >= n; });
  }
  std::size_t Count() {
    std::lock_guard lock(record_->mu);
    return record_->got.size();
  }
  std::vector<qz::demo::Packet> Got() {
    std::lock_guard lock(record_->mu);
    return record_->got;
  }

 private:
  struct Record {
    std::mutex mu;  // guards got
    std::vector<qz::demo::Packet> got;
  };
  std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

// Sets the connect wait of every socket for one test.
class ConnectWait {
 public:
  explicit ConnectWait(int ms) { QZSocket::SetConnectWaitMs(ms); }
  ~ConnectWait() { QZSocket::SetConnectWaitMs(QZSocket::NET_TIME_OUT); }
};

// Drops every connection a test made and waits until its threads, and those of its socket, have
// ended: a test must not leave threads running into the next one.
template <class Connection>
void ReleaseAndWait(std::vector<std::shared_ptr<Connection>>& made) {
  for (auto& c : made) {
    auto life = c->Lifetime();
    std::weak_ptr<const void> socketLife;
    if (auto s = std::dynamic_pointer_cast<QZSocket>(c->Client)) socketLife = s->Lifetime();
    c.reset();
    EXPECT_TRUE(WaitUntil([&] { return life.expired() && socketLife.expired(); })) << "threads still running";
  }
}

// Sets the outbox bound of every connection for one test.
class OutboxLimit {
 public:
  explicit OutboxLimit(int64_t bytes) { SetMaxOutboxBytes(bytes); }
  ~OutboxLimit() { SetMaxOutboxBytes(kDefaultMaxOutboxBytes); }
};

// A loopback listener (port 0) that accepts connections and never reads from them, with a small
// receive buffer, so that a client's sends soon stop going out.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int small = 4096;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      ADD_FAILURE() << "cannot listen on loopback";
    }
    port_ = ntohs(a.sin_port);
    accepter_ = std::jthread([this](std::stop_token st) {
      while (!st.stop_requested()) {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        std::lock_guard lock(mu_);
        accepted_.push_back(c);
      }
    });
  }
  ~SilentListener() {
    accepter_.request_stop();
    ::shutdown(fd_, SHUT_RDWR);
    accepter_.join();
    ::close(fd_);
    std::lock_guard lock(mu_);
    for (int c : accepted_) ::close(c);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::mutex mu_;  // guards accepted_
  std::vector<int> accepted_;
  std::jthread accepter_;
};

// The scheduler state letter ('R' running or runnable, 'S' asleep, ...) of this process's thread
// of that name, or 0 when there is none.
inline char ThreadState(const std::string& name) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string n;
    std::getline(comm, n);
    if (n != name) continue;
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
  }
  return 0;
}

}  // namespace Sockets::testing
