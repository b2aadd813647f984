// The connect wait at its real length: a server that never completes the handshake ends the
// attempt after 10 seconds with the time-out path and a state of false.
#include <gtest/gtest.h>

#include <chrono>

#include "net/qz_socket.h"
#include "net/qz_socket_template.h"
#include "net/qz_socket_test_util.h"
#include "tools/demo_server/demo_server.h"

namespace {

class Recording : public Sockets::QZSocketTemplate {
 public:
  using QZSocketTemplate::QZSocketTemplate;
  Sockets::testing::StateLog states;

 protected:
  void ConnectedSeverState(bool state) override { states.Add(state); }
};

TEST(ConnectWaitSlowTest, StalledConnectEndsAfterTheFullWait) {
  ASSERT_EQ(Sockets::QZSocket::ConnectWaitMs(), Sockets::QZSocket::NET_TIME_OUT);
  qz::demo::DemoServer server({.stall = true});
  auto c = std::make_shared<Recording>(Sockets::QZSocketType::Room, false, 0);
  c->SetSeverAddress("127.0.0.1", server.port());
  auto start = std::chrono::steady_clock::now();
  c->ConnectSever();
  ASSERT_TRUE(c->states.WaitCount(1, std::chrono::seconds(60)));
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(Sockets::QZSocket::NET_TIME_OUT));
  EXPECT_TRUE(Sockets::testing::WaitUntil([&] { return !c->isConnecting(); }));
  for (bool s : c->states.States()) EXPECT_FALSE(s);
  c->DestroySelf();
}

}  // namespace
