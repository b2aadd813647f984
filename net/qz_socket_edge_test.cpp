// Edges of the socket against a real loopback server: closes and destruction during a pending
// connect, alive times that must still time out, traffic that must keep an alive link up, a send
// error racing the receive thread, chunk sizes, and data that arrives just before the server closes.
#include "net/qz_socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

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
using testing::ConnectWait;
using testing::WaitUntil;

// A connect wait long enough that only a close can end the attempt within the test's deadlines.
constexpr int kLongWaitMs = 120'000;

class QZSocketEdgeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!socket_) return;
    auto life = socket_->Lifetime();
    socket_.reset();
    EXPECT_TRUE(WaitUntil([&] { return life.expired(); })) << "socket threads still running";
  }

  // A socket whose receive update moves every chunk out of the buffer and records its size.
  QZSocket& Make() {
    socket_ = std::make_unique<QZSocket>(false, 0);
    buff_ = std::make_shared<QZArrayByteBuff>();
    socket_->SetSocketName(QZSocketType::Plat);
    socket_->RegisterByteBuff(buff_);
    socket_->RegisterConnectEvent(states_.Callback());
    socket_->RegisterConnectTimeoutEvent([this] { ++timeouts_; });
    socket_->RegisterReceiveUpdate([this] {
      auto bytes = buff_->Dequeue(buff_->Count());
      std::lock_guard lock(mu_);
      chunks_.push_back(bytes.size());
      received_.insert(received_.end(), bytes.data(), bytes.data() + bytes.size());
    });
    return *socket_;
  }

  // Calls `close` until the pending connect returns (it may run before the attempt has a socket).
  template <class Fn>
  bool CloseUntilReturned(std::future<void>& pending, Fn close) {
    return WaitUntil([&] {
      close();
      return pending.wait_for(Millis(1)) == std::future_status::ready;
    });
  }

  std::vector<uint8_t> Received() {
    std::lock_guard lock(mu_);
    return received_;
  }
  std::vector<std::size_t> Chunks() {
    std::lock_guard lock(mu_);
    return chunks_;
  }

  StateLog states_;
  std::atomic<int> timeouts_{0};
  std::mutex mu_;  // guards received_, chunks_
  std::vector<uint8_t> received_;
  std::vector<std::size_t> chunks_;
  std::shared_ptr<QZArrayByteBuff> buff_;
  std::unique_ptr<QZSocket> socket_;
};

// Closing ends a pending connect at once, as a failure and not as a time-out; destroying ends it
// without any report.
TEST_F(QZSocketEdgeTest, CloseOrDestroyEndsAPendingConnect) {
  struct Case {
    const char* name;
    bool destroy;
    std::vector<bool> states;
  } cases[] = {{"close", false, {false}}, {"destroy", true, {}}};
  ConnectWait wait(kLongWaitMs);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DemoServer stalled({.stall = true});
    StateLog local;
    std::atomic<int> timeouts{0};
    auto s = std::make_unique<QZSocket>(false, 0);
    s->RegisterConnectEvent(local.Callback());
    s->RegisterConnectTimeoutEvent([&] { ++timeouts; });
    auto pending = std::async(std::launch::async, [&] { s->ConnectWithIp("127.0.0.1", stalled.port()); });
    ASSERT_TRUE(CloseUntilReturned(pending, [&] { c.destroy ? s->DestroySelf() : s->Closed(); }));
    pending.get();
    if (!c.destroy) {
      ASSERT_TRUE(local.WaitCount(1));
    }
    auto life = s->Lifetime();
    s.reset();
    ASSERT_TRUE(WaitUntil([&] { return life.expired(); }));
    EXPECT_EQ(local.States(), c.states);
    EXPECT_EQ(timeouts.load(), 0);
  }
}

// An alive time of 0 or less is applied as a short time-out, not as "no time-out": a silent server
// still ends the link.
TEST_F(QZSocketEdgeTest, NonPositiveAliveTimeStillEndsASilentLink) {
  for (int aliveTime : {0, -5}) {
    SCOPED_TRACE(aliveTime);
    DemoServer server({.hall = false});
    StateLog local;
    QZSocket s(false, 0);
    s.ResetAliveCheck(true, aliveTime);
    s.RegisterConnectEvent(local.Callback());
    s.ConnectWithIp("127.0.0.1", server.port());
    ASSERT_TRUE(local.WaitCount(2));
    EXPECT_EQ(local.States(), (std::vector<bool>{true, false}));
    s.DestroySelf();
  }
}

