// The socket, the connection object and the script-facing connection as scripts use them: through
// the VM of a live script host, against the demo server on loopback, with the test stepping the
// engine's frames so that the main-thread queue hands every packet and state change to the scripts.
#include "net/net_socket_lua.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "net/net_packet_lua.h"
#include "net/qz_socket.h"
#include "net/qz_socket_template.h"
#include "net/qz_socket_test_util.h"
#include "script_host/lua_env_manager.h"
#include "script_host/script_host_test_support.h"
#include "script_host/sync_thread_invoke.h"
#include "tools/demo_server/demo_server.h"

namespace {

using LuaUsage::LuaEnvManager;
using LuaUsage::testing::Bytes;
using qz::demo::DemoServer;
using qz::demo::Encode;
using qz::demo::Millis;
using qz::demo::Packet;
using qz::engine::Engine;
using qz::engine::LogCapture;
using qz::engine::LogType;
using Sockets::testing::kDeadline;
using Sockets::testing::WaitUntil;

constexpr float kFrame = 1.0f / 60.0f;

Packet Pk(uint32_t main, uint32_t ass, uint32_t handle, uint32_t reserve, std::vector<uint8_t> body = {}) {
  return {static_cast<uint32_t>(20 + body.size()), main, ass, handle, reserve, std::move(body)};
}

bool Less(const Packet& a, const Packet& b) {
  return std::tie(a.main, a.assistant, a.size, a.handle, a.reserve, a.body) <
         std::tie(b.main, b.assistant, b.size, b.handle, b.reserve, b.body);
}

class NetSocketLuaTest : public LuaUsage::testing::ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    qz::lua::Bindings::Add(&RegisterNetPacketLua);
    qz::lua::Bindings::Add(&RegisterNetSocketLua);
    qz::demo::ServerOptions options;
    options.heartbeat = Millis(0);  // heartbeats only when a test sends one
    options.slow_echo_delay = Millis(200);
    server = std::make_unique<DemoServer>(options);
    host = LuaEnvManager::Instance();
    vm = host->LuaEnv();
    vm->SetGlobal("PORT", static_cast<int>(server->port()));
    vm->SetGlobal("CLOSED_PORT", static_cast<int>(qz::demo::ClosedPort()));
    vm->DoString(R"(
      function eq(a, b, what)
        if a ~= b then error((what or "value") .. ": " .. tostring(a) .. " ~= " .. tostring(b), 2) end
      end
      function packet(m, a, h, r, body)
        local p = Common.ProtocolPackage()
        if body then p:CreatPackage(m, a, h or 0, r or 0, body) else p:CreatPackage(m, a, h or 0, r or 0) end
        return p
      end
      got = {}
      -- A handler that notes "<tag>:<main>,<assistant>" for each packet it receives.
      function note(tag) return function(p) got[#got + 1] = tag .. ":" .. p.MainID .. "," .. p.AssID end end
      function seen() return table.concat(got, " ") end
    )");
  }

  void TearDown() override {
    // Closing the VM finalizes every connection the scripts made (each is destroyed then); their
    // threads must be gone before the engine and the server are.
    vm->Close();
    vm.reset();
    for (auto& life : lifetimes_) EXPECT_TRUE(WaitUntil([&] { return life.expired(); })) << "threads still running";
    server.reset();
    ScriptHostTest::TearDown();
  }

  // Waits, at TearDown, for the threads of the connection (or socket) held by a script global.
  void Track(const std::string& global) {
    auto ref = vm->Global(global);
    ASSERT_TRUE(ref) << global;
    if (auto c = ref->As<std::shared_ptr<Sockets::QZSocketTemplate>>()) {
      lifetimes_.push_back(c->Lifetime());
      if (auto s = std::dynamic_pointer_cast<Sockets::QZSocket>(c->Client)) lifetimes_.push_back(s->Lifetime());
    }
  }
  void TrackSocket(const std::string& global) {
    auto ref = vm->Global(global);
    ASSERT_TRUE(ref) << global;
    lifetimes_.push_back(ref->As<std::shared_ptr<Sockets::QZSocket>>()->Lifetime());
  }

  bool Holds(const std::string& expr) {
    vm->DoString("__holds = not not (" + expr + ")");
    return vm->Global("__holds")->As<bool>();
  }

