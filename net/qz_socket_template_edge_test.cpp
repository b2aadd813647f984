// Edges of the connection against a real loopback server: repeated and interrupted connects,
// closes that come at once before a new connect, handlers that act on the connection from the
// receive thread, packets and hostile headers just before a loss, and many connections at once.
#include "net/qz_socket_template.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/net_settings.h"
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
using testing::ConnectWait;
using testing::WaitUntil;
using testing::Inbox;
namespace hall = qz::demo::hall;

using Recording = testing::RecordingConnection;

class QZSocketTemplateEdgeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    testing::ReleaseAndWait(made_);
  }

  Recording& Make(bool alive = false, int aliveTime = 30) {
    made_.push_back(std::make_shared<Recording>(QZSocketType::Center, alive, aliveTime));
    return *made_.back();
  }

  Recording& Connected(DemoServer& server) {
    auto& c = Make();
    c.SetSeverAddress("127.0.0.1", server.port());
    c.ConnectSever();
    EXPECT_TRUE(c.states.WaitCount(1));
    EXPECT_EQ(c.states.States(), std::vector<bool>{true});
    return c;
  }

  std::vector<std::shared_ptr<Recording>> made_;
};

// However often the scripts ask, one attempt makes one link and one report.
TEST_F(QZSocketTemplateEdgeTest, RepeatedConnectSeverMakesOneLink) {
  DemoServer server({.hall = false});
  auto& c = Make();
  c.SetSeverAddress("127.0.0.1", server.port());
  for (int i = 0; i < 5; ++i) c.ConnectSever();
  ASSERT_TRUE(c.states.WaitCount(1));
  c.ConnectSever();  // connected: refused
  c.SendData(9, 9);
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  ASSERT_TRUE(peer->ReadPacket(kDeadline));
  EXPECT_TRUE(WaitUntil([&] { return !c.isConnecting(); }));
  EXPECT_EQ(server.peer_count(), 1u);
  EXPECT_EQ(c.states.States(), std::vector<bool>{true});
}

// Close during an attempt ends it with one false at once (not after the connect wait), and the
// connection can connect again afterwards. Close with neither a link nor an attempt reports nothing.
TEST_F(QZSocketTemplateEdgeTest, CloseDuringAnAttemptEndsIt) {
  ConnectWait wait(120'000);
  DemoServer stalled({.stall = true});
  DemoServer server({.hall = false});
  auto& c = Make();
  c.Close();  // nothing to close
  c.SetSeverAddress("127.0.0.1", stalled.port());
  c.ConnectSever();
  ASSERT_TRUE(c.isConnecting());
  // The attempt may not have its socket yet when the first close comes.
  ASSERT_TRUE(WaitUntil([&] {
    c.Close();
    return c.states.Count() > 0;
  }));
  EXPECT_TRUE(WaitUntil([&] { return !c.isConnecting(); }));
  EXPECT_EQ(c.states.States(), std::vector<bool>{false});
  c.Close();
  c.SetSeverAddress("127.0.0.1", server.port());
  c.ConnectSever();
  ASSERT_TRUE(c.states.WaitCount(2));
  EXPECT_EQ(c.states.States(), (std::vector<bool>{false, true}));
}

// DestroySelf during an attempt returns without waiting for the connect wait, reports nothing, and
// every thread of the connection ends (checked by TearDown).
TEST_F(QZSocketTemplateEdgeTest, DestroyDuringAnAttempt) {
  ConnectWait wait(120'000);
  DemoServer stalled({.stall = true});
  auto& c = Make();
  c.SetSeverAddress("127.0.0.1", stalled.port());
  c.ConnectSever();
  c.DestroySelf();
  c.DestroySelf();
  c.ConnectSever();  // destroyed: starts nothing
  EXPECT_FALSE(c.isConnected());
  EXPECT_EQ(c.states.Count(), 0u);
}

// A close followed at once by a connect, round after round: the old link's loss is reported before
// the new link's success, never after it, and each new link carries data.
TEST_F(QZSocketTemplateEdgeTest, CloseThenConnectAtOnce) {
  DemoServer server({.hall = false});
  auto& c = Connected(server);
  std::vector<bool> want{true};
  for (std::size_t round = 1; round <= 5; ++round) {
    SCOPED_TRACE(round);
    c.Close();
    c.ConnectSever();
    want.push_back(false);
    want.push_back(true);
    ASSERT_TRUE(c.states.WaitCount(want.size()));
    EXPECT_EQ(c.states.States(), want);
    ASSERT_TRUE(c.isConnected());
    auto peer = server.WaitPeer(round, kDeadline);
    ASSERT_TRUE(peer);
    c.SendData(7, static_cast<uint32_t>(round));
    auto pk = peer->ReadPacket(kDeadline);
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->assistant, round);
    EXPECT_TRUE(server.WaitPeer(round - 1, kDeadline)->WaitClientGone(kDeadline));
  }
}

// A loss by the server, then a new connect: the connection comes back and routes as before.
TEST_F(QZSocketTemplateEdgeTest, ReconnectAfterTheServerDropsTheLink) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "close");
    DemoServer server({.hall = false});
    auto& c = Connected(server);
    Inbox inbox;
    c.AddProcess(4, inbox.Handler());
    auto first = server.WaitPeer(0, kDeadline);
    ASSERT_TRUE(first);
    reset ? first->Reset() : first->Close();
    ASSERT_TRUE(c.states.WaitCount(2));
    c.ConnectSever();
    ASSERT_TRUE(c.states.WaitCount(3));
    EXPECT_EQ(c.states.States(), (std::vector<bool>{true, false, true}));
    auto second = server.WaitPeer(1, kDeadline);
    ASSERT_TRUE(second);
    second->Send(Encode(4, 1, 0, 0, "again"));
    ASSERT_TRUE(inbox.WaitCount(1));
    EXPECT_EQ(inbox.Got()[0].BodyText(), "again");
    c.DestroySelf();
  }
}

