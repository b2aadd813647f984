#include "net/qz_socket_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

#include "engine/log.h"
#include "net/net_message_head.h"
#include "net/protocol_package.h"
#include "net/qz_message_cache.h"
#include "net/qz_socket.h"
#include "net/qz_socket_test_util.h"
#include "tools/demo_server/demo_server.h"
#include "tools/demo_server/hall_protocol.h"

namespace Sockets {
namespace {

using qz::demo::DemoServer;
using qz::demo::Encode;
using qz::demo::EncodeHeader;
using qz::demo::Millis;
using qz::demo::Packet;
using testing::kDeadline;
using testing::StateLog;
using testing::WaitUntil;
using testing::Inbox;

using testing::RecordingConnection;

class QZSocketTemplateTest : public ::testing::Test {
 protected:
  void TearDown() override {
    testing::ReleaseAndWait(made_);
  }

  RecordingConnection& Make(bool alive = false, int aliveTime = 30) {
    made_.push_back(std::make_shared<RecordingConnection>(QZSocketType::Room, alive, aliveTime));
    return *made_.back();
  }

  // Connects and waits for the true report.
  RecordingConnection& Connected(DemoServer& server, const char* host = "127.0.0.1") {
    auto& c = Make();
    c.SetSeverAddress(host, server.port());
    c.ConnectSever();
    EXPECT_TRUE(c.states.WaitCount(1));
    EXPECT_EQ(c.states.States(), std::vector<bool>{true});
    return c;
  }