  // Steps frames until the script expression holds. The network runs on its own threads, so
  // between frames the test gives them a moment; the deadline only catches a hang.
  bool StepUntil(const std::string& expr) {
    auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!Holds(expr)) {
      if (std::chrono::steady_clock::now() > end) return false;
      Engine::Get().Step(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Step(kFrame);
  }

  std::string Seen() {
    vm->DoString("__seen = seen()");
    return vm->Global("__seen")->As<std::string>();
  }

  std::vector<Packet> ReadPackets(qz::demo::Peer& peer, std::size_t n) {
    std::vector<Packet> out;
    while (out.size() < n) {
      auto p = peer.ReadPacket(kDeadline);
      if (!p) break;
      out.push_back(std::move(*p));
    }
    return out;
  }

  std::size_t QueuedActions() {
    auto obj = Engine::Get().Find("LuaEnvManager");
    return obj ? static_cast<std::size_t>(obj->GetComponent<LuaUsage::SyncThreadInvoke>()->Queue()->Count()) : 0;
  }

  std::unique_ptr<DemoServer> server;
  qz::engine::Handle<LuaEnvManager> host;
  std::shared_ptr<qz::lua::Vm> vm;

 private:
  std::vector<std::weak_ptr<const void>> lifetimes_;
};

TEST_F(NetSocketLuaTest, EverySendFormGoesOutWithItsExactHeaderAndBody) {
  vm->DoString(R"(
    sock = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 0)
    states = {}
    local onState = function(s) states[#states + 1] = s end
    sock.ServerStateCall = onState
    eq(sock.ServerStateCall, onState, "the state function reads back as itself")
    sock.CheckCode = 7
    sock:SetSeverAddress("127.0.0.1", PORT)
    sock:ConnectSever()
  )");
  Track("sock");
  ASSERT_TRUE(StepUntil("#states == 1"));
  ASSERT_TRUE(Holds("states[1] == true and sock.isConnected and sock.ConnectState"));
  auto peer = server->WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);

  vm->DoString(R"(
    local head = Common.NetMessageHead()  -- a record body: its 20 native bytes
    head.uMessageSize = 1; head.bMainID = 2; head.bAssistantID = 3; head.bHandleCode = 4; head.inbReserve = 5
    local r = note("resp")
    -- The short-named forms.
    sock:SendDataB(50, 1, "ab")
    sock:SendDataB(50, 2, nil)
    sock:SendDataO(50, 3, head)
    sock:SendDataOP(50, 4, head, r)
    sock:SendDataP(50, 5, r)
    sock:SendDataHO(50, 6, 8, head)
    sock:SendDataHOP(50, 7, 8, head, r)
    sock:SendDataHI(50, 8, 8, 9)
    sock:SendDataHIO(50, 9, 8, 9, head)
    sock:SendDataHIB(50, 10, 8, 9, "xyz")
    -- The eleven inherited overloads: a string picks the byte body, an integer the integer form.
    sock:SendData(60, 1)
    sock:SendData(60, 2, r)
    sock:SendData(60, 3, head)
    sock:SendData(60, 4, head, r)
    sock:SendData(60, 5, "bytes")
    sock:SendData(60, 6, 8, head)
    sock:SendData(60, 7, 8, head, r)
    sock:SendData(60, 8, 8, 9)
    sock:SendData(60, 9, 8, 9, head)
    sock:SendData(60, 10, 8, 9, "str")
    sock:SendData(packet(60, 11, 5, 123, "re"))  -- handle code and reserve replaced
    sock:SendData(60, 12, nil)                     -- a missing byte body: header only
  )");
  const std::vector<uint8_t> rec = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0};
  std::vector<Packet> expected = {
      Pk(50, 1, 0, 7, Bytes("ab")), Pk(50, 2, 0, 7),          Pk(50, 3, 0, 7, rec),     Pk(50, 4, 0, 7, rec),
      Pk(50, 5, 0, 7),              Pk(50, 6, 8, 7, rec),     Pk(50, 7, 8, 7, rec),     Pk(50, 8, 8, 9),
      Pk(50, 9, 8, 9, rec),         Pk(50, 10, 8, 9, Bytes("xyz")),
      Pk(60, 1, 0, 7),              Pk(60, 2, 0, 7),          Pk(60, 3, 0, 7, rec),     Pk(60, 4, 0, 7, rec),
      Pk(60, 5, 0, 7, Bytes("bytes")), Pk(60, 6, 8, 7, rec),  Pk(60, 7, 8, 7, rec),     Pk(60, 8, 8, 9),
      Pk(60, 9, 8, 9, rec),         Pk(60, 10, 8, 9, Bytes("str")), Pk(60, 11, 0, 7, Bytes("re")), Pk(60, 12, 0, 7),
  };
  auto sent = ReadPackets(*peer, expected.size());
  // No order is promised on the wire: compared as a set.
  std::sort(sent.begin(), sent.end(), Less);
  std::sort(expected.begin(), expected.end(), Less);
  EXPECT_EQ(sent, expected);
  EXPECT_FALSE(peer->ReadPacket(Millis(50))) << "one packet per send";
}