// Every complete packet the server wrote before it closed is dispatched before the loss is
// reported; the incomplete one after them never is.
TEST_F(QZSocketTemplateEdgeTest, PacketsBeforeTheServerClosesAreDispatchedFirst) {
  DemoServer server({.hall = false});
  auto& c = Connected(server);
  Inbox inbox;
  c.AddDefaultProcess(inbox.Handler());
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  constexpr uint32_t kCount = 300;
  std::vector<uint8_t> stream;
  for (uint32_t n = 0; n < kCount; ++n) {
    auto pk = Encode(8, n, 0, 0, std::string(n % 50, 'p'));
    stream.insert(stream.end(), pk.begin(), pk.end());
  }
  auto partial = Encode(8, kCount, 0, 0, "never complete");
  stream.insert(stream.end(), partial.begin(), partial.end() - 3);
  peer->Send(stream);
  peer->Close();
  ASSERT_TRUE(c.states.WaitCount(2));
  EXPECT_EQ(inbox.Count(), kCount);
  auto got = inbox.Got();
  for (uint32_t n = 0; n < got.size(); ++n) ASSERT_EQ(got[n].assistant, n);
  EXPECT_EQ(c.states.States(), (std::vector<bool>{true, false}));
}

// Handlers run on the receive thread and may use the connection from there: answer, close,
// destroy. A handler that throws does not stop the link.
TEST_F(QZSocketTemplateEdgeTest, HandlersActOnTheConnectionFromTheReceiveThread) {
  struct Case {
    const char* name;
    std::function<void(Recording&)> act;
    std::vector<bool> states;  // in the end
    bool answered;
    bool staysUp;  // the next packet still reaches its handler
  } cases[] = {
      {"answer", [](Recording& c) { c.SendData(250, 1, Common::ByteArray::CopyOf(std::string_view("re"))); }, {true},
       true, true},
      {"close", [](Recording& c) { c.Close(); }, {true, false}, false, false},
      {"destroy", [](Recording& c) { c.DestroySelf(); }, {true}, false, false},
      {"throw", [](Recording&) { throw std::runtime_error("handler failed"); }, {true}, false, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    DemoServer server({.hall = false});
    auto& c = Connected(server);
    Inbox inbox;
    std::atomic<bool> acted{false};
    c.AddProcess(6, 1, inbox.Handler([&](const Common::IProtocolPtr&) {
      // Marked after the act, even a throwing one, so that the test reads what the act wrote.
      struct Mark {
        std::atomic<bool>& done;
        ~Mark() { done = true; }
      } mark{acted};
      k.act(c);
    }));
    c.AddProcess(6, 2, inbox.Handler());
    auto peer = server.WaitPeer(0, kDeadline);
    ASSERT_TRUE(peer);
    peer->Send(Encode(6, 1, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return acted.load(); }));
    if (k.answered) {
      auto pk = peer->ReadPacket(kDeadline);
      ASSERT_TRUE(pk);
      EXPECT_EQ(pk->BodyText(), "re");
    }
    peer->Send(Encode(6, 2, 0, 0));
    if (k.staysUp) {
      ASSERT_TRUE(inbox.WaitCount(2));
    } else {
      EXPECT_TRUE(peer->WaitClientGone(kDeadline));
      ASSERT_TRUE(c.states.WaitCount(k.states.size()));
      EXPECT_EQ(inbox.Count(), 1u);
    }
    EXPECT_EQ(c.states.States(), k.states);
    c.DestroySelf();
  }
}

