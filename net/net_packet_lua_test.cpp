#include "net/net_packet_lua.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/vm.h"
#include "engine/log.h"

namespace {

using qz::engine::LogCapture;
using qz::engine::LogType;

class NetPacketLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qz::lua::Bindings::Add(&RegisterNetPacketLua);
    vm = qz::lua::Vm::Create();
    // hex(s): the bytes of a string as spaced lowercase hex, for readable expectations.
    vm->DoString(R"(
      function hex(s)
        return (s:gsub(".", function(c) return string.format("%02x ", c:byte()) end)):sub(1, -2)
      end
      function eq(a, b, what) if a ~= b then error((what or "value") .. ": " .. tostring(a) .. " ~= " .. tostring(b), 2) end end
    )");
  }
  void TearDown() override { vm->Close(); }
  std::shared_ptr<qz::lua::Vm> vm;
};

TEST_F(NetPacketLuaTest, HeaderAndPacket) {
  vm->DoString(R"(
    local head = Common.NetMessageHead()
    eq(head.uMessageSize + head.bMainID + head.bAssistantID + head.bHandleCode + head.inbReserve, 0, "fresh head")
    head.uMessageSize = 999; head.bMainID = 1; head.bAssistantID = 2; head.inbReserve = 7

    local p = Common.ProtocolPackage()
    p:CreatPackage(1, 2, 0, 7)
    eq(hex(p:Getpackage()), "14 00 00 00 01 00 00 00 02 00 00 00 00 00 00 00 07 00 00 00")
    eq(p.MessageSize, 20); eq(p:GetPackageSize(), 20); eq(p:GetDataSize(), -1); eq(p:GetData(), nil)
    eq(p.HeadSize, 20)

    p:CreatPackage(head, "\xAA\xBB\xCC")
    eq(hex(p:Getpackage()), "17 00 00 00 01 00 00 00 02 00 00 00 00 00 00 00 07 00 00 00 aa bb cc")
    eq(p:GetData(), "\xAA\xBB\xCC")
    p:CreatPackage(head, nil)
    eq(p.MessageSize, 20, "missing body")
    p:CreatPackage(3, 4, 5, 6, "xy")
    eq(p.MainID, 3); eq(p.AssID, 4); eq(p.HandleCode, 5); eq(p.Reserve, 6); eq(p:GetDataSize(), 2)
    p:CreatPackage(3, 4, 5, 6, head)  -- a record body: its 20 native bytes
    eq(p:GetDataSize(), 20); eq(p:GetData():byte(1), 0xE7)

    local q = Common.ProtocolPackage()
    q:ParsePackage(p:Getpackage())
    eq(q.MainID, 3); eq(q:GetDataSize(), 20)
    local given = CS.Common.ProtocolPackage("\x14\0\0\0\1\0\0\0")
    eq(given.MainID, 0); eq(given.MessageSize, 8)
    eq(pcall(q.ParsePackage, q, "short"), false)
    eq(pcall(function() q:CreatPackage(1, 2, 3, 4, {}) end), false, "a table without __type is not a record")
    -- A script record: its native bytes, as the record converter gives them.
    q:CreatPackage(1, 2, 3, 4, {__type = "NetMessageHead", uMessageSize = 0x0A0B0C0D, bMainID = 1})
    eq(q:GetDataSize(), 20); eq(hex(q:GetData():sub(1, 8)), "0d 0c 0b 0a 01 00 00 00")
    q:CreatPackage(head, {__type = "NetMessageHead", inbReserve = 9})
    eq(q:GetDataSize(), 20); eq(q:GetData():byte(17), 9); eq(q.MainID, 1)
    eq(pcall(function() q:CreatPackage(1, 2, 3, 4, {__type = "NoSuchRecord"}) end), false, "unknown record type")
    eq(pcall(function() return Common.ProtocolPackage().MessageSize end), false, "no bytes yet")

    local nh = Common.NetHead()
    nh.MainID = 9; eq(nh.mainId, 9); eq(nh.HeadSize, 20)
  )");
}

