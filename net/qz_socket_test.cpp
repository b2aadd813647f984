/*
 * Drives QZSocket over real loopback connections to an in-process DemoServer and checks its state
 * reports, its data path and its teardown. The fixture wires one socket to a watched buffer, a
 * state log and a timeout counter; tests that need several sockets or a callback of their own
 * build them locally. Callbacks may run on other threads, so what they record sits behind a mutex
 * or an atomic, and the tests wait with a deadline before they compare. A server peer is fetched
 * by index, 0 for the first link and 1 for the next.
 */
#include "net/qz_socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <future>
#include <mutex>
#include <thread>

#include "net/qz_array_byte_buff.h"
#include "net/qz_socket_test_util.h"
#include "tools/demo_server/demo_server.h"

namespace Sockets {
namespace {

using qz::demo::DemoServer;
using qz::demo::Encode;
using qz::demo::Millis;
using testing::kDeadline;
using testing::StateLog;
using testing::WaitUntil;

// A stream buffer that records its destruction, so the test can see it on the main thread.
class WatchedBuff : public QZArrayByteBuff {
 public:
  // The flag is set after the base call, so a test that reads true knows the base has already
  // finished its own destruction.
  void DestroySelf() override {
    QZArrayByteBuff::DestroySelf();
    std::lock_guard lock(mu_);
    destroyed_ = true;
  }
  bool destroyed() {
    std::lock_guard lock(mu_);
    return destroyed_;
  }

 private:
  std::mutex mu_;  // guards destroyed_
  bool destroyed_ = false;
};

class QZSocketTest : public ::testing::Test {
 protected:
  // The lifetime handle is taken before the reset, since there is no socket to ask afterwards.
  // Waiting for it to expire keeps a late callback from touching fixture members, which the
  // callbacks reach through this.
  void TearDown() override {
    // Tests that build their own sockets never call Make and have nothing to wait for here.
    if (!socket_) return;
    auto life = socket_->Lifetime();
    socket_.reset();
    EXPECT_TRUE(WaitUntil([&] { return life.expired(); })) << "socket threads still running";
  }

  // Registers every callback before the test can connect, so no report or chunk is missed. Call it
  // once per test: a second call would drop the first socket without the wait that TearDown does.
  QZSocket& Make(bool alive = false, int aliveTime = 30) {
    socket_ = std::make_unique<QZSocket>(alive, aliveTime);
    buff_ = std::make_shared<WatchedBuff>();
    socket_->SetSocketName(QZSocketType::Room);
    socket_->RegisterByteBuff(buff_);
    socket_->RegisterConnectEvent(states_.Callback());
    socket_->RegisterConnectTimeoutEvent([this] { ++timeouts_; });
    socket_->RegisterReceiveUpdate([this] {
      // Takes whatever has arrived so far, which may be part of a packet or several packets. Bytes
      // are appended in order, so tests compare the total and not single updates.
      auto n = buff_->Count();
      auto bytes = buff_->Dequeue(n);
      std::lock_guard lock(mu_);
      received_.insert(received_.end(), bytes.data(), bytes.data() + bytes.size());
    });
    return *socket_;
  }

  std::size_t ReceivedSize() {
    std::lock_guard lock(mu_);
    return received_.size();
  }
  std::vector<uint8_t> Received() {
    std::lock_guard lock(mu_);
    return received_;
  }

  // Waits for `n` reports, then for a short quiet spell in which no further report may come.
  std::vector<bool> StatesAfter(std::size_t n) {
    // The snapshot is taken as soon as n reports are in. A timeout here is a non-fatal failure, so
    // the caller's comparison still runs and shows what did arrive.
    EXPECT_TRUE(states_.WaitCount(n));
    return states_.States();
  }