// Packets of every size up to 1 MB, in pieces cut anywhere, arrive whole; a hostile declared size
// ends the link with one false and reaches no handler.
TEST_F(QZSocketTemplateEdgeTest, BigPacketsArriveWholeAndHostileSizesEndTheLink) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::size_t> cuts;
    bool delivered;
  };
  std::string big(1'000'000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13);
  auto whole = Encode(5, 5, 1, 2, big);
  const auto max = static_cast<uint32_t>(MaxPacketSize());
  std::vector<Case> cases = {
      {"1 MB in odd pieces", whole, {1, 19, 21, 16'401, 500'000, whole.size() - 1}, true},
      {"header split 7 + 13", Encode(5, 5, 0, 0), {7}, true},
      {"size 0", EncodeHeader(0, 5, 5, 0, 0), {}, false},
      {"size 19", EncodeHeader(19, 5, 5, 0, 0), {}, false},
      {"size 0x80000000", EncodeHeader(0x80000000u, 5, 5, 0, 0), {}, false},
      {"size 0xFFFFFFFF", EncodeHeader(0xFFFFFFFFu, 5, 5, 0, 0), {}, false},
      {"above the maximum", EncodeHeader(max + 1, 5, 5, 0, 0), {}, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    DemoServer server({.hall = false});
    auto& c = Connected(server);
    Inbox inbox;
    c.AddDefaultProcess(inbox.Handler());
    auto peer = server.WaitPeer(0, kDeadline);
    ASSERT_TRUE(peer);
    peer->SendSplit(k.bytes, k.cuts, Millis(1));
    if (k.delivered) {
      ASSERT_TRUE(inbox.WaitCount(1));
      auto got = inbox.Got()[0];
      EXPECT_EQ(got.size, k.bytes.size());
      EXPECT_EQ(got.body, std::vector<uint8_t>(k.bytes.begin() + 20, k.bytes.end()));
      EXPECT_EQ(c.states.States(), std::vector<bool>{true});
    } else {
      ASSERT_TRUE(c.states.WaitCount(2));
      EXPECT_EQ(c.states.States(), (std::vector<bool>{true, false}));
      EXPECT_EQ(inbox.Count(), 0u);
      EXPECT_TRUE(peer->WaitClientGone(kDeadline));
    }
    c.DestroySelf();
  }
}

// Several connections at once, each talking to the echo: every reply reaches the response handler
// of the connection that asked, none another's.
TEST_F(QZSocketTemplateEdgeTest, ManyConnectionsKeepTheirOwnReplies) {
  DemoServer server({.heartbeat = Millis(0)});
  constexpr int kConnections = 6;
  constexpr uint32_t kPerConnection = 100;
  std::vector<Recording*> conns;
  std::vector<std::unique_ptr<Inbox>> inboxes;
  for (int i = 0; i < kConnections; ++i) {
    conns.push_back(&Connected(server));
    inboxes.push_back(std::make_unique<Inbox>());
  }
  for (int i = 0; i < kConnections; ++i) conns[i]->AddProcess(hall::kEchoMain, inboxes[i]->Handler());
  for (uint32_t n = 0; n < kPerConnection; ++n) {
    for (int i = 0; i < kConnections; ++i) {
      const std::string body = std::to_string(i) + ":" + std::to_string(n);
      conns[i]->SendData(hall::kEchoMain, n, Common::ByteArray::CopyOf(body));
    }
  }
  for (int i = 0; i < kConnections; ++i) {
    ASSERT_TRUE(inboxes[i]->WaitCount(kPerConnection)) << i;
    for (const auto& pk : inboxes[i]->Got()) {
      EXPECT_EQ(pk.BodyText(), std::to_string(i) + ":" + std::to_string(pk.assistant));
    }
  }
}

}  // namespace
}  // namespace Sockets
