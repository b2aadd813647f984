// Drop-down controls as scripts and scene files fill them.
#include "engine/ui/dropdown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/asset_classes.h"
#include "engine/ui/ui_script_test_support.h"
#include "engine/ui/ui_classes.h"

namespace qz::engine {
namespace {

// Gives each test a drop-down with a text and an image as its caption, and two sprites to fill it
// with.
class DropdownTest : public testing::UiScriptTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because vm and Run are used right after it.
    testing::UiScriptTest::SetUp();
    auto texture = std::make_shared<Texture2D>(8, 8);
    vm->SetGlobal("coin", Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}));
    vm->SetGlobal("gem", Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}));
    // dd, label, icon and Texts stay global for the tests' own scripts. Texts writes one entry per
    // option: its text, or - when empty, then * if it has an image.
    Run(R"lua(
      local go = GameObject("Rooms")
      dd = go:AddComponent("Dropdown")
      label = GameObject("Label"):AddComponent("Text")
      icon = GameObject("Icon"):AddComponent("Image")
      dd.captionText = label
      dd.captionImage = icon
      function Texts()
        local out = {}
        for i, o in ipairs(dd.options) do out[i] = (o.text ~= "" and o.text or "-") .. (o.image and "*" or "") end
        return table.concat(out, ",")
      end
    )lua");
  }
};

// Each form appends after what is there, in order, and the caption follows the chosen option.
TEST_F(DropdownTest, TheThreeAddFormsAppendAndRefreshTheCaption) {
  Run(R"lua(
    dd:AddOptions({"Hall", "VIP"})
    first = label.text .. tostring(icon.enabled)
    dd:AddOptions({Dropdown.OptionData("Gold", coin), Dropdown.OptionData(gem), Dropdown.OptionData()})
    dd:AddOptions({coin})
    dd:AddOptions({})
    dd.value = 2
    caption = label.text .. tostring(icon.sprite == coin) .. tostring(icon.enabled)
  )lua");
  // The first option is chosen from the start (value 0), and with no sprite the icon is disabled.
  EXPECT_EQ(Eval<std::string>("first"), "Hallfalse");
  // Two texts, three records and one sprite make six entries; the empty list adds none.
  EXPECT_EQ(Eval<std::string>("Texts()"), "Hall,VIP,Gold*,-*,-,-*");
  // Index 2 counts from 0, so it is the third option, Gold.
  EXPECT_EQ(Eval<std::string>("caption"), "Goldtruetrue");
}

TEST_F(DropdownTest, ValueStaysInsideTheOptionsAndNotifiesChanges) {
  Run(R"lua(
    heard = {}
    dd.onValueChanged:AddListener(function(v) heard[#heard + 1] = v end)
    dd.value = 3                         -- no options: nothing changes
    dd:AddOptions({"A", "B", "C"})
    dd.value = 9                         -- clamped to the last
    dd.value = 2                         -- the same value: no notice
    dd.value = -4
    dd:SetValueWithoutNotify(1)
    log = table.concat(heard, ",") .. "|" .. dd.value .. label.text
    dd:ClearOptions()
    cleared = dd.value .. "[" .. label.text .. "]" .. #dd.options
  )lua");
  // 9 is clamped to 2 and heard, the repeated 2 is not, -4 is clamped to 0 and heard, and the
  // silent 1 still moves the caption to B.
  EXPECT_EQ(Eval<std::string>("log"), "2,0|1B");
  // Clearing goes back to value 0 with an empty caption and no options.
  EXPECT_EQ(Eval<std::string>("cleared"), "0[]0");
}

// Options are shared objects: a changed text shows after RefreshShownValue. Assigning the list
// replaces it.
TEST_F(DropdownTest, OptionsAreSharedAndAssignable) {
  Run(R"lua(
    dd:AddOptions({"A", "B"})
    dd.options[1].text = "Lobby"
    before = label.text
    dd:RefreshShownValue()
    after = label.text
    dd.options = {Dropdown.OptionData("X"), Dropdown.OptionData("Y", gem)}
    replaced = Texts() .. label.text
  )lua");
  // Lua lists start at 1, so options[1] is the chosen option; writing its text alone does not
  // touch the caption.
  EXPECT_EQ(Eval<std::string>("before"), "A");
  EXPECT_EQ(Eval<std::string>("after"), "Lobby");
  // The value is still 0, so the caption shows the first option of the new list.
  EXPECT_EQ(Eval<std::string>("replaced"), "X,Y*X");
}

TEST_F(DropdownTest, MixedListIsRefusedNamingTheElement) {
  const std::string err = ErrorOf(R"lua(dd:AddOptions({"A", coin}))lua");
  EXPECT_NE(err.find("AddOptions: element 2 is not a text"), std::string::npos) << err;
  // Not even A was added: the conversion fails before the drop-down is touched.
  EXPECT_EQ(Eval<int>("#dd.options"), 0);
}

// A scene sets options, value and caption; Start shows the chosen option.
TEST_F(DropdownTest, SceneFieldsAndStart) {
  Engine::Get().LoadScene(std::string(R"js({"objects": [
      {"name": "Seat", "components": [{"type": "Dropdown", "fields": {
         "options": [{"text": "East"}, {"text": "South"}], "value": 1, "captionText": "Caption:Text"}}]},
      {"name": "Caption", "components": [{"type": "Text"}]}]})js"),
                          "scene.json");
  // One step lets Start run, which puts option 1 into the caption.
  Engine::Get().Step(0.02f);
  auto seat = Engine::Get().Find("Seat")->GetComponent<Dropdown>();
  ASSERT_TRUE(seat);
  EXPECT_EQ(seat->value(), 1);
  EXPECT_EQ(Engine::Get().Find("Caption")->GetComponent<Text>()->text(), "South");
}

// A stored value outside the scene's options reads as the nearest option (0 without options), as
// every other way of setting it keeps it, so a script can index the options by it.
TEST_F(DropdownTest, ASceneValueOutsideTheOptionsIsKeptInside) {
  Engine::Get().LoadScene(std::string(R"js({"objects": [
      {"name": "High", "components": [{"type": "Dropdown", "fields": {
         "options": [{"text": "East"}, {"text": "South"}], "value": 5}}]},
      {"name": "Low", "components": [{"type": "Dropdown", "fields": {"options": [{"text": "East"}], "value": -3}}]},
      {"name": "None", "components": [{"type": "Dropdown", "fields": {"value": 2}}]}]})js"),
                          "scene.json");
  // No Step is run first: the values must already be inside the options once the scene is loaded.
  Run(R"lua(
    local function get(n) return GameObject.Find(n):GetComponent("Dropdown") end
    high, low, none = get("High").value, get("Low").value, get("None").value
    shown = get("High").options[get("High").value + 1].text
    local high = get("High")
    high.options = {Dropdown.OptionData("North")}
    afterShorterList = high.value
  )lua");
  // 5 goes to the last index of two, -3 to 0, and 2 without options to 0.
  EXPECT_EQ(Eval<int>("high"), 1);
  EXPECT_EQ(Eval<int>("low"), 0);
  EXPECT_EQ(Eval<int>("none"), 0);
  EXPECT_EQ(Eval<std::string>("shown"), "South");
  // The index was 1; a list of one option pulls it to 0.
  EXPECT_EQ(Eval<int>("afterShorterList"), 0);
}

}  // namespace
}  // namespace qz::engine
