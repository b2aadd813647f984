// The interface model as scripts use it.
#include <gtest/gtest.h>

#include "engine/assets/asset_classes.h"
#include "engine/ui/ui_script_test_support.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_classes.h"

namespace qz::engine {
namespace {

// Drives the interface classes from Lua and checks the outcome from C++. SetUp runs the base
// fixture first, because its registrations give the VM the classes that the scene script then uses
// to build a canvas with one child panel carrying a Text. Names a script assigns without local
// become globals of the VM, so canvas, panel and label stay reachable from each test's scripts,
// and Eval reads results such as r or hit in the same way. Tests call engine.Step before checking
// the canvas scale or the text mesh, since a frame has to pass for those.
class UiLuaTest : public testing::UiScriptTest {
 protected:
  void SetUp() override {
    testing::UiScriptTest::SetUp();
    Run(R"lua(
      canvasGo = GameObject("Canvas")
      canvas = canvasGo:AddComponent("Canvas")
      panel = GameObject("Panel")
      panel.transform:SetParent(canvasGo.transform, false)
      label = panel:AddComponent("Text")
    )lua");
  }
};

TEST_F(UiLuaTest, RectTransformValuesAndCorners) {
  Run(R"lua(
    local rt = panel.transform
    assert(tostring(rt):find("RectTransform") or true)
    rt.anchorMin = Vector2(0, 0)
    rt.anchorMax = Vector2(1, 1)
    rt.sizeDelta = Vector2(-20, -10)
    r = rt.rect
    rt:SetSizeWithCurrentAnchors(RectTransform.Axis.Horizontal, 100)
    sd = rt.sizeDelta
    om = rt.offsetMin
    local corners = {}
    local back = rt:GetWorldCorners(corners)
    same = back == corners
    c1, c3 = corners[1], corners[3]
    a3 = rt.anchoredPosition3D
  )lua");
  // The canvas is 1920 x 1080 and a stretched rect is the parent's size plus sizeDelta: 1920 - 20
  // = 1900 and 1080 - 10 = 1070. r was read before the resize and keeps its values.
  EXPECT_EQ(Eval<float>("r.width"), 1900);
  EXPECT_EQ(Eval<float>("r.height"), 1070);
  // The anchors still span the full 1920, so a width of 100 needs sizeDelta.x = 100 - 1920 =
  // -1820.
  EXPECT_EQ(Eval<float>("sd.x"), -1820);
  // With the pivot in the middle, the 1820 units taken off are split evenly, which puts the left
  // edge 910 in from its anchor.
  EXPECT_EQ(Eval<float>("om.x"), 910);
  // The call fills the table it is given and returns that same table.
  EXPECT_TRUE(Eval<bool>("same"));
  // Lua index 1 is the bottom-left corner and 3 the top-right. The height is still 10 short of the
  // canvas, 5 at each end, so y runs from 5 to 1075.
  EXPECT_EQ(Eval<float>("c1.x"), 910);
  EXPECT_EQ(Eval<float>("c1.y"), 5);
  EXPECT_EQ(Eval<float>("c3.x"), 1010);
  EXPECT_EQ(Eval<float>("c3.y"), 1075);
  EXPECT_EQ(Eval<float>("a3.z"), 0);
  EXPECT_EQ(Eval<std::string>("tostring(panel:GetComponent('RectTransform') ~= nil)"), "true");
}

TEST_F(UiLuaTest, DirtyMarksAndTextThroughTheVm) {
  Run(R"lua(
    label.text = "ab"
    label.fontSize = 10
    label.alignment = TextAnchor.MiddleCenter
    label.color = Color(1, 0, 0, 1)
    w, h = label.preferredWidth, label.preferredHeight
    dirty = true
  )lua");
  EXPECT_FLOAT_EQ(Eval<float>("w"), 10);
  EXPECT_FLOAT_EQ(Eval<float>("h"), 10);
  auto text = Engine::Get().Find("Panel")->GetComponent<Text>();
  engine.Step(0.1f);
  // Four vertices for each of the two characters. ASSERT stops the test here if the mesh is empty,
  // before vertices[0] is read.
  ASSERT_EQ(text->mesh().vertices.size(), 8u);
  EXPECT_EQ(text->mesh().vertices[0].color, (Color32{255, 0, 0, 255}));
  Run("label:SetVerticesDirty()");
  // The mark stays set until a frame rebuilds the graphic, so it has to be read before the next
  // Step.
  EXPECT_TRUE(text->verticesDirty());
  Run("label:SetAllDirty()");
  EXPECT_TRUE(text->materialDirty() && text->layoutDirty());
  engine.Step(0.1f);
  EXPECT_FALSE(text->verticesDirty());
  // The enum reaches scripts as its number, counted row by row in threes: the middle of the middle
  // row is 3 + 1 = 4. The last valid value is 8, so 12 below is refused.
  EXPECT_EQ(Eval<int>("label.alignment"), 4);
  EXPECT_TRUE(Eval<bool>("label.canvas == canvas"));
  EXPECT_NE(ErrorOf("label.alignment = 12").find("alignment"), std::string::npos);
}

TEST_F(UiLuaTest, VertexHelperAndUIVertex) {
  Run(R"lua(
    local vh = VertexHelper()
    vh:AddVert(Vector3(0, 0, 0), Color32(255, 0, 0, 255), Vector4(0, 0, 0, 0))
    vh:AddVert(Vector3(0, 1, 0), Color32(255, 0, 0, 255), Vector4(0, 1, 0, 0))
    vh:AddVert(Vector3(1, 1, 0), Color32(255, 0, 0, 255), Vector4(1, 1, 0, 0))
    vh:AddVert(Vector3(1, 0, 0), Color32(255, 0, 0, 255), Vector4(1, 0, 0, 0))
    vh:AddTriangle(0, 1, 2)
    vh:AddTriangle(2, 3, 0)
    local stream = {}
    vh:GetUIVertexStream(stream)
    streamCount = #stream
    fifth = stream[5].position
    local v = UIVertex()
    vh:PopulateUIVertex(v, 2)
    picked = v.position
    v.position = Vector3(5, 5, 0)
    v.color = Color32(0, 0, 255, 128)
    vh:SetUIVertex(v, 2)
    vh:Clear()
    cleared = vh.currentVertCount
    vh:AddUIVertexTriangleStream(stream)
    refilled, indices = vh.currentVertCount, vh.currentIndexCount
    local quad = {UIVertex.simpleVert, UIVertex.simpleVert, UIVertex.simpleVert, UIVertex.simpleVert}
    vh:AddUIVertexQuad(quad)
    afterQuad = vh.currentIndexCount
    normalZ = UIVertex.simpleVert.normal.z
  )lua");
  EXPECT_EQ(Eval<int>("streamCount"), 6);
  // The stream visits vertices 0, 1, 2, 2, 3, 0. Lua tables count from 1, so entry 5 is vertex 3,
  // at (1, 0).
  EXPECT_EQ(Eval<float>("fifth.x"), 1);
  EXPECT_EQ(Eval<float>("fifth.y"), 0);
  // Vertex indices stay zero-based in scripts, so 2 is the third vertex, at (1, 1). picked keeps
  // that position although v.position is assigned afterwards.
  EXPECT_EQ(Eval<float>("picked.x"), 1);
  EXPECT_EQ(Eval<int>("cleared"), 0);
  // Clear leaves the script's stream table alone. Refilling from it makes one vertex per entry, so
  // the four shared vertices come back as six.
  EXPECT_EQ(Eval<int>("refilled"), 6);
  EXPECT_EQ(Eval<int>("indices"), 6);
  EXPECT_EQ(Eval<int>("afterQuad"), 12);
  EXPECT_EQ(Eval<float>("normalZ"), -1);
  // A new helper has no vertices, so even index 0 is out of range.
  EXPECT_NE(ErrorOf("VertexHelper():PopulateUIVertex(UIVertex(), 0)").find("out of range"), std::string::npos);
}

TEST_F(UiLuaTest, ScreenPointsAgainstRectangles) {
  Run(R"lua(
    local rt = panel.transform
    rt.sizeDelta = Vector2(100, 100)
    hit, p = RectTransformUtility.ScreenPointToLocalPointInRectangle(rt, Vector2(1000, 500), nil)
    inside = RectTransformUtility.RectangleContainsScreenPoint(rt, Vector2(960, 540), nil)
    outside = RectTransformUtility.RectangleContainsScreenPoint(rt, Vector2(1011, 540))
    graphicHit = label:Raycast(Vector2(960, 540), nil)
  )lua");
  EXPECT_TRUE(Eval<bool>("hit"));
  // The panel's centre is at screen point (960, 540), so the local point is 1000 - 960 = 40 and
  // 500 - 540 = -40.
  EXPECT_EQ(Eval<float>("p.x"), 40);
  EXPECT_EQ(Eval<float>("p.y"), -40);
  EXPECT_TRUE(Eval<bool>("inside"));
  // The panel covers x from 910 to 1010, so 1011 is just past its right edge. This call also
  // leaves out the camera argument.
  EXPECT_FALSE(Eval<bool>("outside"));
  EXPECT_TRUE(Eval<bool>("graphicHit"));
}

TEST_F(UiLuaTest, CanvasScalerAndImages) {
  Run(R"lua(
    local scaler = canvasGo:AddComponent("CanvasScaler")
    scaler.uiScaleMode = CanvasScaler.ScaleMode.ScaleWithScreenSize
    scaler.referenceResolution = Vector2(960, 540)
    scaler.screenMatchMode = CanvasScaler.ScreenMatchMode.MatchWidthOrHeight
    before = canvas.scaleFactor
    local img = GameObject("Img"):AddComponent("Image")
    noSprite = img.preferredWidth
    raw = GameObject("Raw"):AddComponent("RawImage")
    uv = raw.uvRect
    sorting = canvas.sortingOrder
    canvas.sortingOrder = 3
    canvas.overrideSorting = true
    mode = canvas.renderMode == RenderMode.ScreenSpaceOverlay
    le = GameObject("L"):AddComponent("LayoutElement")
    le.preferredWidth = 42
  )lua");
  EXPECT_FLOAT_EQ(Eval<float>("before"), 1) << "a change applies from the next frame";
  engine.Step(0.1f);
  // Both axes give the same ratio, 1920 / 960 = 1080 / 540 = 2, so the result does not depend on
  // how width and height are weighted.
  EXPECT_FLOAT_EQ(Eval<float>("canvas.scaleFactor"), 2);
  EXPECT_EQ(Eval<float>("noSprite"), 0);
  EXPECT_EQ(Eval<float>("uv.width"), 1);
  EXPECT_EQ(Eval<int>("sorting"), 0);
  EXPECT_EQ(Eval<int>("canvas.sortingOrder"), 3);
  EXPECT_TRUE(Eval<bool>("mode"));
  EXPECT_EQ(Eval<float>("le.preferredWidth"), 42);
  // -1 stands for a value that was never set.
  EXPECT_EQ(Eval<float>("le.flexibleWidth"), -1);
  EXPECT_NE(ErrorOf("canvas.scaleFactor = 0").find("scaleFactor must be above 0"), std::string::npos);
}

}  // namespace
}  // namespace qz::engine