TEST_F(NetSocketLuaTest, RepliesReachScriptsByTheirRoadsInArrivalOrder) {
  LogCapture capture;
  vm->DoString(R"(
    sock = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 30)
    states = {}
    sock.ServerStateCall = function(s) states[#states + 1] = s end
    sock:SetSeverAddress("127.0.0.1", PORT)
    sock:ConnectSever()
  )");
  Track("sock");
  ASSERT_TRUE(StepUntil("#states == 1 and states[1]"));
  auto peer = server->WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  vm->DoString(R"(
    sock:RegisterHeatBeat(1, 1)
    sock:AddProcess1(1, note("heartbeat seen by a script"))
    sock:AddProcessMain(200, note("main"))             -- handler tables, by main id
    sock:AddProcess2(201, 4, note("table"))            -- own table, through the default handler
    sock:AddProcess1(300, note("notice"))
    sock:SendDataP(201, 3, note("response"))           -- the server delays this reply
    sock:SendDataHI(201, 4, 0, 0)
    sock:SendDataB(200, 9, "echo me")
    sock:SendDataP(200, 8, note("response to a main id with a handler"))  -- never registered
    sock:SendDataB(100, 1, "tester")                   -- login: reply (100, 1) has no handler, then (300, 1)
  )");
  ASSERT_TRUE(StepUntil("#got == 5"));
  // The echo of 200 comes at once, the login and its notice too; both slow echoes come later.
  std::string seen = Seen();
  EXPECT_NE(seen.find("main:200,9"), std::string::npos) << seen;
  EXPECT_NE(seen.find("main:200,8"), std::string::npos) << seen;
  EXPECT_NE(seen.find("notice:300,1"), std::string::npos) << seen;
  EXPECT_NE(seen.find("response:201,3"), std::string::npos) << seen;
  EXPECT_NE(seen.find("table:201,4"), std::string::npos) << seen;
  EXPECT_TRUE(capture.Contains(LogType::Log, "收到:100 1")) << "a packet without a handler is only noted";
  EXPECT_TRUE(capture.Contains(LogType::Log, "收到:201 4"));
  EXPECT_FALSE(capture.Contains("收到:200")) << "main-id packets never reach the own table";

  // Packets of one connection reach the scripts in the order they arrived, one per frame.
  vm->DoString("got = {}");
  std::vector<uint8_t> burst;
  for (auto [m, a] : {std::pair{201u, 4u}, {200u, 1u}, {300u, 1u}, {201u, 3u}, {200u, 2u}, {1u, 1u}}) {
    auto bytes = Encode(m, a, 0, 0);
    burst.insert(burst.end(), bytes.begin(), bytes.end());
  }
  peer->Send(burst);
  ASSERT_TRUE(WaitUntil([&] { return peer->heartbeat_echoes() == 1; })) << "the heartbeat is echoed without scripts";
  ASSERT_TRUE(StepUntil("#got == 5"));
  StepFrames(3);
  EXPECT_EQ(Seen(), "table:201,4 main:200,1 notice:300,1 response:201,3 main:200,2");
  Packet echo;
  for (;;) {
    auto p = peer->ReadPacket(kDeadline);
    ASSERT_TRUE(p);
    if (p->main == 1) {
      echo = *p;
      break;
    }
  }
  EXPECT_EQ(echo, Pk(1, 1, 0, 0));
  EXPECT_EQ(capture.Count(LogType::Exception), 0u);
}