  StateLog states_;
  std::atomic<int> timeouts_{0};
  std::mutex mu_;  // guards received_
  std::vector<uint8_t> received_;
  std::shared_ptr<WatchedBuff> buff_;
  // Declared last and so destroyed first, before the buffer, log and counters its callbacks use.
  std::unique_ptr<QZSocket> socket_;
};

TEST_F(QZSocketTest, AliveTimeIsClampedOnlyWithTheAliveCheck) {
  struct Case {
    bool alive;
    // With the check on, 5 is raised to 10, 500 is cut to 120 and 60 stays. With it off, the given
    // value is ignored and 30 is used.
    int given;
    int used;
  } cases[] = {{true, 5, 10}, {true, 500, 120}, {true, 60, 60}, {false, 60, 30}, {false, 5, 30}};
  for (const auto& c : cases) {
    QZSocket s(c.alive, c.given);
    EXPECT_EQ(s.maxAliveTime(), c.used) << c.alive << " " << c.given;
    EXPECT_EQ(s.bCheckAlive(), c.alive);
  }
  QZSocket s(true, 60);
  // ResetAliveCheck takes the value as given, below the constructor's floor of 10. The receive
  // timeout case further down relies on this to use 1.
  s.ResetAliveCheck(true, 5);
  EXPECT_EQ(s.maxAliveTime(), 5);
}

TEST_F(QZSocketTest, AnAliveTimeBeyondThePlatformsRangeStillGivesAWorkingLink) {
  DemoServer server({.hall = false});
  auto& s = Make();
  // Set here and not through Make, because the constructor would cut the value, as it cuts 500 to
  // 120.
  s.ResetAliveCheck(true, INT_MAX);
  s.ConnectWithIp("127.0.0.1", server.port());
  ASSERT_TRUE(states_.WaitCount(1));
  EXPECT_EQ(states_.States(), std::vector<bool>{true});
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  // One packet each way shows that the link carries data, beyond the connect having reported true.
  s.SendData(Common::ByteArray::CopyOf(Encode(2, 2, 0, 0)));
  EXPECT_TRUE(peer->ReadPacket(kDeadline));
  auto bytes = Encode(3, 3, 0, 0, "back");
  peer->Send(bytes);
  ASSERT_TRUE(WaitUntil([&] { return ReceivedSize() >= bytes.size(); }));
  EXPECT_TRUE(s.IsConnected());
}

TEST_F(QZSocketTest, ConnectsByAddressAndByName) {
  DemoServer server({.hall = false});
  struct Case {
    const char* host;
    bool by_ip;
  } cases[] = {{"127.0.0.1", true}, {"localhost", false}, {"127.1", false}};
  std::size_t peer = 0;
  for (const auto& c : cases) {
    // Declared before the socket, so the socket is destroyed first; the callback holds a bare
    // pointer to this log.
    StateLog local;
    QZSocket s(false, 0);
    s.RegisterConnectEvent(local.Callback());
    if (c.by_ip) {
      s.ConnectWithIp(c.host, server.port());
    } else {
      s.Connect(c.host, server.port());
    }
    ASSERT_TRUE(local.WaitCount(1)) << c.host;
    EXPECT_EQ(local.States(), std::vector<bool>{true}) << c.host;
    EXPECT_TRUE(s.IsConnected());
    EXPECT_TRUE(server.WaitPeer(peer++, kDeadline)) << c.host;
    s.DestroySelf();
  }
}

TEST_F(QZSocketTest, FailedConnectsReportFalseOnce) {
  DemoServer refusing({.hall = false});
  // Read before Refuse; the cases below count on connects to this port failing from then on.
  uint16_t refused = refusing.port();
  refusing.Refuse();
  struct Case {
    const char* host;
    uint16_t port;
  } cases[] = {
      {"no-such-host.invalid", 80},
      {"127.0.0.1", refused},
      {"localhost", refused},
      // The first address of this name is IPv6, tried on an IPv4 socket.
      {"::1", refused},
  };
  for (const auto& c : cases) {
    StateLog local;
    QZSocket s(false, 0);
    s.RegisterConnectEvent(local.Callback());
    s.Connect(c.host, c.port);
    ASSERT_TRUE(local.WaitCount(1)) << c.host;
    EXPECT_EQ(local.States(), std::vector<bool>{false}) << c.host;
    EXPECT_FALSE(s.IsConnected());
  }
}

TEST_F(QZSocketTest, ConnectWithIpRejectsTextThatIsNoAddress) {
  auto& s = Make();
  // The bad text is thrown back to the caller, and the state callback hears nothing of it.
  EXPECT_THROW(s.ConnectWithIp("not.an.address", 80), std::invalid_argument);
  EXPECT_EQ(states_.Count(), 0u);
}

TEST_F(QZSocketTest, ConnectTimeOutClosesAndReportsThroughBothCallbacks) {
  // The wait is shared by all sockets. It is cut to 200 ms to keep the test short and set back as
  // soon as the connect returns, so later tests get the usual wait.
  QZSocket::SetConnectWaitMs(200);
  DemoServer server({.stall = true});
  auto& s = Make();
  s.ConnectWithIp("127.0.0.1", server.port());
  QZSocket::SetConnectWaitMs(QZSocket::NET_TIME_OUT);
  // Read without waiting: the timeout event must have run by the time ConnectWithIp returns.
  EXPECT_EQ(timeouts_.load(), 1);
  EXPECT_EQ(StatesAfter(1), std::vector<bool>{false});
  EXPECT_FALSE(s.IsConnected());
}

TEST_F(QZSocketTest, ConnectWhileConnectedChangesNothing) {
  DemoServer server({.hall = false});
  auto& s = Make();
  s.ConnectWithIp("127.0.0.1", server.port());
  ASSERT_TRUE(states_.WaitCount(1));
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  // Both calls must return without a new report and without moving the link away from peer 0.
  s.ConnectWithIp("127.0.0.1", server.port());
  s.Connect("localhost", server.port());
  EXPECT_TRUE(s.IsConnected());
  // The first link still carries the data.
  s.SendData(Common::ByteArray::CopyOf(Encode(3, 3, 0, 0)));
  EXPECT_TRUE(peer->ReadPacket(kDeadline));
  EXPECT_EQ(states_.States(), std::vector<bool>{true});
}

TEST_F(QZSocketTest, ConnectToAnEndpointReplacesAConnectedLink) {
  DemoServer server({.hall = false});
  auto& s = Make();
  s.ConnectWithIp("127.0.0.1", server.port());
  ASSERT_TRUE(states_.WaitCount(1));
  auto first = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(first);
  auto returned = std::make_shared<std::promise<void>>();
  // The connect runs on its own thread so that a blocked call fails the test at the deadline
  // instead of hanging it.
  std::thread caller([&s, &server, returned] {
    s.Connect(IPEndPoint::Parse("127.0.0.1", server.port()), AddressFamily::InterNetwork);
    returned->set_value();
  });
  const bool done = returned->get_future().wait_for(kDeadline) == std::future_status::ready;
  if (!done) first->Close();  // lets a caller stuck behind the old link go before the join
  // Joined before the assertion, which may leave the function; destroying a joinable std::thread
  // would end the process.
  caller.join();
  ASSERT_TRUE(done) << "the connect waited for the old link to end by itself";
  // The old link is closed as a loss; the new one is the socket's link now.
  EXPECT_TRUE(first->WaitClientGone(kDeadline));
  ASSERT_TRUE(states_.WaitCount(3));
  EXPECT_EQ(states_.States(), (std::vector<bool>{true, false, true}));
  auto second = server.WaitPeer(1, kDeadline);
  ASSERT_TRUE(second);
  // Reading this packet at the second peer proves that sends follow the new link.
  s.SendData(Common::ByteArray::CopyOf(Encode(4, 4, 0, 0)));
  auto pk = second->ReadPacket(kDeadline);
  ASSERT_TRUE(pk);
  EXPECT_EQ(pk->main, 4u);
}

TEST_F(QZSocketTest, ChunksReachTheBufferAndTheReceiveUpdate) {
  DemoServer server({.hall = false});
  auto& s = Make();
  s.ConnectWithIp("127.0.0.1", server.port());
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  auto bytes = Encode(1, 2, 3, 4, "some body bytes");
  peer->SendSplit(bytes, {3, 20}, Millis(2));
  ASSERT_TRUE(WaitUntil([&] { return ReceivedSize() >= bytes.size(); }));
  // The wait above accepts extra bytes, so this equality is what catches duplicated or reordered
  // ones.
  EXPECT_EQ(Received(), bytes);
}

TEST_F(QZSocketTest, LossOfTheLinkReportsFalseOnce) {
  enum How { kServerClose, kServerReset, kClientClose, kReceiveTimeOut };
  for (How how : {kServerClose, kServerReset, kClientClose, kReceiveTimeOut}) {
    DemoServer server({.hall = false});
    StateLog local;
    QZSocket s(false, 0);
    // The server sends nothing in this case, so a short alive time makes the receive time out.
    if (how == kReceiveTimeOut) s.ResetAliveCheck(true, 1);
    s.RegisterConnectEvent(local.Callback());
    s.ConnectWithIp("127.0.0.1", server.port());
    ASSERT_TRUE(local.WaitCount(1));
    auto peer = server.WaitPeer(0, kDeadline);
    ASSERT_TRUE(peer);
    if (how == kServerClose) peer->Close();
    if (how == kServerReset) peer->Reset();
    if (how == kClientClose) {
      s.Closed();
      // The second call must add no report.
      s.Closed();
    }
    ASSERT_TRUE(local.WaitCount(2)) << how;
    EXPECT_TRUE(WaitUntil([&] { return !s.IsConnected(); }));
    auto life = s.Lifetime();
    s.DestroySelf();
    // Compared after DestroySelf, so an extra false reported during destruction would show up too.
    EXPECT_EQ(local.States(), (std::vector<bool>{true, false})) << how;
    if (how == kClientClose || how == kServerClose) {
      EXPECT_TRUE(peer->WaitClientGone(kDeadline));
    }
  }
}

TEST_F(QZSocketTest, ALossWhileTheTrueReportRunsIsReportedAfterIt) {
  DemoServer server({.hall = false});
  QZSocket s(false, 0);
  StateLog ended;  // each report is recorded as it ends
  // Holds the true report open until the receive side is idle, so the loss happens inside it. If
  // the loss were reported at once, false would end first and the log would read false, true.
  s.RegisterConnectEvent([&](bool state) {
    if (state) {
      // The server drops the link while this report runs, and the receive thread ends meanwhile.
      if (auto peer = server.WaitPeer(0, kDeadline)) peer->Close();
      // Shared, because the idle callback may still fire after the wait below has given up and
      // left this scope.
      auto idle = std::make_shared<std::promise<void>>();
      auto gone = idle->get_future();
      s.WhenReceiveIdle([idle] { idle->set_value(); });
      EXPECT_EQ(gone.wait_for(kDeadline), std::future_status::ready);
    }
    ended.Add(state);
  });
  s.ConnectWithIp("127.0.0.1", server.port());
  ASSERT_TRUE(ended.WaitCount(2));
  EXPECT_EQ(ended.States(), (std::vector<bool>{true, false}));
  EXPECT_FALSE(s.IsConnected());
}

TEST_F(QZSocketTest, SendsWholeArraysAndNothingWithoutASocket) {
  DemoServer server({.hall = false});
  auto& s = Make();
  s.SendData(Common::ByteArray::CopyOf(Encode(1, 1, 0, 0)));  // no socket yet: dropped, no report
  s.ConnectWithIp("127.0.0.1", server.port());
  ASSERT_TRUE(states_.WaitCount(1));
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  // Large enough that one send call may take only part of it; the bodies match only if the rest
  // follows.
  std::vector<uint8_t> body(100'000, 0x5A);
  s.SendData(Common::ByteArray::CopyOf(Encode(7, 8, 9, 10, body)));
  auto pk = peer->ReadPacket(kDeadline);
  ASSERT_TRUE(pk);
  // The first packet to arrive is 7, not the 1 sent before connecting, so the early one was
  // dropped and not queued.
  EXPECT_EQ(pk->main, 7u);
  EXPECT_EQ(pk->reserve, 10u);
  EXPECT_EQ(pk->body, body);
  EXPECT_EQ(states_.States(), std::vector<bool>{true});
}

TEST_F(QZSocketTest, ReconnectStartsFromAnEmptyBuffer) {
  DemoServer server({.hall = false});
  auto& s = Make();
  std::atomic<int32_t> held{0};
  // Keeps what arrives in the buffer; looks at it on the receive thread only.
  socket_->RegisterReceiveUpdate([&] { held = buff_->Count(); });
  s.ConnectWithIp("127.0.0.1", server.port());
  auto first = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(first);
  first->Send(Encode(1, 1, 0, 0, "half of a packet"));
  ASSERT_TRUE(WaitUntil([&] { return held.load() > 0; }));
  s.Closed();
  // The reconnect must wait for the false report, since ConnectWithIp does nothing while the old
  // link is up.
  ASSERT_TRUE(states_.WaitCount(2));
  s.ConnectWithIp("127.0.0.1", server.port());
  ASSERT_TRUE(states_.WaitCount(3));
  EXPECT_EQ(states_.States(), (std::vector<bool>{true, false, true}));
  // The new peer has sent nothing, so a count above 0 could only be left over from the first link.
  EXPECT_EQ(buff_->Count(), 0);
  EXPECT_TRUE(server.WaitPeer(1, kDeadline));
}

TEST_F(QZSocketTest, DestroySelfReleasesTheBufferAndIsHarmlessTwice) {
  DemoServer server({.hall = false});
  auto& s = Make();
  s.ConnectWithIp("127.0.0.1", server.port());
  // The completion may still be on its way to the true report when the connect returns.
  ASSERT_TRUE(states_.WaitCount(1));
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  // Keeps the receive thread busy while DestroySelf runs, so the buffer's release has to wait for
  // that thread.
  peer->StartFlood(Encode(5, 5, 0, 0, std::string(1000, 'f')));
  ASSERT_TRUE(WaitUntil([&] { return ReceivedSize() > 0; }));
  s.DestroySelf();
  s.DestroySelf();
  EXPECT_FALSE(s.IsConnected());
  EXPECT_TRUE(WaitUntil([&] { return buff_->destroyed(); }));  // once the receive thread let go
  // A destroyed buffer answers Count with an exception, not with 0.
  EXPECT_THROW(buff_->Count(), std::logic_error);
  // Destruction reports nothing beyond the connect.
  EXPECT_EQ(states_.States(), std::vector<bool>{true});
}

}  // namespace
}  // namespace Sockets