// The receive time-out counts idle time: a server that keeps talking keeps the link up well past
// the alive time.
TEST_F(QZSocketEdgeTest, TrafficKeepsAnAliveLinkUp) {
  DemoServer server({.hall = false});
  auto& s = Make();
  s.ResetAliveCheck(true, 1);
  s.ConnectWithIp("127.0.0.1", server.port());
  ASSERT_TRUE(states_.WaitCount(1));
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  // 2.5 seconds of traffic, a packet every 100 ms.
  std::vector<uint8_t> all;
  for (int i = 0; i < 25; ++i) {
    auto pk = Encode(2, static_cast<uint32_t>(i), 0, 0);
    all.insert(all.end(), pk.begin(), pk.end());
    peer->Send(pk, Millis(100));
  }
  ASSERT_TRUE(WaitUntil([&] { return Received().size() >= all.size(); }));
  EXPECT_EQ(Received(), all);
  EXPECT_EQ(states_.States(), std::vector<bool>{true});
  EXPECT_TRUE(s.IsConnected());
  // Silence then ends it.
  ASSERT_TRUE(states_.WaitCount(2));
  EXPECT_EQ(states_.States(), (std::vector<bool>{true, false}));
}

// A reset peer makes the sends fail while the receive thread fails too: false is reported once, and
// later sends on the lost link report nothing.
TEST_F(QZSocketEdgeTest, SendErrorsAndReceiveErrorReportFalseOnce) {
  DemoServer server({.hall = false});
  auto& s = Make();
  s.ConnectWithIp("127.0.0.1", server.port());
  ASSERT_TRUE(states_.WaitCount(1));
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  peer->Reset();
  ASSERT_TRUE(peer->WaitIdle(kDeadline));
  const auto packet = Common::ByteArray::CopyOf(Encode(3, 3, 0, 0, std::string(4000, 's')));
  std::vector<std::jthread> senders;
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([&] {
      for (int i = 0; i < 50; ++i) s.SendData(packet);
    });
  }
  senders.clear();
  ASSERT_TRUE(states_.WaitCount(2));
  for (int i = 0; i < 10; ++i) s.SendData(packet);
  EXPECT_FALSE(s.IsConnected());
  EXPECT_EQ(states_.States(), (std::vector<bool>{true, false}));
}

// However the server writes, each chunk that reaches the buffer is at most one receive size.
TEST_F(QZSocketEdgeTest, ChunksAreAtMostOneReceiveSize) {
  DemoServer server({.hall = false});
  auto& s = Make();
  s.ConnectWithIp("127.0.0.1", server.port());
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  std::vector<uint8_t> big(300'000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  peer->Send(big);
  ASSERT_TRUE(WaitUntil([&] { return Received().size() >= big.size(); }));
  EXPECT_EQ(Received(), big);
  auto chunks = Chunks();
  EXPECT_LE(*std::max_element(chunks.begin(), chunks.end()), static_cast<std::size_t>(QZSocket::Receive_BUFF));
}

// Bytes the server wrote before it closed all reach the receive update before the loss is reported,
// on the same thread.
TEST_F(QZSocketEdgeTest, BytesBeforeTheServerClosesArriveBeforeTheLoss) {
  DemoServer server({.hall = false});
  auto& s = Make();
  std::vector<uint8_t> atLoss;
  std::size_t expected = 0;
  s.RegisterConnectEvent([&](bool state) {
    if (!state) atLoss = Received();
    states_.Add(state);
  });
  s.ConnectWithIp("127.0.0.1", server.port());
  ASSERT_TRUE(states_.WaitCount(1));
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  std::vector<uint8_t> last(50'000, 0xC3);
  expected = last.size();
  peer->Send(last);
  peer->Close();
  ASSERT_TRUE(states_.WaitCount(2));
  EXPECT_EQ(atLoss.size(), expected);
  EXPECT_EQ(states_.States(), (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Sockets
