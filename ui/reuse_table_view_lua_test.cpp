// The recycling list as scripts fill it (the stock source and a script table as the source) and
// as a finger drags it through the scripts' input hook.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_lua.h"
#include "ui/ui_lua_test_support.h"

namespace qz::ui {
namespace {

// Builds the scene from a script and leaves list, sr, contentRt, template and Hall as Lua globals,
// which the tests read and change. Hall counts its fills in calls, so a test can tell how often
// cells were refilled.
class ReuseTableViewLuaTest : public testing::UiScriptTest {
 protected:
  void SetUp() override {
    qz::lua::Bindings::Add(&qz::engine::RegisterInputStandInLua);
    UiScriptTest::SetUp();
    // A vertical list 450 high over cells 110 high: a pool of ceil(450 / 110) + 1 = 6.
    Run(R"lua(
      GameObject("EventSystem"):AddComponent("EventSystem")
      local canvas = GameObject("Canvas")
      canvas:AddComponent("Canvas")
      local function rect(name, parent)
        local go = GameObject(name)
        local rt = go:AddComponent("RectTransform")
        if parent then rt:SetParent(parent, false) end
        return go, rt
      end
      local scrollGo, scrollRt = rect("List", canvas.transform)
      scrollRt.sizeDelta = Vector2(400, 450)
      scrollGo:AddComponent("Image")
      local _, viewport = rect("Viewport", scrollRt)
      viewport.sizeDelta = Vector2(400, 450)
      local _, content = rect("Content", viewport)
      content.sizeDelta = Vector2(400, 100)
      contentRt = content
      sr = scrollGo:AddComponent("ScrollRect")
      sr.content = content
      sr.viewport = viewport
      sr.horizontal = false
      sr.inertia = false
      list = scrollGo:AddComponent("ReuseTableView")

      local item, itemRt = rect("Item")
      itemRt.sizeDelta = Vector2(400, 110)
      local _, labelRt = rect("Label", itemRt)
      labelRt.gameObject:AddComponent("Text")
      item:SetActive(false)
      template = item

      Hall = {calls = 0}
      function Hall:OnItem(go, id)
        go:SetActive(true)
        go.transform:Find("Label"):GetComponent("Text").text = "room " .. id
        self.calls = self.calls + 1
      end

      -- The texts of the shown cells, top to bottom.
      function ShownTexts()
        local cells = {}
        for i = 0, contentRt.childCount - 1 do
          local cell = contentRt:GetChild(i)
          if cell.gameObject.activeSelf then cells[#cells + 1] = cell end
        end
        table.sort(cells, function(a, b) return a:GetComponent("RectTransform").anchoredPosition.y >
                                               b:GetComponent("RectTransform").anchoredPosition.y end)
        local texts = {}
        for _, c in ipairs(cells) do texts[#texts + 1] = c:Find("Label"):GetComponent("Text").text end
        return table.concat(texts, ",")
      end
    )lua");
  }
  // Input is handled a frame at a time, so each press, move and release in the drag is followed by
  // one of these.
  void Frame() { qz::engine::Engine::Get().Step(1.0f / 60.0f); }
};

TEST_F(ReuseTableViewLuaTest, TheStockSourceFillsCellsWithDataIdsAndADragRecyclesThem) {
  Run(R"lua(
    src = ReuseDataSources.Create()
    emptyCount = src.CellCount
    ok = src:SetItemTemplate(template)
    size = src.CellSize
    serialized = src:SerializedData(100)
    src:ShowAll()
    src:SetResetItemLuaFunc(Hall, "OnItem")
    subIds = {}
    src:SetResetSubItemHandler(function(go, id) subIds[#subIds + 1] = id end)
    list.DataSourceDelegate = src
    same = list.DataSourceDelegate == src
    count = src.CellCount
  )lua");
  // Read before any data was given; the later 100 is read after SerializedData and ShowAll.
  EXPECT_EQ(Eval<long long>("emptyCount"), 0);
  EXPECT_TRUE(Eval<bool>("ok"));
  EXPECT_FLOAT_EQ(Eval<float>("size.y"), 110);
  EXPECT_TRUE(Eval<bool>("serialized"));
  EXPECT_TRUE(Eval<bool>("same"));
  EXPECT_EQ(Eval<long long>("count"), 100);
  EXPECT_EQ(Eval<int>("contentRt.childCount"), 6);
  // Indexes start at 0 but ids at 1, so index 0 shows room 1.
  EXPECT_EQ(Eval<std::string>("ShownTexts()"), "room 1,room 2,room 3,room 4,room 5,room 6");
  EXPECT_EQ(Eval<std::string>("contentRt:GetChild(0).name"), "1") << "cells are named by their number";
  // The handler ran once for each of the six cells filled so far.
  EXPECT_EQ(Eval<int>("#subIds"), 6);

  Frame();
  Run("QzStandIn.Input.Press(960, 540)");
  Frame();
  // The first move, from 540 to 550, only starts the drag and scrolls nothing; the loop's three
  // moves of 110 are what counts.
  float y = 550;
  Run("QzStandIn.Input.Move(960, 550)");
  Frame();
  for (int i = 0; i < 3; ++i) {  // 330 pixels up: three cells scrolled away
    y += 110;
    Run("QzStandIn.Input.Move(960, " + std::to_string(y) + ")");
    Frame();
  }
  Run("QzStandIn.Input.Release()");
  Frame();
  // 330 / 110 puts the first index at 3, so the pool covers indexes 3 to 8, shown as ids 4 to 9.
  EXPECT_EQ(Eval<std::string>("ShownTexts()"), "room 4,room 5,room 6,room 7,room 8,room 9");
  EXPECT_EQ(Eval<int>("contentRt.childCount"), 6) << "the cell count stays";
  // Six fills at the reset and one for each of the three cells that changed ends.
  EXPECT_EQ(Eval<int>("Hall.calls"), 9);

  // New data: the same cells, refilled; the ones past the data hidden.
  Run("src:SerializedData(2) src:ShowAll() list:ResetView()");
  // The pool size is now min(6, 2) = 2. ResetCount hides all six cells and refills two, so the
  // other four stay children of the content but inactive, and ShownTexts passes over them.
  EXPECT_EQ(Eval<std::string>("ShownTexts()"), "room 1,room 2");
  EXPECT_EQ(Eval<int>("contentRt.childCount"), 6);
}

TEST_F(ReuseTableViewLuaTest, AScriptTableServesAsTheSource) {
  Run(R"lua(
    Source = {CellSize = Vector2(400, 100), made = 0, reset = {}}
    function Source:CellCount() return 40 end
    function Source:CreateCell(idx)
      self.made = self.made + 1
      local go = GameObject("cell" .. idx)
      go:AddComponent("RectTransform").sizeDelta = Vector2(400, 100)
      return self:ResetCell(go, idx)
    end
    function Source:ResetCell(go, idx) self.reset[#self.reset + 1] = idx; return go end
    function Source:OnAttachParent(go, idx) self.attached = (self.attached or 0) + 1 end
    list.DataSourceDelegate = Source
    same = list.DataSourceDelegate == Source
  )lua");
  EXPECT_TRUE(Eval<bool>("same"));
  EXPECT_EQ(Eval<int>("Source.made"), 6) << "ceil(450 / 100) + 1";
  EXPECT_EQ(Eval<int>("Source.attached"), 6);
  // Position 0 is the bottom. The content is 4000 long and 3550 of it scroll, which asks for first
  // index 35, but only 40 - 1 - 5 = 34 steps are left before the pool's end reaches the data's.
  Run("sr.verticalNormalizedPosition = 0");
  Frame();
  EXPECT_EQ(Eval<int>("Source.made"), 6);
  // Those 34 steps skip 28 and refill 34 to 39 in rising order, so 39 is the last index recorded.
  EXPECT_EQ(Eval<int>("Source.reset[#Source.reset]"), 39) << "the pool ends at the last index";
  Run("list.DataSourceDelegate = nil");
  // A nil source makes the list's reset return at once and reads back as nil.
  EXPECT_TRUE(Eval<bool>("list.DataSourceDelegate == nil"));
}

TEST_F(ReuseTableViewLuaTest, ErrorsScriptsSee) {
  struct Case {
    const char* code;
    const char* error;
  };
  const Case cases[] = {
      {"list.DataSourceDelegate = {CellCount = 3, CellSize = Vector2(10, 10), ResetCell = function() end}",
       "no such function CreateCell"},
      {"list.DataSourceDelegate = 5", "a ReuseDataSources or a table implementing ITableViewDelegate expected"},
      {"local s = ReuseDataSources.Create(); s:SerializedData(1); s:ShowAll(); s:CreateCell(0)",
       "Instantiate: the object to copy is null"},
      {"local s = ReuseDataSources.Create(); s:SetResetItemLuaFunc({x = 5}, 'x')", "the member x is not a function"},
      {"local s = ReuseDataSources.Create(); s:SetItemTemplate(template); s:SerializedData(1); s:ShowAll();"
       "s:SetResetItemLuaFunc({Fill = function() error('fill failed') end}, 'Fill'); list.DataSourceDelegate = s",
       "fill failed"},
      {"ReuseDataSources.Create():ResetCell(template, 0)", "index 0 is outside the 0 shown ids"},
      {"ReuseDataSources.Create():SerializedData(20000000)", "ids is more than 16777216"},
  };
  // The snippets run in one Lua state and share list, so a source one of them leaves behind is
  // still set when the next begins. The text is searched for as a part, since a message may carry
  // more around it.
  for (const Case& c : cases) {
    EXPECT_NE(ErrorOf(c.code).find(c.error), std::string::npos) << c.code << "\n" << ErrorOf(c.code);
  }
  // Unlike the member x above, which is a number and raises, a missing member is taken as no
  // function: the three cells are made without a call into Hall.
  Run("s = ReuseDataSources.Create(); s:SetItemTemplate(template); s:SetResetItemLuaFunc(Hall, 'Missing')");
  Run("s:SerializedData(3); s:ShowAll(); list.DataSourceDelegate = s");
  EXPECT_EQ(Eval<int>("Hall.calls"), 0) << "a missing member leaves the function unset";
  // An unusable template is reported by the return value, not by an error.
  EXPECT_FALSE(Eval<bool>("s:SetItemTemplate(nil)"));
  EXPECT_FALSE(Eval<bool>("s:SetItemTemplatePath('no/such')"));
}

}  // namespace
}  // namespace qz::ui
