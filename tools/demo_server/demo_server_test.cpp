/*
 * Checks the demo server over real loopback TCP, from cutting packets out of a byte stream to the
 * ways a connection can end. Each server test starts its own DemoServer and connects to the port
 * it reports; WaitPeer then gives the server's side of the link for scripting or inspection.
 * Client reads through the same PacketReader that the first two tests check alone.
 */
#include "tools/demo_server/demo_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <gtest/gtest.h>

#include "tools/demo_server/hall_protocol.h"

namespace qz::demo {
namespace {

constexpr Millis kDeadline{10'000};

// A plain blocking client, the way a test peer of the server sees it.
class Client {
 public:
  explicit Client(uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Stored at once, since later calls may overwrite errno; a failed connect is left for the test
    // to judge.
    connect_result_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : errno;
    // A reply that never comes makes recv fail after ten seconds instead of hanging the run.
    timeval tv{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  ~Client() { ::close(fd_); }
  int connect_result() const { return connect_result_; }
  // MSG_NOSIGNAL turns a write to a closed link into an error instead of a SIGPIPE that would end
  // the process.
  void Write(const std::vector<uint8_t>& b) { ASSERT_EQ(::send(fd_, b.data(), b.size(), MSG_NOSIGNAL), (ssize_t)b.size()); }
  // Next packet, or nothing when the link ends; `error` gets the errno of a failed read.
  std::optional<Packet> Read(int* error = nullptr) {
    for (;;) {
      // One recv can bring several packets, so buffered ones go out first; waiting for bytes
      // before that could block with the answer already here.
      if (auto pk = reader_.Next()) return pk;
      uint8_t buf[4096];
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      // Zero is an orderly close, a negative result an error such as a reset or the receive
      // timeout.
      if (n <= 0) {
        if (error) *error = n < 0 ? errno : 0;
        return std::nullopt;
      }
      reader_.Append(buf, static_cast<std::size_t>(n));
    }
  }
  std::optional<Packet> ReadSkippingHeartbeats() {
    for (;;) {
      auto pk = Read();
      if (!pk || pk->main != hall::kHeartbeatMain) return pk;
    }
  }

 private:
  int fd_;
  int connect_result_ = 0;
  PacketReader reader_;
};

TEST(PacketReaderTest, DeclaredSizesOutsideTheRangeBreakTheStream) {
  // The header alone takes 20 bytes, so 20 is both the smallest valid size and a complete packet
  // without a body.
  struct Case {
    uint32_t size;
    bool broken;
  } cases[] = {{0, true}, {19, true}, {20, false}, {kMaxPacketSize + 1, true}, {0xFFFFFFFFu, true}};
  for (const auto& c : cases) {
    PacketReader r;
    auto h = EncodeHeader(c.size, 1, 2, 3, 4);
    r.Append(h.data(), h.size());
    auto pk = r.Next();
    EXPECT_EQ(r.broken(), c.broken) << c.size;
    EXPECT_EQ(pk.has_value(), c.size == 20) << c.size;
  }
}

TEST(PacketReaderTest, CutsPacketsFedOneByteAtATime) {
  auto a = Encode(1, 2, 3, 4, "abc");
  auto b = Encode(5, 6, 0, 0);
  std::vector<uint8_t> stream = a;
  stream.insert(stream.end(), b.begin(), b.end());
  PacketReader r;
  std::vector<Packet> got;
  for (uint8_t byte : stream) {
    r.Append(&byte, 1);
    while (auto pk = r.Next()) got.push_back(*pk);
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].size, 23u);
  EXPECT_EQ(got[0].BodyText(), "abc");
  EXPECT_EQ(got[1].main, 5u);
  EXPECT_TRUE(got[1].body.empty());
}

TEST(DemoServerTest, AnswersTheHallProtocol) {
  // Replies are read below in strict order, so a heartbeat among them would fail the test.
  DemoServer server({.heartbeat = Millis(0)});
  Client c(server.port());
  ASSERT_EQ(c.connect_result(), 0);
  c.Write(Encode(hall::kLobbyMain, hall::kLoginAss, 0, 7, "ann"));
  auto welcome = c.Read();
  ASSERT_TRUE(welcome);
  EXPECT_EQ(welcome->BodyText(), "welcome ann");
  EXPECT_EQ(welcome->reserve, 7u);
  auto notice = c.Read();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->main, hall::kNoticeMain);

  c.Write(Encode(hall::kLobbyMain, hall::kRoomListAss, 0, 0));
  auto rooms = c.Read();
  ASSERT_TRUE(rooms);
  EXPECT_EQ(rooms->BodyText(), hall::kRoomList);

  c.Write(Encode(hall::kEchoMain, 9, 5, 6, "ping"));
  auto echo = c.Read();
  ASSERT_TRUE(echo);
  EXPECT_EQ(*echo, (Packet{24, hall::kEchoMain, 9, 5, 6, {'p', 'i', 'n', 'g'}}));

  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  auto first = peer->ReadPacket(kDeadline);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->BodyText(), "ann");
}

TEST(DemoServerTest, SendsHeartbeatsAndCountsEchoes) {
  DemoServer server({.heartbeat = Millis(20)});
  Client c(server.port());
  auto hb = c.Read();
  ASSERT_TRUE(hb);
  EXPECT_EQ(*hb, (Packet{20, hall::kHeartbeatMain, hall::kHeartbeatAss, 0, 0, {}}));
  c.Write(Encode(hall::kHeartbeatMain, hall::kHeartbeatAss, 0, 0));
  auto peer = server.WaitPeer(0, kDeadline);
  // Waiting for the echo to reach the server first keeps the count from being read too early.
  ASSERT_TRUE(peer->ReadPacket(kDeadline));
  EXPECT_EQ(peer->heartbeat_echoes(), 1u);
}

TEST(DemoServerTest, ScriptedSplitSendArrivesWhole) {
  DemoServer server({.hall = false});
  Client c(server.port());
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  auto bytes = Encode(3, 4, 0, 0, "split body");
  // The packet has 20 header and 10 body bytes, so the cuts fall inside the header, at its end and
  // inside the body.
  peer->SendSplit(bytes, {7, 20, 25}, Millis(5));
  auto pk = c.Read();
  ASSERT_TRUE(pk);
  EXPECT_EQ(pk->BodyText(), "split body");
  EXPECT_TRUE(peer->WaitIdle(kDeadline));
}

TEST(DemoServerTest, CloseAndResetEndTheLinkDifferently) {
  struct Case {
    bool reset;
    int error;
  } cases[] = {{false, 0}, {true, ECONNRESET}};
  for (const auto& k : cases) {
    DemoServer server({.hall = false});
    Client c(server.port());
    auto peer = server.WaitPeer(0, kDeadline);
    ASSERT_TRUE(peer);
    peer->Send(Encode(1, 2, 0, 0));
    // A reset can discard data the client has not read yet, so the packet is read before it; an
    // orderly close delivers the data first, so reading afterwards works.
    if (k.reset) {
      ASSERT_TRUE(c.Read());
      peer->Reset();
    } else {
      peer->Close();
      ASSERT_TRUE(c.Read());
    }
    // Starts at -1 so that a 0 can only come from Read.
    int error = -1;
    EXPECT_FALSE(c.Read(&error));
    EXPECT_EQ(error, k.error) << (k.reset ? "reset" : "close");
  }
}

TEST(DemoServerTest, SeesTheClientGo) {
  DemoServer server({.hall = false});
  auto c = std::make_unique<Client>(server.port());
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  c.reset();
  EXPECT_TRUE(peer->WaitClientGone(kDeadline));
}

TEST(DemoServerTest, RefusedAfterRefuseAndOnAClosedPort) {
  DemoServer server({.hall = false});
  uint16_t port = server.port();
  server.Refuse();
  EXPECT_EQ(Client(port).connect_result(), ECONNREFUSED);
  EXPECT_EQ(Client(ClosedPort()).connect_result(), ECONNREFUSED);
}

TEST(DemoServerTest, StalledListenerNeverCompletesTheHandshake) {
  DemoServer server({.stall = true});
  // Non-blocking, so connect returns at once with EINPROGRESS while the handshake is pending.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(server.port());
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), -1);
  ASSERT_EQ(errno, EINPROGRESS);
  // A finished or refused connect would wake poll; 0 means that 200 ms passed without either.
  pollfd p{fd, POLLOUT, 0};
  EXPECT_EQ(::poll(&p, 1, 200), 0);  // still pending: no answer to the handshake
  ::close(fd);
}

}  // namespace
}  // namespace qz::demo