TEST_F(NetPacketLuaTest, FramingThroughScripts) {
  vm->DoString(R"(
    local buff = Sockets.QZArrayByteBuff()
    local cache = Sockets.QZMessageCache()
    local framer = Sockets.QZFetchPackage(3)
    framer:RegisterByteBuff(buff)
    framer:RegisterPackageCache(cache)
    local p = Common.ProtocolPackage()
    p:CreatPackage(5, 6, 0, 0, "body")
    local wire = p:Getpackage()
    buff:Enqueue(wire:sub(1, 7))
    framer:TryFetchPackage()
    eq(cache.Havedata, false); eq(buff.Count, 7); eq(buff:Peek(8), nil); eq(buff:Peek(3), wire:sub(1, 3))
    buff:Enqueue(wire:sub(8) .. wire)
    framer:TryFetchPackage()
    framer:TryFetchPackage()
    eq(cache.Havedata, true)
    local got = cache:GetPackage()
    eq(got.MainID, 5); eq(got:GetData(), "body"); eq(cache:PeekPackage():GetData(), "body")
    cache:GetPackage()
    eq(cache.Havedata, false); eq(cache:GetPackage(), nil)
    cache:OnPushPackage(p)
    eq(cache:GetPackage().AssID, 6)
    buff:Enqueue("abc"); eq(buff:Dequeue(2), "ab"); buff:Clear(); eq(buff.Count, 0)
    framer:DestroySelf()
    eq(pcall(function() return buff.Count end), false, "destroyed buffer")
  )");
}

TEST_F(NetPacketLuaTest, HandlerTables) {
  LogCapture capture;
  vm->DoString(R"(
    local seen = {}
    local function packet(m, a) local p = Common.ProtocolPackage(); p:CreatPackage(m, a, 0, 0); return p end
    local o = Sockets.QZMessageObservers()
    local function main(p) seen[#seen + 1] = "main" .. p.MainID end
    local function pair(p) seen[#seen + 1] = "pair" .. p.AssID end
    local function default(p) seen[#seen + 1] = "default" end
    o:AddProcess(5, 1, pair)
    o:AddProcess(5, main)
    o:AddDefaultProcessEvent(default)
    o:AddDefaultProcessEvent(default)
    o:broadcast(packet(5, 1))
    o:RemoveProcess(5)
    o:broadcast(packet(5, 1))
    o:RemoveDefaultProcessEvent(default)   -- the same function: one of the two goes
    o:broadcast(packet(7, 2))
    o:RemoveProcess(9, 9)
    eq(table.concat(seen, ","), "main5,pair1,default")

    o:AddDefaultProcessEvent(function() error("handler failed") end)
    o:broadcast(packet(7, 2))              -- caught and logged; nothing escapes
    o:Clear()
    o:broadcast(packet(7, 2))
    o:DestroySelf(); o:DestroySelf()

    local a, b = Sockets.QZMessageID(1, 0), Sockets.QZMessageID(0, 100)
    eq(a:GetHashCode(), 100); eq(b:GetHashCode(), 100); eq(a:Equals(b), false)
    eq(a:Equals(Sockets.QZMessageID(1, 0)), true); eq(a:Equals(nil), false); eq(a:Equals(5), false)
    b.MainID = 7; eq(b:ToString(), "MainID:7;AssistantID:100")
  )");
  EXPECT_TRUE(capture.Contains(LogType::Exception, "handler failed"));
}

TEST_F(NetPacketLuaTest, HandlerTablesTakeMessageIds) {
  vm->DoString(R"(
    local seen = {}
    local function packet(m, a) local p = Common.ProtocolPackage(); p:CreatPackage(m, a, 0, 0); return p end
    local o = Sockets.QZMessageObservers()
    o:AddDefaultProcessEvent(function(p) seen[#seen + 1] = "default" end)
    o:AddProcess(Sockets.QZMessageID(5, 1), function(p) seen[#seen + 1] = "pair" end)
    o:AddProcess(Sockets.QZMessageID(5, 1), function(p) seen[#seen + 1] = "second" end)  -- the first stays
    o:broadcast(packet(5, 1))
    o:RemoveProcess(Sockets.QZMessageID(5, 1))
    o:broadcast(packet(5, 1))
    o:AddProcess(6, function(p) seen[#seen + 1] = "main" end)
    o:AddProcess(Sockets.QZMessageID(6, 2), function(p) seen[#seen + 1] = "refused" end)
    o:broadcast(packet(6, 2))
    o:RemoveProcess(6)
    o:broadcast(packet(6, 2))
    eq(table.concat(seen, ","), "pair,default,main,default")
  )");
}

}  // namespace
