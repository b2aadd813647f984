#include "net/socket_template.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "net/protocol_package.h"
#include "net/qz_socket.h"
#include "net/qz_socket_test_util.h"
#include "script_host/lua_env_manager.h"
#include "script_host/script_host_test_support.h"
#include "tools/demo_server/demo_server.h"

namespace LuaUsage {
namespace {

using qz::demo::DemoServer;
using qz::demo::Encode;
using qz::demo::Millis;
using qz::engine::Engine;
using Sockets::QZSocketType;
using Sockets::testing::kDeadline;
using Sockets::testing::WaitUntil;

constexpr float kFrame = 1.0f / 60.0f;

Common::IProtocolPtr Packet(uint32_t m, uint32_t a) {
  auto p = std::make_shared<Common::ProtocolPackage>();
  p->CreatPackage(m, a, 0, 0);
  return p;
}

// What the handlers of a test saw, each noted with whether it ran on the main thread.
struct Seen {
  std::vector<std::string> calls;
  bool off_main = false;
  std::thread::id main = std::this_thread::get_id();

  Common::PrecessPackage Handler(std::string tag) {
    return Common::PrecessPackage([this, tag](const Common::IProtocolPtr& p) {
      if (std::this_thread::get_id() != main) off_main = true;
      calls.push_back(tag + ":" + std::to_string(p->MainID()) + "," + std::to_string(p->AssID()));
    });
  }
};

class SocketTemplateTest : public testing::ScriptHostTest {
 protected:
  void TearDown() override {
    Sockets::testing::ReleaseAndWait(made_);
    ScriptHostTest::TearDown();
  }

  SocketTemplate& Make(int maxAliveTime = 0) {
    made_.push_back(std::make_shared<SocketTemplate>(QZSocketType::Room, maxAliveTime));
    return *made_.back();
  }

  // Steps frames until `done` holds; the network threads get a moment between frames.
  template <class Pred>
  bool StepUntil(Pred done) {
    auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Engine::Get().Step(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::vector<std::shared_ptr<SocketTemplate>> made_;
};

TEST_F(SocketTemplateTest, AliveTimeTurnsTheAliveCheckOnAndIsClamped) {
  struct Case {
    int given;
    bool check;
    int applied;
  };
  const Case cases[] = {{0, false, 30}, {-3, false, 30}, {5, true, 10}, {60, true, 60}, {500, true, 120}};
  for (const auto& c : cases) {
    auto& s = Make(c.given);
    auto socket = std::dynamic_pointer_cast<Sockets::QZSocket>(s.Client);
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->bCheckAlive(), c.check) << c.given;
    EXPECT_EQ(socket->maxAliveTime(), c.applied) << c.given;
  }
}

TEST_F(SocketTemplateTest, HandlersGivenToTheHandlerTablesRunOnTheMainThreadAndCanBeRemoved) {
  LuaEnvManager::Instance();
  auto& s = Make();
  Seen seen;
  auto fallback = seen.Handler("extra default");
  s.AddDefaultProcess(fallback);
  s.AddProcessMain(8, seen.Handler("main"));
  s.AddProcess(9, 1, seen.Handler("pair"));
  std::thread receive([&] {
    s.observers->broadcast(Packet(8, 0));
    s.observers->broadcast(Packet(9, 1));
    s.observers->broadcast(Packet(7, 7));  // the own default handler too: no script handler, dropped
  });
  receive.join();
  EXPECT_TRUE(seen.calls.empty()) << "posted, not called on the receive thread";
  for (int i = 0; i < 4; ++i) Engine::Get().Step(kFrame);
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"main:8,0", "pair:9,1", "extra default:7,7"}));

  // Found again by the value it was added with, though what the tables hold posts it.
  s.RemoveDefaultProcess(fallback);
  std::thread([&] { s.observers->broadcast(Packet(7, 7)); }).join();
  for (int i = 0; i < 2; ++i) Engine::Get().Step(kFrame);
  EXPECT_EQ(seen.calls.size(), 3u);
  EXPECT_FALSE(seen.off_main);
}

TEST_F(SocketTemplateTest, WithoutALiveHostNothingIsCalled) {
  auto& s = Make();
  Seen seen;
  s.AddProcess1(5, seen.Handler("own"));
  s.AddProcessMain(6, seen.Handler("main"));
  ASSERT_FALSE(LuaEnvManager::Alive());
  std::thread([&] {
    s.Dispatch(Packet(5, 0));
    s.observers->broadcast(Packet(6, 0));
  }).join();
  // No host means no queue: nothing can have been posted, so nothing is ever called.
  auto host = LuaEnvManager::Instance();
  for (int i = 0; i < 3; ++i) Engine::Get().Step(kFrame);
  EXPECT_TRUE(seen.calls.empty());
}

TEST_F(SocketTemplateTest, TableChurnWhileAFloodArrivesThenDestroy) {
  qz::engine::LogCapture quiet;  // one line per packet
  LuaEnvManager::Instance();
  DemoServer server({.hall = false});
  auto& s = Make();
  std::atomic<int> states{0};
  s.SetServerStateCall([&](bool state) { states += state ? 1 : 100; });
  s.SetSeverAddress("127.0.0.1", server.port());
  s.ConnectSever();
  ASSERT_TRUE(StepUntil([&] { return states.load() == 1; }));
  Seen seen;
  auto peer = server.WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  peer->StartFlood(Encode(6, 6, 0, 0, std::string(500, 'z')));
  // The own table changes on the main thread while the receive thread looks keys up in it.
  int round = 0;
  ASSERT_TRUE(StepUntil([&] {
    switch (round++ % 4) {
      case 0: s.AddProcess1(6, seen.Handler("main id")); break;
      case 1: s.AddProcess2(6, 6, seen.Handler("pair")); break;
      case 2: s.RemoveProcess1(6); break;
      default: s.CleanAllRegPrecess(); break;
    }
    return seen.calls.size() >= 20;
  }));
  s.DestroySelf();
  s.DestroySelf();
  EXPECT_TRUE(peer->WaitClientGone(kDeadline));
  for (int i = 0; i < 30; ++i) Engine::Get().Step(kFrame);  // what was posted before still runs
  EXPECT_FALSE(seen.off_main);
  EXPECT_EQ(states.load(), 1) << "destruction reports nothing";
}

}  // namespace
}  // namespace LuaUsage