  std::vector<std::shared_ptr<RecordingConnection>> made_;
};

TEST_F(QZSocketTemplateTest, ConnectSeverNeedsAnAddressAndOneAttemptAtATime) {
  auto& c = Make();
  c.ConnectSever();
  EXPECT_FALSE(c.isConnecting());

  QZSocket::SetConnectWaitMs(500);
  DemoServer stalled({.stall = true});
  c.SetSeverAddress("127.0.0.1", stalled.port());
  c.ConnectSever();
  EXPECT_TRUE(c.isConnecting());
  c.ConnectSever();  // refused while the first attempt runs
  ASSERT_TRUE(c.states.WaitCount(1));
  QZSocket::SetConnectWaitMs(QZSocket::NET_TIME_OUT);
  EXPECT_TRUE(WaitUntil([&] { return !c.isConnecting(); }));
  // A time-out reports false once or twice, never true.
  for (bool s : c.states.States()) EXPECT_FALSE(s);
  EXPECT_FALSE(c.ConnectState());
}

TEST_F(QZSocketTemplateTest, ConnectOutcomesByAddressText) {
  DemoServer server({.hall = false});
  DemoServer refusing({.hall = false});
  uint16_t refused = refusing.port();
  refusing.Refuse();
  struct Case {
    std::string host;
    uint16_t port;
    bool connects;
  } cases[] = {
      {"127.0.0.1", server.port(), true},
      {"127.000.000.001", server.port(), true},  // dotted text, read as decimal
      {"localhost", server.port(), true},        // resolved
      {"no-such-host.invalid", server.port(), false},
      {"127.0.0.1", refused, false},
  };
  for (const auto& k : cases) {
    auto& c = Make();
    c.SetSeverAddress(k.host, k.port);
    c.ConnectSever();
    ASSERT_TRUE(c.states.WaitCount(1)) << k.host;
    EXPECT_EQ(c.states.States(), std::vector<bool>{k.connects}) << k.host << ":" << k.port;
    EXPECT_EQ(c.ConnectState(), k.connects);
    EXPECT_EQ(c.isConnected(), k.connects);
    EXPECT_FALSE(c.isConnecting());
  }
}

TEST_F(QZSocketTemplateTest, AnErrorOutOfTheConnectWorkerIsLoggedAndEndsTheAttempt) {
  qz::engine::LogCapture capture;
  auto& c = Make();
  c.SetSeverAddress("127.0.0.1", 70000);  // dotted text, so the error reaches the worker
  c.ConnectSever();
  ASSERT_TRUE(c.states.WaitCount(1));
  EXPECT_EQ(c.states.States(), std::vector<bool>{false});
  EXPECT_FALSE(c.isConnecting());
  bool logged = false;
  for (const auto& e : capture.Entries()) {
    if (e.type == qz::engine::LogType::Error && e.message.find("70000") != std::string::npos) {
      logged = e.message.ends_with("\n\n");
    }
  }
  EXPECT_TRUE(logged);
}

TEST_F(QZSocketTemplateTest, IsCorrectIPFollowsTheDottedPattern) {
  for (const char* yes : {"10.0.0.5", "0.0.0.0", "255.255.255.255", "01.002.3.4"}) EXPECT_TRUE(QZSocketTemplate::IsCorrectIP(yes)) << yes;
  for (const char* no : {"256.1.1.1", "1.2.3", "a.b.c.d", "1.2.3.4 ", ""}) EXPECT_FALSE(QZSocketTemplate::IsCorrectIP(no)) << no;
}

TEST_F(QZSocketTemplateTest, EverySendFormWritesItsExactPacket) {
  DemoServer server({.hall = false});
  auto& c = Connected(server);
  c.SetCheckCode(7);
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  Inbox responses;
  auto p = responses.Handler();
  auto record = RecordBody::Of(int32_t{0x01020304});
  const std::vector<uint8_t> rec = {4, 3, 2, 1};
  const std::vector<uint8_t> abc = {'a', 'b', 'c'};
  auto received = std::make_shared<Common::ProtocolPackage>();
  received->ParsePackage(Common::ByteArray::CopyOf(Encode(1, 2, 5, 99, "xyz")));

  struct Form {
    const char* name;
    std::function<void()> send;
    Packet want;
  } forms[] = {
      {"ids", [&] { c.SendData(1, 2); }, {20, 1, 2, 0, 7, {}}},
      {"ids+handler", [&] { c.SendData(1, 3, p); }, {20, 1, 3, 0, 7, {}}},
      {"record", [&] { c.SendData(1, 2, record); }, {24, 1, 2, 0, 7, rec}},
      {"record+handler", [&] { c.SendData(1, 4, record, p); }, {24, 1, 4, 0, 7, rec}},
      {"bytes", [&] { c.SendData(1, 2, Common::ByteArray::CopyOf(std::string_view("abc"))); }, {23, 1, 2, 0, 7, abc}},
      {"missing bytes", [&] { c.SendData(1, 2, Common::ByteArray()); }, {20, 1, 2, 0, 7, {}}},
      {"handle+record", [&] { c.SendData(1, 2, 5, record); }, {24, 1, 2, 5, 7, rec}},
      {"handle+record+handler", [&] { c.SendData(1, 5, 5, record, p); }, {24, 1, 5, 5, 7, rec}},
      {"handle+reserve", [&] { c.SendData(1, 2, 5, 9); }, {20, 1, 2, 5, 9, {}}},
      {"handle+reserve+record", [&] { c.SendData(1, 2, 5, 9, record); }, {24, 1, 2, 5, 9, rec}},
      {"handle+reserve+bytes", [&] { c.SendData(1, 2, 5, 9, Common::ByteArray::CopyOf(std::string_view("abc"))); },
       {23, 1, 2, 5, 9, abc}},
      {"packet", [&] { c.SendData(Common::IProtocolPtr(received)); }, {23, 1, 2, 0, 7, {'x', 'y', 'z'}}},
  };
  for (const auto& f : forms) {
    f.send();
    auto got = peer->ReadPacket(kDeadline);
    ASSERT_TRUE(got) << f.name;
    EXPECT_EQ(*got, f.want) << f.name;
  }
  // The response handlers stay registered for their pairs.
  peer->Send(Encode(1, 3, 0, 0));
  peer->Send(Encode(1, 5, 0, 0));
  ASSERT_TRUE(responses.WaitCount(2));
}

TEST_F(QZSocketTemplateTest, SendsArriveAsTheSameSet) {
  DemoServer server({.hall = false});
  auto& c = Connected(server);
  auto peer = server.WaitPeer(0, kDeadline);
  std::set<uint32_t> sent;
  for (uint32_t i = 0; i < 200; ++i) {
    c.SendData(10, i, Common::ByteArray::CopyOf(std::string(i, 'x')));
    sent.insert(i);
  }
  std::set<uint32_t> got;
  for (int i = 0; i < 200; ++i) {
    auto pk = peer->ReadPacket(kDeadline);
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->body.size(), pk->assistant);
    got.insert(pk->assistant);
  }
  EXPECT_EQ(got, sent);
}

TEST_F(QZSocketTemplateTest, SendsBeforeTheLinkIsUpAreDropped) {
  DemoServer server({.hall = false});
  auto& c = Make();
  c.SetSeverAddress("127.0.0.1", server.port());
  c.SendData(1, 1);  // not connected
  c.ConnectSever();
  c.SendData(1, 2);  // right after the connect was started
  ASSERT_TRUE(c.states.WaitCount(1));
  c.SendData(1, 3);
  auto peer = server.WaitPeer(0, kDeadline);
  auto pk = peer->ReadPacket(kDeadline);
  ASSERT_TRUE(pk);
  EXPECT_EQ(pk->assistant, 3u);
  c.SendData(1, 4);
  pk = peer->ReadPacket(kDeadline);
  ASSERT_TRUE(pk);
  EXPECT_EQ(pk->assistant, 4u);  // nothing else came between
  EXPECT_EQ(c.states.States(), std::vector<bool>{true});
}

TEST_F(QZSocketTemplateTest, RoutesRepliesToResponseMainAndDefaultHandlers) {
  DemoServer server({.heartbeat = Millis(0), .slow_echo_delay = Millis(50)});
  auto& c = Connected(server);
  Inbox response, main, fallback;
  c.AddDefaultProcess(fallback.Handler());
  c.AddProcess(qz::demo::hall::kEchoMain, main.Handler());
  // The slow echo comes back after the response handler was registered.
  c.SendData(qz::demo::hall::kSlowEchoMain, 1, response.Handler());
  c.SendData(qz::demo::hall::kEchoMain, 2, Common::ByteArray::CopyOf(std::string_view("e")));
  c.SendData(qz::demo::hall::kLobbyMain, qz::demo::hall::kRoomListAss);
  ASSERT_TRUE(response.WaitCount(1));
  ASSERT_TRUE(main.WaitCount(1));
  ASSERT_TRUE(fallback.WaitCount(1));
  EXPECT_EQ(response.Got()[0].main, qz::demo::hall::kSlowEchoMain);
  EXPECT_EQ(main.Got()[0].assistant, 2u);
  EXPECT_EQ(fallback.Got()[0].BodyText(), qz::demo::hall::kRoomList);
}

TEST_F(QZSocketTemplateTest, HeartbeatsAreEchoedWithoutReachingHandlers) {
  DemoServer server({.heartbeat = Millis(20)});
  auto& c = Connected(server);
  c.SetCheckCode(42);
  Inbox fallback;
  c.AddDefaultProcess(fallback.Handler());
  c.RegisterHeatBeat(qz::demo::hall::kHeartbeatMain, qz::demo::hall::kHeartbeatAss);
  auto peer = server.WaitPeer(0, kDeadline);
  auto echo = peer->ReadPacket(kDeadline);
  ASSERT_TRUE(echo);
  EXPECT_EQ(*echo, (Packet{20, 1, 1, 0, 42, {}}));
  // Heartbeats sent before the registration went to the default handler; none after it.
  auto before = fallback.Got().size();
  ASSERT_TRUE(WaitUntil([&] { return peer->heartbeat_echoes() >= 3; }));
  EXPECT_EQ(fallback.Got().size(), before);
}

TEST_F(QZSocketTemplateTest, HeartbeatPairUnderAMainIdHandlerIsNotEchoed) {
  DemoServer server({.heartbeat = Millis(20)});
  auto& c = Connected(server);
  Inbox main;
  c.AddProcess(qz::demo::hall::kHeartbeatMain, main.Handler());
  c.RegisterHeatBeat(qz::demo::hall::kHeartbeatMain, qz::demo::hall::kHeartbeatAss);
  ASSERT_TRUE(main.WaitCount(3));
  c.SendData(qz::demo::hall::kEchoMain, 1);
  auto peer = server.WaitPeer(0, kDeadline);
  auto pk = peer->ReadPacket(kDeadline);
  ASSERT_TRUE(pk);
  EXPECT_EQ(pk->main, qz::demo::hall::kEchoMain);  // no echo came first
  EXPECT_EQ(peer->heartbeat_echoes(), 0u);
}

TEST_F(QZSocketTemplateTest, LossesReportFalseOnce) {
  enum How { kServerClose, kServerReset, kClientClose, kReceiveTimeOut, kBrokenStream };
  for (How how : {kServerClose, kServerReset, kClientClose, kReceiveTimeOut, kBrokenStream}) {
    DemoServer server({.hall = false});
    auto& c = Make(how == kReceiveTimeOut, 10);
    if (how == kReceiveTimeOut) std::dynamic_pointer_cast<QZSocket>(c.Client)->ResetAliveCheck(true, 1);
    c.SetSeverAddress("127.0.0.1", server.port());
    c.ConnectSever();
    ASSERT_TRUE(c.states.WaitCount(1));
    auto peer = server.WaitPeer(0, kDeadline);
    ASSERT_TRUE(peer);
    switch (how) {
      case kServerClose: peer->Close(); break;
      case kServerReset: peer->Reset(); break;
      case kClientClose:
        c.Close();
        EXPECT_TRUE(c.ConnectState() || c.states.Count() == 2);  // moved only by the report
        break;
      case kReceiveTimeOut: break;
      case kBrokenStream: peer->Send(EncodeHeader(5, 1, 1, 0, 0)); break;
    }
    ASSERT_TRUE(c.states.WaitCount(2)) << how;
    EXPECT_TRUE(WaitUntil([&] { return !c.isConnected(); }));
    c.DestroySelf();
    EXPECT_EQ(c.states.States(), (std::vector<bool>{true, false})) << how;
    EXPECT_FALSE(c.ConnectState());
  }
}

TEST_F(QZSocketTemplateTest, ReconnectDiscardsStaleBytes) {
  DemoServer server({.hall = false});
  auto& c = Connected(server);
  Inbox fallback;
  c.AddDefaultProcess(fallback.Handler());
  auto first = server.WaitPeer(0, kDeadline);
  auto whole = Encode(3, 3, 0, 0, "first half and more");
  first->Send(std::vector<uint8_t>(whole.begin(), whole.begin() + 25));
  ASSERT_TRUE(first->WaitIdle(kDeadline));
  c.Close();
  ASSERT_TRUE(c.states.WaitCount(2));
  c.ConnectSever();
  ASSERT_TRUE(c.states.WaitCount(3));
  auto second = server.WaitPeer(1, kDeadline);
  ASSERT_TRUE(second);
  second->Send(Encode(4, 4, 0, 0, "fresh"));
  ASSERT_TRUE(fallback.WaitCount(1));
  auto got = fallback.Got();
  EXPECT_EQ(got[0].main, 4u);
  EXPECT_EQ(got[0].BodyText(), "fresh");
  EXPECT_EQ(c.states.States(), (std::vector<bool>{true, false, true}));
}

TEST_F(QZSocketTemplateTest, TwoConnectionsSharingTheCacheCounterLoseNothing) {
  DemoServer server({.hall = false});
  auto& a = Connected(server);
  auto& b = Connected(server);
  Inbox ia, ib;
  a.AddDefaultProcess(ia.Handler());
  b.AddDefaultProcess(ib.Handler());
  constexpr uint32_t kCount = 2000;
  for (std::size_t i = 0; i < 2; ++i) {
    auto peer = server.WaitPeer(i, kDeadline);
    std::vector<uint8_t> stream;
    for (uint32_t n = 0; n < kCount; ++n) {
      auto pk = Encode(9, n, 0, 0, "payload");
      stream.insert(stream.end(), pk.begin(), pk.end());
    }
    peer->Send(std::move(stream));
  }
  ASSERT_TRUE(ia.WaitCount(kCount));
  ASSERT_TRUE(ib.WaitCount(kCount));
  for (auto* inbox : {&ia, &ib}) {
    auto got = inbox->Got();
    ASSERT_EQ(got.size(), kCount);
    for (uint32_t n = 0; n < kCount; ++n) ASSERT_EQ(got[n].assistant, n) << "out of order";
  }
}

// Packets held back because another cache is adding wait for that add asleep, and go out once it
// ends, without more data from the server.
TEST_F(QZSocketTemplateTest, HeldBackPacketsWaitAsleepForTheOtherAdd) {
  DemoServer server({.hall = false});
  auto& c = Connected(server);
  Inbox inbox;
  c.AddDefaultProcess(inbox.Handler());
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  auto cache = std::dynamic_pointer_cast<QZMessageCache>(c.Cache);
  ASSERT_TRUE(cache);
  std::optional<QZMessageCache::AddInProgress> otherAdd;
  otherAdd.emplace();
  peer->Send(Encode(9, 1, 0, 0));
  ASSERT_TRUE(WaitUntil([&] { return cache->Count() == 1; }));
  EXPECT_TRUE(WaitUntil([] { return testing::ThreadState("ReceiveSocketTh") == 'S'; }))
      << "the receive thread spins while it waits";
  EXPECT_EQ(inbox.Count(), 0u);
  otherAdd.reset();
  ASSERT_TRUE(inbox.WaitCount(1));
}

TEST_F(QZSocketTemplateTest, DestroyWhileAFloodArrives) {
  DemoServer server({.hall = false});
  auto& c = Connected(server);
  Inbox fallback;
  c.AddDefaultProcess(fallback.Handler());
  auto peer = server.WaitPeer(0, kDeadline);
  peer->StartFlood(Encode(6, 6, 0, 0, std::string(3000, 'z')));
  ASSERT_TRUE(fallback.WaitCount(10));
  auto socket = std::dynamic_pointer_cast<QZSocket>(c.Client);
  ASSERT_TRUE(socket);
  c.DestroySelf();
  c.DestroySelf();
  EXPECT_FALSE(c.isConnected());
  EXPECT_FALSE(c.PackageIsAvailbe());
  c.SendData(1, 1);  // hands nothing to a socket
  c.Close();
  EXPECT_TRUE(peer->WaitClientGone(kDeadline));
  EXPECT_EQ(c.states.States(), std::vector<bool>{true});  // destruction reports nothing
  // DestroySelf does not wait for the receive thread, which may still be in the handler:
  // `fallback` has to outlive it.
  auto idle = std::make_shared<std::atomic<bool>>(false);
  socket->WhenReceiveIdle([idle] { idle->store(true); });
  EXPECT_TRUE(WaitUntil([&] { return idle->load(); }));
}

}  // namespace
}  // namespace Sockets
