/*
 * Checks the key, the routing, the default handler, error logging and locking by sending packets
 * and looking at who received them. Trace supplies handlers that append their name to one string;
 * Route clears it, broadcasts one packet on the calling thread and returns it, so "AXB" means
 * three calls in that order and an empty string means no traced handler ran. The routing cases are
 * table rows, each run on fresh tables. The last test counts with an atomic instead, because two
 * threads are at work.
 */
#include "net/qz_message_observers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/log.h"
#include "net/protocol_package.h"

namespace Sockets {
namespace {

using Common::IProtocolPtr;
using Common::PrecessPackage;

IProtocolPtr Packet(uint32_t mainId, uint32_t assId) {
  auto p = std::make_shared<Common::ProtocolPackage>();
  p->CreatPackage(mainId, assId, 0, 0);
  return p;
}

// Handlers that write their name into a trace, so a case can say who received a packet.
class Trace {
 public:
  // The handler captures `this`, so the Trace has to outlive the tables; the tests declare it
  // before them. Two calls with the same name give two different handlers, which matters when one
  // is to be removed.
  PrecessPackage Named(const std::string& name) {
    return PrecessPackage([this, name](const IProtocolPtr&) { calls += name; });
  }
  std::string Route(QZMessageObservers& o, uint32_t mainId, uint32_t assId) {
    calls.clear();
    o.broadcast(Packet(mainId, assId));
    return calls;
  }
  std::string calls;
};

TEST(QZMessageIDTest, KeyHashAndText) {
  const QZMessageID a(1, 0), b(0, 100);
  EXPECT_EQ(a.GetHashCode(), 100);
  EXPECT_EQ(b.GetHashCode(), 100);
  EXPECT_FALSE(a.Equals(&b));
  EXPECT_TRUE(a.Equals(&a));
  EXPECT_FALSE(a.Equals(nullptr));
  // 0xFFFFFFFF * 100 wraps to 2^32 - 100, which reads as -100 when signed.
  EXPECT_EQ(QZMessageID(0xFFFFFFFFu, 0).GetHashCode(), -100);  // wraps in 32 bits
  EXPECT_EQ(QZMessageID(5, 1).ToString(), "MainID:5;AssistantID:1");

  Trace t;
  QZMessageObservers o;
  // Both keys hash to 100 (1 * 100 + 0 and 0 * 100 + 100), so the table must separate them by
  // equality.
  o.AddProcess(1, 0, t.Named("A"));
  o.AddProcess(0, 100, t.Named("B"));
  EXPECT_EQ(t.Route(o, 1, 0), "A");
  EXPECT_EQ(t.Route(o, 0, 100), "B");
}

TEST(QZMessageObserversTest, Routing) {
  using Setup = std::function<void(QZMessageObservers&, Trace&)>;
  struct Case {
    const char* name;
    Setup setup;
    uint32_t mainId, assId;
    std::string receivers;
  };
  const Case cases[] = {
      {"main id, then its pair is refused",
       [](auto& o, auto& t) {
         o.AddProcess(5, t.Named("M"));
         o.AddProcess(5, 1, t.Named("P"));
         // With M gone, a stored P would answer, so D in the result proves that the pair was
         // refused.
         o.RemoveProcess(5);
       },
       5, 1, "D"},
      {"pair, then main id takes over",
       [](auto& o, auto& t) {
         o.AddProcess(5, 1, t.Named("P"));
         o.AddProcess(5, t.Named("M"));
       },
       5, 1, "M"},
      {"pair serves again once the main id goes",
       [](auto& o, auto& t) {
         o.AddProcess(5, 1, t.Named("P"));
         o.AddProcess(5, t.Named("M"));
         // M hid P without deleting it, so packet (5, 1) goes to P again.
         o.RemoveProcess(5);
       },
       5, 1, "P"},
      {"first main-id registration stays",
       [](auto& o, auto& t) {
         o.AddProcess(5, t.Named("1"));
         o.AddProcess(5, t.Named("2"));
       },
       5, 9, "1"},
      {"first pair registration stays",
       [](auto& o, auto& t) {
         o.AddProcess(5, 1, t.Named("1"));
         o.AddProcess(5, 1, t.Named("2"));
       },
       5, 1, "1"},
      {"no entry goes to the default members in order", [](auto&, auto&) {}, 7, 2, "D"},
      {"missing handlers are ignored",
       [](auto& o, auto&) {
         o.AddProcess(7, PrecessPackage());
         o.AddProcess(7, 2, PrecessPackage());
       },
       7, 2, "D"},
      {"removing an absent pair changes nothing",
       [](auto& o, auto& t) {
         o.RemoveProcess(9, 9);
         o.AddProcess(9, 8, t.Named("P"));
         // Pair (9, 9) is still absent; its removal must not touch (9, 8), which shares the main
         // id.
         o.RemoveProcess(9, 9);
       },
       9, 8, "P"},
      {"cleared tables route to nothing",
       [](auto& o, auto& t) {
         o.AddProcess(7, t.Named("M"));
         // Clear also drops D, which was added before the setup ran, so nobody is left to receive
         // the packet.
         o.Clear();
       },
       7, 2, ""},
      {"destroyed tables take no registration",
       [](auto& o, auto& t) {
         o.DestroySelf();
         o.DestroySelf();
         o.AddProcess(7, t.Named("M"));
         o.AddDefaultProcessEvent(t.Named("E"));
       },
       7, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Trace t;
    QZMessageObservers o;
    o.AddDefaultProcessEvent(t.Named("D"));
    c.setup(o, t);
    EXPECT_EQ(t.Route(o, c.mainId, c.assId), c.receivers);
  }
}

TEST(QZMessageObserversTest, DefaultHandlerMembers) {
  Trace t;
  QZMessageObservers o;
  EXPECT_EQ(t.Route(o, 7, 2), "");  // no default handler: dropped
  const PrecessPackage a = t.Named("A"), b = t.Named("B"), x = t.Named("X");
  o.AddDefaultProcessEvent(a);
  o.AddDefaultProcessEvent(x);
  o.AddDefaultProcessEvent(b);
  o.AddDefaultProcessEvent(x);
  EXPECT_EQ(t.Route(o, 7, 2), "AXBX");
  // Of the two X members the later one goes, turning AXBX into AXB.
  o.RemoveDefaultProcessEvent(x);
  EXPECT_EQ(t.Route(o, 7, 2), "AXB");
  o.RemoveDefaultProcessEvent(t.Named("A"));  // a different handler with the same effect
  EXPECT_EQ(t.Route(o, 7, 2), "AXB");
  o.RemoveDefaultProcessEvent(a);
  o.RemoveDefaultProcessEvent(x);
  // The last member leaves here, so the tables are back to having no default handler and the
  // packet is dropped.
  o.RemoveDefaultProcessEvent(b);
  EXPECT_EQ(t.Route(o, 7, 2), "");
}

TEST(QZMessageObserversTest, ThrowingHandlerIsLoggedAndTheNextPacketStillRoutes) {
  qz::engine::LogCapture capture;
  Trace t;
  QZMessageObservers o;
  bool fail = true;
  o.AddDefaultProcessEvent(PrecessPackage([&](const IProtocolPtr&) {
    t.calls += "A";
    if (fail) throw std::runtime_error("bad body");
  }));
  o.AddDefaultProcessEvent(t.Named("B"));
  // A throws before the list reaches B, so B misses this packet.
  EXPECT_EQ(t.Route(o, 7, 2), "A");
  EXPECT_TRUE(capture.Contains(qz::engine::LogType::Exception, "bad body"));
  EXPECT_TRUE(capture.Contains(qz::engine::LogType::Exception, "MainID:7;AssistantID:2"));
  fail = false;
  EXPECT_EQ(t.Route(o, 7, 2), "AB");
}

TEST(QZMessageObserversTest, HandlerMayChangeTheTablesWhileItRuns) {
  Trace t;
  QZMessageObservers o;
  // The handler drops its own registration while running. broadcast still holds a shared pointer
  // to it, so its captures stay alive, and has released the lock, so these calls do not deadlock.
  // The main id must go first, or the pair would be refused.
  o.AddProcess(3, PrecessPackage([&](const IProtocolPtr&) {
    t.calls += "once";
    o.RemoveProcess(3);
    o.AddProcess(3, 1, t.Named("P"));
  }));
  EXPECT_EQ(t.Route(o, 3, 1), "once");
  EXPECT_EQ(t.Route(o, 3, 1), "P");
}

TEST(QZMessageObserversTest, InternalLookups) {
  Trace t;
  QZMessageObservers o;
  o.AddProcess(4, 2, t.Named("P"));
  o.AddProcess(6, t.Named("M"));
  // Main id 4 has just a pair and main id 6 just a main-id handler, so a lookup in the wrong table
  // would show.
  EXPECT_TRUE(o.SpecificObserversContainsMainID(4));
  EXPECT_FALSE(o.SpecificObserversContainsMainID(6));
  EXPECT_TRUE(o.KindObserversContainsMainID(6));
  EXPECT_TRUE(o.GetProcess(4, 2));
  EXPECT_FALSE(o.GetProcess(4, 3));
  o.MessageDefaultProcess(Packet(1, 1));  // no default handler: nothing happens
  o.AddDefaultProcessEvent(t.Named("D"));
  // Pair (4, 2) has handler P, but this call bypasses the id tables, so D alone is traced.
  o.MessageDefaultProcess(Packet(4, 2));
  EXPECT_EQ(t.calls, "D");
}

// The main thread registers and removes while a receive thread routes.
TEST(QZMessageObserversTest, RegistrationDuringRoutingOnAnotherThread) {
  QZMessageObservers o;
  std::atomic<int> routed{0};
  std::atomic<bool> stop{false};
  o.AddDefaultProcessEvent(PrecessPackage([&](const IProtocolPtr&) { routed.fetch_add(1); }));
  std::jthread receiver([&] {
    while (!stop.load()) {
      for (uint32_t id = 0; id < 8; ++id) o.broadcast(Packet(id, id));
    }
  });
  for (int round = 0; round < 2000; ++round) {
    // Ids 0 to 7 are the ones the receiver sends, so both threads work on the same entries.
    const uint32_t id = static_cast<uint32_t>(round % 8);
    o.AddProcess(id, PrecessPackage([&](const IProtocolPtr&) { routed.fetch_add(1); }));
    // The main id has a handler at this point, so the pair is refused and its removal below finds
    // nothing; both calls still compete for the lock.
    o.AddProcess(id, id, PrecessPackage([&](const IProtocolPtr&) { routed.fetch_add(1); }));
    o.RemoveProcess(id);
    o.RemoveProcess(id, id);
  }
  // The rounds may finish before the receiver has routed anything, so this waits up to ten seconds
  // for a first packet.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (routed.load() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  // The receiver loops until it sees this flag, so setting it has to come before the join.
  stop = true;
  receiver.join();
  EXPECT_GT(routed.load(), 0);
}

}  // namespace
}  // namespace Sockets
