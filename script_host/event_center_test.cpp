#include "script_host/event_center.h"

#include <gtest/gtest.h>

#include "engine/component_registry.h"
#include "foundation/event_center.h"
#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

class LuaEventCenterTest : public testing::BridgeTest {};

TEST_F(LuaEventCenterTest, AvalideGatesEachFrameAndIsAskedAgainNextFrame) {
  Run(R"(
    App = {Pump = {ok = false, asked = 0, ticks = 0}}
    function App.Pump:Avalide() self.asked = self.asked + 1; return self.ok end
    function App.Pump:Tick() self.ticks = self.ticks + 1 end
    center = GameObject("C"):AddComponent("LuaUsage.EventCenter")
    center:SetLuaDelegate("App.Pump")
  )");
  Frame();
  Frame();
  EXPECT_EQ(Get<int>("App.Pump.asked"), 2);
  EXPECT_EQ(Get<int>("App.Pump.ticks"), 0);
  Run("App.Pump.ok = true");
  Frame();
  EXPECT_EQ(Get<int>("App.Pump.ticks"), 1);
  Run("center:Reset()");
  Frame();
  EXPECT_EQ(Get<int>("App.Pump.asked"), 3);
}

TEST_F(LuaEventCenterTest, APathWithoutATableLeavesNoTable) {
  Run(R"(
    App = {Pump = {Avalide = function() return true end, Tick = function() end}, Text = "x"}
    center = GameObject("C"):AddComponent("LuaUsage.EventCenter")
    center:SetLuaDelegate("App.Pump")
    before = center._Proxy == App.Pump
    center:SetLuaDelegate("App.Missing.Deeper")
    missing = center._Proxy == nil
    center:SetLuaDelegate("App.Pump")
    center:SetLuaDelegate("App.Text")
    not_table = center._Proxy == nil
  )");
  EXPECT_TRUE(Get<bool>("before"));
  EXPECT_TRUE(Get<bool>("missing"));
  EXPECT_TRUE(Get<bool>("not_table"));
}

TEST_F(LuaEventCenterTest, ATableWithoutTickRaisesOutOfTheFrame) {
  Run(R"(
    Half = {Avalide = function() return true end}
    center = GameObject("C"):AddComponent("LuaUsage.EventCenter")
    center:SetLuaDelegate("Half")
  )");
  qz::engine::LogCapture cap;
  Frame();
  const auto errors = testing::Exceptions(cap);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no such function Tick"), std::string::npos) << errors[0];
}

TEST_F(LuaEventCenterTest, DoLuaActionRunsAtOnceAndTakesNil) {
  Run(R"(
    center = GameObject("C"):AddComponent("LuaUsage.EventCenter")
    ran = 0
    center:DoLuaAction(function() ran = ran + 1 end)
    center:DoLuaAction(nil)
  )");
  EXPECT_EQ(Get<int>("ran"), 1);
}

// Both event centres live side by side: each answers to its own qualified name, and the bare
// name finds either.
TEST_F(LuaEventCenterTest, TheBusAndThisCentreAreToldApartByNamespace) {
  qz::engine::ComponentRegistry::Register<EventHandleModel::EventCenter>("EventHandleModel.EventCenter");
  Run(R"(
    local go = GameObject("Both")
    bus = go:AddComponent("EventHandleModel.EventCenter")
    pump = go:AddComponent("LuaUsage.EventCenter")
    found_pump = go:GetComponent("LuaUsage.EventCenter") == pump
    found_bus = go:GetComponent("EventHandleModel.EventCenter") == bus
    found_bare = go:GetComponent("EventCenter") ~= nil
    ok, err = pcall(function() go:AddComponent("EventCenter") end)
  )");
  EXPECT_TRUE(Get<bool>("found_pump"));
  EXPECT_TRUE(Get<bool>("found_bus"));
  EXPECT_TRUE(Get<bool>("found_bare"));
  EXPECT_FALSE(Get<bool>("ok")) << "adding by the shared bare name must say which";
}

}  // namespace
}  // namespace LuaUsage
