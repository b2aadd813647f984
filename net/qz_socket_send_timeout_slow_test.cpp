// The send time-out of the alive check at its real length (5 seconds): a server that stops reading
// makes a blocking send fail, which closes the link and reports false once.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include "net/byte_array.h"
#include "net/qz_socket.h"
#include "net/qz_socket_test_util.h"

namespace {

using Sockets::QZSocket;
using Sockets::testing::StateLog;

// A loopback listener whose accepted connection never reads, with a small receive buffer so that
// the client's send fills everything quickly.
class DeafServer {
 public:
  DeafServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int small = 4096;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 || ::listen(fd_, 1) < 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) < 0) {
      ADD_FAILURE() << "cannot listen";
    }
    port_ = ntohs(a.sin_port);
  }
  ~DeafServer() { ::close(fd_); }
  uint16_t port() const { return port_; }

 private:
  int fd_ = -1;  // accepted connections wait in the backlog, unread, until the listener closes
  uint16_t port_ = 0;
};

TEST(QZSocketSendTimeOutSlowTest, ASendThatCannotCompleteEndsTheLink) {
  DeafServer server;
  StateLog states;
  QZSocket s(false, 0);
  // A receive time-out far beyond the send time-out, so only the send can end the link.
  s.ResetAliveCheck(true, 120);
  s.RegisterConnectEvent(states.Callback());
  s.ConnectWithIp("127.0.0.1", server.port());
  ASSERT_TRUE(states.WaitCount(1));
  const auto big = Common::ByteArray::CopyOf(std::vector<uint8_t>(8 << 20, 0x77));
  auto send = std::async(std::launch::async, [&] { s.SendData(big); });
  ASSERT_EQ(send.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the send never gave up";
  ASSERT_TRUE(states.WaitCount(2, std::chrono::seconds(30)));
  EXPECT_EQ(states.States(), (std::vector<bool>{true, false}));
  EXPECT_FALSE(s.IsConnected());
  s.SendData(big);  // on the lost link: nothing more is reported
  s.DestroySelf();
  EXPECT_EQ(states.States(), (std::vector<bool>{true, false}));
}

}  // namespace