TEST_F(NetSocketLuaTest, OwnTableRules) {
  LogCapture capture;
  vm->DoString(R"(
    local T = LuaUsage.SocketTemplate
    eq(T.MakeKey(1, 2), 65538)
    eq(T.MakeKey(65536, 5), 5, "main ids of 65536 or more lose their upper bits")
    eq(T.MakeKey(1, 65537), T.MakeKey(2, 1))
    eq(CS.LuaUsage.SocketTemplate, T)

    s = T(LuaUsage.QZSocketType.Room, 0)
    s:AddProcess1(10, note("f")); s:AddProcess2(10, 3, note("g"))
    s:Dispatch(packet(10, 3))                  -- the main-id key first
    s:RemoveProcess1(10); s:Dispatch(packet(10, 3))
    s:AddProcess2(0, 7, note("zero")); s:Dispatch(packet(7, 1))
    s:AddProcess2(1, 65537, note("wide")); s:Dispatch(packet(2, 1))
    s:AddProcess1(20, note("old")); s:AddProcess1(20, note("new")); s:Dispatch(packet(20, 0))
    s:AddProcessWithKey(30, note("key")); s:Dispatch(packet(30, 9)); s:RemoveProcessWithKey(30); s:Dispatch(packet(30, 9))
    s:AddProcess2(40, 1, note("late")); s:Dispatch(packet(40, 1)); s:RemoveProcess2(40, 1); s:Dispatch(packet(40, 1))
    s:AddProcess2(60, 1, note("pair60")); s:AddProcess1(60, nil); s:Dispatch(packet(60, 1))  -- none stored: pair not tried
    s:AddProcess1(70, function() error("script handler failed") end); s:Dispatch(packet(70, 0))
    s:AddProcess1(71, note("after the failure")); s:Dispatch(packet(71, 0))
    s:Dispatch(packet(99, 99))
    s:AddProcessMain(11, note("main")); s:AddProcess1(11, note("own"))
    s:Dispatch(packet(11, 0))                  -- Dispatch itself looks only at the own table
    eq(#got, 0, "calls are posted, not made")
    eq(pcall(s.Dispatch, s, nil), false, "no packet")
  )");
  Track("s");
  StepFrames(12);
  EXPECT_EQ(Seen(), "f:10,3 g:10,3 zero:7,1 wide:2,1 new:20,0 key:30,9 late:40,1 after the failure:71,0 own:11,0");
  EXPECT_TRUE(capture.Contains(LogType::Exception, "script handler failed"));
  EXPECT_TRUE(capture.Contains(LogType::Log, "收到:99 99"));

  vm->DoString(R"(
    got = {}
    s:CleanAllRegPrecess()
    s:Dispatch(packet(20, 0)); s:Dispatch(packet(7, 1))
  )");
  StepFrames(3);
  EXPECT_EQ(Seen(), "");
}

TEST_F(NetSocketLuaTest, StateFunctionHeldWhenTheCallRunsReceivesTheState) {
  vm->DoString(R"(
    sock = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Plat, 0)
    sock.ServerStateCall = function(s) got[#got + 1] = "first:" .. tostring(s) end
    sock:SetSeverAddress("127.0.0.1", CLOSED_PORT)
    sock:ConnectSever()
  )");
  Track("sock");
  ASSERT_TRUE(WaitUntil([&] { return QueuedActions() == 1; })) << "the refusal is posted";
  vm->DoString(R"(sock.ServerStateCall = function(s) got[#got + 1] = "second:" .. tostring(s) end)");
  StepFrames(2);
  EXPECT_EQ(Seen(), "second:false");

  // Connected, then closed by the script: true once, then false once.
  vm->DoString(R"(
    got = {}
    sock:SetSeverAddress("127.0.0.1", PORT)
    sock:ConnectSever()
  )");
  ASSERT_TRUE(StepUntil("#got == 1"));
  vm->DoString("sock:Close()");
  ASSERT_TRUE(StepUntil("#got == 2"));
  StepFrames(3);
  EXPECT_EQ(Seen(), "second:true second:false");
  EXPECT_TRUE(Holds("not sock.isConnected and not sock.ConnectState"));
}

TEST_F(NetSocketLuaTest, NothingReachesScriptsOnceTheHostIsGone) {
  LogCapture capture;
  vm->DoString(R"(
    sock = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 0)
    sock.ServerStateCall = function(s) got[#got + 1] = "state:" .. tostring(s) end
    sock:SetSeverAddress("127.0.0.1", PORT)
    sock:ConnectSever()
  )");
  Track("sock");
  ASSERT_TRUE(StepUntil("#got == 1"));
  auto peer = server->WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  vm->DoString(R"(
    sock:RegisterHeatBeat(1, 1)
    sock:AddProcessMain(200, note("main"))
    sock:AddProcess1(300, note("table"))
    sock:SendDataP(55, 1, note("response"))
  )");
  ASSERT_TRUE(peer->ReadPacket(kDeadline)) << "the send that registers the response handler";
  auto roads = [] {
    std::vector<uint8_t> out;
    for (auto [m, a] : {std::pair{200u, 1u}, {300u, 1u}, {55u, 1u}, {1u, 1u}}) {
      auto bytes = Encode(m, a, 0, 0);
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
  };
  peer->Send(roads());
  ASSERT_TRUE(StepUntil("#got == 4"));
  EXPECT_EQ(Seen(), "state:true main:200,1 table:300,1 response:55,1");

  LuaEnvManager::DestroySelf();
  ASSERT_FALSE(LuaEnvManager::Alive());
  capture.Clear();
  peer->Send(roads());
  // The heartbeat comes last and is answered on the receive thread: the other three were handled.
  ASSERT_TRUE(WaitUntil([&] { return peer->heartbeat_echoes() == 2; }));
  EXPECT_TRUE(capture.Contains(LogType::Log, "收到:300 1"));
  vm->DoString("sock:Close()");
  ASSERT_TRUE(WaitUntil([&] { return !Holds("sock.ConnectState"); }));
  StepFrames(5);
  EXPECT_EQ(Seen(), "state:true main:200,1 table:300,1 response:55,1") << "dropped, and never run off the main thread";
  EXPECT_EQ(capture.Count(LogType::Exception), 0u);
}

TEST_F(NetSocketLuaTest, SocketThroughScripts) {
  vm->DoString(R"(
    s = Sockets.QZSocket(false, 30)
    buff = Sockets.QZArrayByteBuff()
    s:RegisterByteBuff(buff)
    s:SetSocketName(LuaUsage.QZSocketType.Plat)
    states, updates = {}, 0
    s:RegisterConnectEvent(function(st) states[#states + 1] = st end)
    s:RegisterReceiveUpdate(function() updates = updates + 1 end)
    s:RegisterConnectTimeoutEvent(function() states[#states + 1] = "timeout" end)
    eq(s.IsConnected, false)
    local ip, family = s:SetClientSocket("127.0.0.1", tostring(PORT))
    eq(ip, "127.0.0.1"); eq(family, Sockets.AddressFamily.InterNetwork)
    eq(pcall(s.ConnectWithIp, s, "not an address", PORT), false, "raised to the caller")
    s:ConnectWithIp("127.0.0.1", PORT)
  )");
  TrackSocket("s");
  ASSERT_TRUE(StepUntil("#states == 1"));
  ASSERT_TRUE(Holds("states[1] == true and s.IsConnected"));
  auto peer = server->WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  vm->DoString("s:SendData(packet(200, 4, 0, 0, 'raw'):Getpackage())");
  auto echoed = peer->ReadPacket(kDeadline);
  ASSERT_TRUE(echoed);
  EXPECT_EQ(*echoed, Pk(200, 4, 0, 0, Bytes("raw")));
  // The server's echo lands in the stream buffer; the socket never frames it itself.
  ASSERT_TRUE(StepUntil("updates >= 1 and buff.Count == 23"));
  EXPECT_TRUE(Holds("buff:Dequeue(23):sub(21) == 'raw'"));
  vm->DoString("s:Closed(); s:Closed()");
  ASSERT_TRUE(StepUntil("#states == 2"));
  EXPECT_TRUE(Holds("states[2] == false and not s.IsConnected"));
  vm->DoString("s:DestroySelf(); s:DestroySelf()");

  // The other two connect forms, each to its own accepted connection.
  vm->DoString(R"(
    byEndpoint = Sockets.QZSocket(true, 5)
    byEndpoint:ResetAliveCheck(false, 30)
    local ep = Sockets.IPEndPoint.Parse("127.0.0.1", PORT)
    eq(ep.Address, "127.0.0.1"); eq(ep.Port, PORT)
    byEndpoint:Connect(ep, Sockets.AddressFamily.InterNetwork)
    byName = Sockets.QZSocket(false, 30)
    byName:Connect("127.0.0.1", PORT)
  )");
  TrackSocket("byEndpoint");
  TrackSocket("byName");
  ASSERT_TRUE(server->WaitPeer(2, kDeadline));
  ASSERT_TRUE(WaitUntil([&] { return Holds("byEndpoint.IsConnected and byName.IsConnected"); }));
  vm->DoString("byEndpoint:DestroySelf(); byName:DestroySelf()");
}

TEST_F(NetSocketLuaTest, ConnectionObjectThroughScripts) {
  LogCapture capture;
  vm->DoString(R"(
    local T = Sockets.QZSocketTemplate
    eq(T.IsCorrectIP("10.0.0.5"), true); eq(T.IsCorrectIP("010.0.0.5"), true)
    eq(T.IsCorrectIP("256.1.1.1"), false); eq(T.IsCorrectIP("1.2.3"), false)
    c = T(LuaUsage.QZSocketType.Room, false, 0)
    eq(c.Ready, false); eq(c.Type, LuaUsage.QZSocketType.Room); eq(c.isConnecting, false)
    eq(c.CheckCode, 0)
    eq(c:IsCorrectIP("10.0.0.5"), true); eq(c:IsCorrectIP("1.2.3"), false)  -- also on the object
    c:ConnectSever()                           -- not ready: a warning only
    c:SetSeverAddress("127.0.0.1", PORT)
    eq(c.Ready, true); eq(c.SeverAddress, "127.0.0.1"); eq(c.SeverPort, PORT)
    c.CheckCode = 3
    local d, d2 = note("default"), note("second default")
    c:AddDefaultProcess(d); c:AddDefaultProcess(d2); c:RemoveDefaultProcess(d2)
    c:AddProcess(70, note("main")); c:AddProcess(71, 1, note("pair"))
    c:RegisterHeatBeat(1, 1)
    c:ConnectSever()
  )");
  Track("c");
  ASSERT_TRUE(WaitUntil([&] { return Holds("c.isConnected and c.ConnectState"); }));
  auto peer = server->WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  std::vector<uint8_t> burst;
  for (auto [m, a] : {std::pair{70u, 5u}, {71u, 1u}, {72u, 0u}}) {
    auto bytes = Encode(m, a, 0, 0);
    burst.insert(burst.end(), bytes.begin(), bytes.end());
  }
  peer->Send(burst);
  ASSERT_TRUE(StepUntil("#got == 3"));
  vm->DoString("c:RemoveProcess(70); c:RemoveProcess(71, 1)");
  peer->Send(Encode(70, 5, 0, 0));
  peer->Send(Encode(71, 1, 0, 0));
  peer->Send(Encode(1, 1, 0, 0));
  ASSERT_TRUE(StepUntil("#got == 5"));
  StepFrames(3);
  EXPECT_EQ(Seen(), "main:70,5 pair:71,1 default:72,0 default:70,5 default:71,1");
  auto echo = peer->ReadPacket(kDeadline);
  ASSERT_TRUE(echo);
  EXPECT_EQ(*echo, Pk(1, 1, 0, 3)) << "the echo carries the check code";
  vm->DoString(R"(
    eq(c.Client ~= nil and c.byteBuff ~= nil and c.fetchPackage ~= nil and c.Cache ~= nil and c.observers ~= nil, true)
    c:DestroySelf(); c:DestroySelf()
    eq(c.PackageIsAvailbe, false); eq(c.isConnected, false); eq(c.Client, nil)
    c:Close(); c:SendData(1, 2); c:UpdateThread(); c:BroadcastPackage()
  )");
  EXPECT_EQ(capture.Count(LogType::Exception), 0u);
}

TEST_F(NetSocketLuaTest, CheckCodeOutsideItsRangeIsRefusedByName) {
  vm->DoString(R"(
    c = Sockets.QZSocketTemplate(LuaUsage.QZSocketType.Room, false, 0)
    c.CheckCode = 4294967295
    eq(c.CheckCode, 4294967295)
    for _, v in ipairs({2^32, -1, 1.5}) do
      local ok, err = pcall(function() c.CheckCode = v end)
      errors = (errors or "") .. tostring(err) .. "\n"
    end
    eq(c.CheckCode, 4294967295)  -- nothing wrapped into it
    c:DestroySelf()
  )");
  const std::string errors = vm->Globals().Get<std::string>("errors");
  for (const char* e : {"bad argument #1 to 'CheckCode' (value 4294967296 out of range 0..4294967295)",
                        "bad argument #1 to 'CheckCode' (value -1 out of range 0..4294967295)",
                        "bad argument #1 to 'CheckCode' (number has no integer representation)"}) {
    EXPECT_NE(errors.find(e), std::string::npos) << e << "\n" << errors;
  }
}

// Close, then a new attempt at once against a port nobody listens on: the old link's false and the
// refusal are both reported, each once, and the connection ends up not connecting.
TEST_F(NetSocketLuaTest, EveryAttemptEndsWithOneReportAfterAClose) {
  vm->DoString(R"(
    sock = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 0)
    states = {}
    sock.ServerStateCall = function(s) states[#states + 1] = tostring(s) end
    sock:SetSeverAddress("127.0.0.1", PORT)
    sock:ConnectSever()
  )");
  Track("sock");
  ASSERT_TRUE(StepUntil("#states == 1"));
  vm->DoString(R"(
    sock:Close()
    sock:SetSeverAddress("127.0.0.1", CLOSED_PORT)
    sock:ConnectSever()
  )");
  ASSERT_TRUE(StepUntil("#states == 3"));
  ASSERT_TRUE(StepUntil("not sock.isConnecting"));
  StepFrames(5);
  EXPECT_TRUE(Holds("table.concat(states, ' ') == 'true false false'"));
  EXPECT_TRUE(Holds("not sock.isConnecting and not sock.ConnectState"));
}

// A script that polls the connection's pump, or a pipeline of its own, from the main thread while
// the receive thread frames a flood: every packet once, in order, and the stream never breaks.
TEST_F(NetSocketLuaTest, ScriptPollingDuringAFloodKeepsEveryPacketOnceInOrder) {
  LogCapture capture;
  constexpr uint32_t kCount = 20000;
  auto flood = [] {
    std::vector<uint8_t> stream;
    for (uint32_t n = 1; n <= kCount; ++n) {
      std::string body = std::to_string(n) + std::string(n % 37, 'x');
      auto pk = Encode(77, n, 0, 0, body);
      stream.insert(stream.end(), pk.begin(), pk.end());
    }
    return stream;
  };
  vm->SetGlobal("COUNT", static_cast<int>(kCount));
  vm->DoString(R"(
    sock = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 0)
    states = {}
    sock.ServerStateCall = function(s) states[#states + 1] = s end
    bad, last = 0, 0
    local function check(p)
      local body = p:GetData()
      local n = tonumber(body:match("^%d+"))
      if n ~= last + 1 or p.AssID ~= n or #body ~= #tostring(n) + n % 37 then bad = bad + 1 end
      last = n or last
    end
    sock:AddProcess1(77, check)
    sock:SetSeverAddress("127.0.0.1", PORT)
    sock:ConnectSever()
    function poll(times)
      for _ = 1, times do
        while sock.PackageIsAvailbe do sock:BroadcastPackage() end
      end
    end
  )");
  Track("sock");
  ASSERT_TRUE(StepUntil("#states == 1"));
  auto peer = server->WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  peer->Send(flood());
  auto end = std::chrono::steady_clock::now() + 4 * kDeadline;
  while (!Holds("last == COUNT or bad > 0") && std::chrono::steady_clock::now() < end) {
    vm->DoString("poll(200)");
    Engine::Get().Step(kFrame);
  }
  EXPECT_TRUE(Holds("bad == 0 and last == COUNT")) << "packets lost, repeated or out of order";
  EXPECT_FALSE(capture.Contains("a packet declares"));
  EXPECT_TRUE(Holds("#states == 1")) << "the link stayed up";

  // The same with a pipeline the script builds itself: the socket appends on its receive thread,
  // the script cuts and takes on the main thread.
  vm->DoString(R"(
    s = Sockets.QZSocket(false, 30)
    buff = Sockets.QZArrayByteBuff()
    cache = Sockets.QZMessageCache()
    fetch = Sockets.QZFetchPackage(LuaUsage.QZSocketType.Plat)
    fetch:RegisterByteBuff(buff)
    fetch:RegisterPackageCache(cache)
    s:RegisterByteBuff(buff)
    pstates = {}
    s:RegisterConnectEvent(function(st) pstates[#pstates + 1] = st end)
    pbad, plast = 0, 0
    function ppoll(times)
      for _ = 1, times do
        fetch:TryFetchPackage()
        while cache.Havedata do
          local p = cache:GetPackage()
          local n = tonumber(p:GetData():match("^%d+"))
          if n ~= plast + 1 or p.AssID ~= n then pbad = pbad + 1 end
          plast = n or plast
        end
      end
    end
    s:ConnectWithIp("127.0.0.1", PORT)
  )");
  TrackSocket("s");
  ASSERT_TRUE(StepUntil("#pstates == 1 and pstates[1]"));
  auto peer2 = server->WaitPeer(1, kDeadline);
  ASSERT_TRUE(peer2);
  peer2->Send(flood());
  end = std::chrono::steady_clock::now() + 4 * kDeadline;
  while (!Holds("plast == COUNT or pbad > 0") && std::chrono::steady_clock::now() < end) {
    vm->DoString("ppoll(200)");
    Engine::Get().Step(kFrame);
  }
  EXPECT_TRUE(Holds("pbad == 0 and plast == COUNT")) << "packets lost, repeated or out of order";
  vm->DoString("s:DestroySelf()");
}

// Script handlers added through the connection's handler tables run on the main thread.
TEST_F(NetSocketLuaTest, HandlersAddedThroughObserversRunOnTheMainThread) {
  LogCapture capture;
  vm->DoString(R"(
    sock = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 0)
    states = {}
    sock.ServerStateCall = function(s) states[#states + 1] = s end
    local t = sock.observers
    t:AddProcess(88, note("main"))
    t:AddProcess(89, 2, note("pair"))
    local d = note("default")
    t:AddDefaultProcessEvent(d)
    t:AddDefaultProcessEvent(note("other"))
    t:RemoveDefaultProcessEvent(d)
    sock:SetSeverAddress("127.0.0.1", PORT)
    sock:ConnectSever()
  )");
  Track("sock");
  // The server numbers its peers in accept order: the second connection starts only once the first
  // is accepted, so peer 0 is sock's and peer 1 is c's.
  auto peer = server->WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  vm->DoString(R"(
    c = Sockets.QZSocketTemplate(LuaUsage.QZSocketType.Plat, false, 0)
    c.observers:AddProcess(90, note("plain"))
    c:SetSeverAddress("127.0.0.1", PORT)
    c:ConnectSever()
  )");
  Track("c");
  ASSERT_TRUE(StepUntil("#states == 1 and c.isConnected"));
  auto peer2 = server->WaitPeer(1, kDeadline);
  ASSERT_TRUE(peer2);
  std::vector<uint8_t> burst;
  for (auto [m, a] : {std::pair{88u, 1u}, {89u, 2u}, {91u, 0u}}) {
    auto bytes = Encode(m, a, 0, 0);
    burst.insert(burst.end(), bytes.begin(), bytes.end());
  }
  peer->Send(burst);
  peer2->Send(Encode(90, 1, 0, 0));
  ASSERT_TRUE(StepUntil("#got == 4"));
  StepFrames(3);
  std::string seen = Seen();
  // One connection's packets keep their order; the other connection's may fall anywhere between.
  const auto main88 = seen.find("main:88,1"), pair89 = seen.find("pair:89,2"), other91 = seen.find("other:91,0");
  EXPECT_NE(main88, std::string::npos) << seen;
  EXPECT_NE(pair89, std::string::npos) << seen;
  EXPECT_NE(other91, std::string::npos) << seen;
  EXPECT_TRUE(main88 < pair89 && pair89 < other91) << seen;
  EXPECT_NE(seen.find("plain:90,1"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("default:"), std::string::npos) << "removed through the same field";
  EXPECT_FALSE(capture.Contains("off its own thread"));
  EXPECT_EQ(capture.Count(LogType::Exception), 0u);
}

// The record-body send forms take script record tables, sending the bytes StructToBytes gives.
TEST_F(NetSocketLuaTest, RecordSendFormsTakeScriptRecordTables) {
  vm->DoString(R"(
    sock = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 0)
    states = {}
    sock.ServerStateCall = function(s) states[#states + 1] = s end
    sock.CheckCode = 7
    sock:SetSeverAddress("127.0.0.1", PORT)
    sock:ConnectSever()
  )");
  Track("sock");
  ASSERT_TRUE(StepUntil("#states == 1"));
  auto peer = server->WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  vm->DoString(R"(
    local rec = {__type = "NetMessageHead", uMessageSize = 1, bMainID = 2, bAssistantID = 3, bHandleCode = 4, inbReserve = 5}
    local r = note("resp")
    sock:SendDataO(51, 1, rec)
    sock:SendDataOP(51, 2, rec, r)
    sock:SendDataHO(51, 3, 8, rec)
    sock:SendDataHOP(51, 4, 8, rec, r)
    sock:SendDataHIO(51, 5, 8, 9, rec)
    sock:SendData(51, 6, rec)
    sock:SendData(51, 7, rec, r)
    sock:SendData(51, 8, 8, rec)
    sock:SendData(51, 9, 8, rec, r)
    sock:SendData(51, 10, 8, 9, rec)
    eq(pcall(sock.SendDataO, sock, 51, 11, {}), false, "a table without __type is not a record")
    eq(pcall(sock.SendDataO, sock, 51, 12, {__type = "NoSuchRecord"}), false, "unknown record type")
  )");
  const std::vector<uint8_t> rec = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0};
  std::vector<Packet> expected = {Pk(51, 1, 0, 7, rec), Pk(51, 2, 0, 7, rec), Pk(51, 3, 8, 7, rec),
                                  Pk(51, 4, 8, 7, rec), Pk(51, 5, 8, 9, rec), Pk(51, 6, 0, 7, rec),
                                  Pk(51, 7, 0, 7, rec), Pk(51, 8, 8, 7, rec), Pk(51, 9, 8, 7, rec),
                                  Pk(51, 10, 8, 9, rec)};
  auto sent = ReadPackets(*peer, expected.size());
  std::sort(sent.begin(), sent.end(), Less);
  std::sort(expected.begin(), expected.end(), Less);
  EXPECT_EQ(sent, expected);
  EXPECT_FALSE(peer->ReadPacket(Millis(50))) << "nothing sent for the refused forms";
}

// A connection nobody references stays alive while it is connecting or connected, and is
// collected once its link is reported lost or it is closed.
TEST_F(NetSocketLuaTest, AnUnreferencedLinkedConnectionStaysAliveUntilItsLinkEnds) {
  vm->DoString(R"(
    weak = setmetatable({}, {__mode = "v"})
    states = {}
    do
      local s = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 0)
      s.ServerStateCall = function(st) states[#states + 1] = st end
      s:AddProcess1(200, note("echo"))
      s:SetSeverAddress("127.0.0.1", PORT)
      s:ConnectSever()
      weak[1] = s
    end
    collectgarbage(); collectgarbage()
    eq(weak[1] ~= nil, true, "kept while connecting")
  )");
  ASSERT_TRUE(StepUntil("#states == 1"));
  auto peer = server->WaitPeer(0, kDeadline);
  ASSERT_TRUE(peer);
  vm->DoString("collectgarbage(); collectgarbage(); eq(weak[1] ~= nil, true, 'kept while connected')");
  vm->DoString("weak[1]:SendDataB(200, 1, 'still here')");
  ASSERT_TRUE(StepUntil("#got == 1"));
  EXPECT_FALSE(peer->client_gone());
  peer->Close();  // a reported loss lets it go
  ASSERT_TRUE(StepUntil("#states == 2"));
  vm->DoString("eq(states[2], false)");
  ASSERT_TRUE(StepUntil("(function() collectgarbage(); collectgarbage(); return weak[1] == nil end)()"));

  // Closed by the script: the false is still reported, then the connection goes.
  vm->DoString(R"(
    states = {}
    do
      local s = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 0)
      s.ServerStateCall = function(st) states[#states + 1] = st end
      s:SetSeverAddress("127.0.0.1", PORT)
      s:ConnectSever()
      weak[2] = s
    end
  )");
  ASSERT_TRUE(StepUntil("#states == 1"));
  vm->DoString("collectgarbage(); collectgarbage(); weak[2]:Close()");
  ASSERT_TRUE(StepUntil("#states == 2"));
  ASSERT_TRUE(StepUntil("(function() collectgarbage(); collectgarbage(); return weak[2] == nil end)()"));

  // Destroyed by the script while connected: it goes at once.
  vm->DoString(R"(
    do
      local s = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 0)
      s:SetSeverAddress("127.0.0.1", PORT)
      s:ConnectSever()
      weak[3] = s
    end
  )");
  ASSERT_TRUE(StepUntil("weak[3].isConnected"));
  vm->DoString("weak[3]:DestroySelf(); collectgarbage(); collectgarbage(); eq(weak[3], nil)");
  // One still linked when the VM closes is destroyed with it (TearDown checks its threads end).
  vm->DoString(R"(
    do
      local s = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 0)
      s:SetSeverAddress("127.0.0.1", PORT)
      s:ConnectSever()
      weak[4] = s
      last = s
    end
  )");
  Track("last");
  ASSERT_TRUE(StepUntil("weak[4].isConnected"));
  vm->DoString("last = nil; collectgarbage()");
}

// A peer that stops reading: sends pile up to the outbox's bound, then the one past it fails the
// link, reported once as false.
TEST_F(NetSocketLuaTest, ASendPastTheOutboxBoundEndsTheLink) {
  Sockets::testing::SilentListener listener;
  Sockets::testing::OutboxLimit limit(256 * 1024);
  vm->SetGlobal("SILENT_PORT", static_cast<int>(listener.port()));
  vm->DoString(R"(
    sock = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Room, 0)
    states = {}
    sock.ServerStateCall = function(s) states[#states + 1] = s end
    sock:SetSeverAddress("127.0.0.1", SILENT_PORT)
    sock:ConnectSever()
    chunk = string.rep("z", 32 * 1024)
  )");
  Track("sock");
  ASSERT_TRUE(StepUntil("#states == 1 and states[1]"));
  auto end = std::chrono::steady_clock::now() + kDeadline;
  while (Holds("sock.isConnected") && std::chrono::steady_clock::now() < end) {
    vm->DoString("for i = 1, 16 do sock:SendDataB(1, i, chunk) end");
    Engine::Get().Step(kFrame);
  }
  ASSERT_TRUE(StepUntil("#states == 2"));
  StepFrames(5);
  EXPECT_TRUE(Holds("#states == 2 and states[2] == false and not sock.ConnectState"));
}

}  // namespace
