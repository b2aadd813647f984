// Toggles and groups as scripts switch them.
#include <gtest/gtest.h>

#include "engine/assets/asset_classes.h"
#include "engine/ui/ui_script_test_support.h"
#include "engine/ui/ui_classes.h"

namespace qz::engine {
namespace {

class ToggleLuaTest : public testing::UiScriptTest {};

// The toggles are switched off before their listeners are added, so heard starts empty. Each one
// is both registered and given the group, since registering alone does not set t.group.
TEST_F(ToggleLuaTest, GroupSwitchesOthersOffAndListenersHearTheValue) {
  Run(R"lua(
    local root = GameObject("Markers")
    group = root:AddComponent("ToggleGroup")
    heard = {}
    t = {}
    for i = 1, 3 do
      local go = GameObject("M" .. i)
      go.transform:SetParent(root.transform, false)
      t[i] = go:AddComponent("Toggle")
      t[i].isOn = false
      t[i].onValueChanged:AddListener(function(on) heard[#heard + 1] = i .. tostring(on) end)
      group:RegisterToggle(t[i])
      t[i].group = group
    end
    t[2].isOn = true
    t[3].isOn = true
    t[3].isOn = false          -- refused: the only one on
    states = tostring(t[1].isOn) .. tostring(t[2].isOn) .. tostring(t[3].isOn)
    sameGroup = t[1].group == group
    active = #group:ActiveToggles()
    group.allowSwitchOff = true
    group:SetAllTogglesOff()
    any = group:AnyTogglesOn()
    log = table.concat(heard, ",")
  )lua");
  // Switching 3 on turned 2 off, and the later attempt to turn 3 off was refused, so 3 is still on
  // here.
  EXPECT_EQ(Eval<std::string>("states"), "falsefalsetrue");
  EXPECT_TRUE(Eval<bool>("sameGroup"));
  EXPECT_EQ(Eval<int>("active"), 1);
  EXPECT_FALSE(Eval<bool>("any"));
  // 2false comes before 3true: the group switches the others off before the new toggle's listeners
  // run. The refused switch adds no entry, and 3false comes from SetAllTogglesOff.
  EXPECT_EQ(Eval<std::string>("log"), "2true,2false,3true,3false");
  // The C++ exception for a toggle outside the group reaches the script as an error that keeps its
  // message.
  EXPECT_NE(ErrorOf("group:NotifyToggleOn(GameObject('X'):AddComponent('Toggle'))").find("is not part of ToggleGroup"),
            std::string::npos);
}

}  // namespace
}  // namespace qz::engine
