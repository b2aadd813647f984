// The mesh effects and images as scripts use them: added by name, values set, the graphic marked
// and rebuilt in the frame's canvas phase.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/text.h"
#include "ui/circle_image.h"
#include "ui/ui_circle.h"
#include "ui/ui_lua_test_support.h"

namespace {

using qz::engine::Engine;
using UiLua = qz::ui::testing::UiScriptTest;

TEST_F(UiLua, LinesAndTheAlignmentEnum) {
  // A glyph has six vertices, so a line of 3 glyphs starting at vertex 6 ends at 6 + 3 * 6 - 1 =
  // 23, and a line of 2 glyphs has 12. A line without glyphs still keeps its start.
  EXPECT_EQ(Eval<int>("Line(6, 3).EndVertexIndex"), 23);
  EXPECT_EQ(Eval<int>("LetterSpacing.Line(0, 2).VertexCount"), 12);
  EXPECT_EQ(Eval<int>("LetterSpacing.Line(12, 0).StartVertexIndex"), 12);
  EXPECT_EQ(Eval<int>("LetterSpacing.HorizontalAligmentType.Right"), 2);
  EXPECT_EQ(Eval<int>("CS.LetterSpacing.HorizontalAligmentType.Center"), 1);
}

TEST_F(UiLua, EffectsChangeTheMeshOnceTheGraphicIsMarked) {
  Run(R"(
    go = GameObject("label")
    label = go:AddComponent("Text")
    label.text = "abc"
    label.fontSize = 10
    spacing = go:AddComponent("LetterSpacing")
    gradient = go:AddComponent("LuaUsage.Gradient")
  )");
  // This step builds the mesh with both effects at their defaults, the reference for the changes
  // below.
  Engine::Get().Step(0.016f);
  auto* text = Engine::Get().Find("label")->GetComponent<qz::engine::Text>().Get();
  ASSERT_NE(text, nullptr);
  // Reads the mesh anew at each call, since a rebuild between the checks changes it.
  auto bLeft = [&] { return text->mesh().vertices.at(6).position.x; };  // glyph b, six vertices a glyph
  ASSERT_EQ(text->mesh().vertices.size(), 18u);
  const float a = text->mesh().vertices.at(0).position.x;
  // At font size 10, b starts 5 units after a, and the spacing is added on top: 5 + 1 = 6 here, 5
  // + 10 = 15 after the change.
  EXPECT_FLOAT_EQ(bLeft(), a + 5.0f + 1.0f);  // the default spacing 1

  // A field change alone redraws nothing ...
  Run("spacing.Spacing = 10; gradient.topColor = Color32(255, 0, 0, 255)");
  Engine::Get().Step(0.016f);
  EXPECT_FLOAT_EQ(bLeft(), a + 6.0f);
  // ... until the script marks the graphic.
  Run("label:SetVerticesDirty()");
  Engine::Get().Step(0.016f);
  EXPECT_FLOAT_EQ(bLeft(), a + 15.0f);
  // The gradient's new top colour waited for the same mark and arrives with the same rebuild.
  EXPECT_EQ(text->mesh().vertices.at(0).color, qz::engine::Color32(255, 0, 0, 255));  // a's top left

  EXPECT_FLOAT_EQ(Eval<float>("spacing.Spacing"), 10.0f);
  EXPECT_FLOAT_EQ(Eval<float>("gradient.Top.r"), 1.0f);  // the 32-bit colour read as floats
  // The other direction: a float colour set through Bottom is read back in 32-bit form, 1 becoming
  // 255.
  Run("gradient.Bottom = Color(0, 0, 1, 1)");
  EXPECT_EQ(Eval<int>("gradient.bottomColor.b"), 255);
  EXPECT_TRUE(Eval<bool>("CS.LuaUsage.Gradient == LuaUsage.Gradient"));
}

TEST_F(UiLua, ScriptsCallModifyMeshThemselves) {
  Run(R"(
    go = GameObject("arc")
    circle = go:AddComponent("CircleText")
    vh = VertexHelper()
    vh:AddVert(Vector3(45, 5, 0), Color32(255, 255, 255, 255), Vector4(0, 0, 0, 0))
    vh:AddVert(Vector3(55, 5, 0), Color32(255, 255, 255, 255), Vector4(0, 0, 0, 0))
    vh:AddVert(Vector3(55, -5, 0), Color32(255, 255, 255, 255), Vector4(0, 0, 0, 0))
    vh:AddVert(Vector3(45, -5, 0), Color32(255, 255, 255, 255), Vector4(0, 0, 0, 0))
    circle:ModifyMesh(vh)
    function P(i) return vh:PopulateUIVertex(nil, i).position end
  )");
  // The quad is 10 x 10 around (50, 0). With radius 100 and factor 1 its centre lands 50 / 100 =
  // 0.5 radians along the circle: 100 * sin 0.5 = 47.94 across and 100 * cos 0.5 - 100 = -12.24 in
  // height.
  EXPECT_EQ(Eval<int>("circle.radius"), 100);
  EXPECT_FLOAT_EQ(Eval<float>("circle.spaceCoff"), 1.0f);
  // Corners 0 and 2 are opposite, so their average is the quad's centre however the quad has been
  // turned.
  EXPECT_NEAR(Eval<float>("(P(0).x + P(2).x) / 2"), 47.94f, 0.01f);
  EXPECT_NEAR(Eval<float>("(P(0).y + P(2).y) / 2"), -12.24f, 0.01f);
}

TEST_F(UiLua, MissingLabelIsLoggedOnRebuild) {
  Run(R"(
    go = GameObject("image")
    img = go:AddComponent("BaseImage")
    go:AddComponent("TextSpacing")._textSpacing = 3
  )");
  // The object carries an image and no Text; the effect reports that during the mesh rebuild, so a
  // frame has to pass before the log is read.
  Engine::Get().Step(0.016f);
  bool logged = false;
  // A hit is kept while the scan goes on, so other messages may stand before or after the expected
  // one.
  for (const auto& e : capture.Entries()) logged = logged || e.message == "Missing Text component";
  EXPECT_TRUE(logged);
}

TEST_F(UiLua, CircleImageFromScripts) {
  Run(R"(
    go = GameObject("circle")
    img = go:AddComponent("CircleImage")
    img.rectTransform.sizeDelta = Vector2(100, 100)
    img.segements = 20
    img.fillPercent = 0.5
    img:SetVerticesDirty()
  )");
  Engine::Get().Step(0.016f);
  auto* image = Engine::Get().Find("circle")->GetComponent<CircleImage>().Get();
  // Half of the 20 segments are filled: 20 * 0.5 = 10 outer vertices.
  EXPECT_EQ(image->outterVertices.size(), 10u);
  EXPECT_FLOAT_EQ(image->fillPercent, 0.5f);
  EXPECT_TRUE(Eval<bool>("img:IsRaycastLocationValid(Vector2(500, 500), nil)"));  // no sprite: all hits
  EXPECT_FLOAT_EQ(Eval<float>("img.preferredWidth"), 0.0f);
  EXPECT_FLOAT_EQ(Eval<float>("img.flexibleHeight"), -1.0f);
  EXPECT_FLOAT_EQ(Eval<float>("img.pixelsPerUnit"), 1.0f);
  EXPECT_TRUE(Eval<bool>("img.mainTexture ~= nil and img.sprite == nil and img.overrideSprite == nil"));
  // These calls have no result to compare; they only have to run without raising an error.
  Run("img:OnBeforeSerialize(); img:OnAfterDeserialize(); img:CalculateLayoutInputHorizontal()");

  Run(R"(
    c = GameObject("disc"):AddComponent("LuaUsage.UICircle")
    c.rectTransform.sizeDelta = Vector2(50, 50)
  )");
  EXPECT_EQ(Eval<int>("c.segments"), 36);
  Run("c.segments = 8");
  Engine::Get().Step(0.016f);
  EXPECT_EQ(Eval<int>("c.segments"), 8);
  // 8 segments give nine groups of four vertices. The total of 36 equals the default segment count
  // by coincidence, so it does not mean that the default was used.
  EXPECT_EQ(Engine::Get().Find("disc")->GetComponent<LuaUsage::UICircle>()->mesh().vertices.size(), 9u * 4u);
}

TEST_F(UiLua, ScreenAdaptationHelpers) {
  // The match value starts at 0.5, so that either answer, 0 or 1, shows that the helper wrote it;
  // the background's anchors and size start off their expected values for the same reason. The
  // last call passes nil outside ErrorOf, so a nil scaler is expected to be accepted, unlike the
  // nil rectangle at the end.
  Run(R"(
    root = GameObject("root")
    canvas = root:AddComponent("Canvas")
    scaler = root:AddComponent("CanvasScaler")
    scaler.referenceResolution = Vector2(1400, 900)
    scaler.matchWidthOrHeight = 0.5
    UtilsTool.AdpaterFullScreen(scaler)
    m1920 = scaler.matchWidthOrHeight
    bg = GameObject("bg"):AddComponent("BaseImage")
    bg.transform:SetParent(root.transform)
    bg.rectTransform.anchorMin = Vector2(0.2, 0.2)
    bg.rectTransform.sizeDelta = Vector2(30, 40)
    UtilsTool.checkGB(bg.rectTransform)
    UtilsTool.AdpaterFullScreen(nil)
  )");
  EXPECT_FLOAT_EQ(Eval<float>("m1920"), 0.0f);  // 1400/900 = 1.56 is not below 1920/1080 = 1
  EXPECT_TRUE(Eval<bool>("bg.rectTransform.anchorMin == Vector2(0, 0) and bg.rectTransform.anchorMax == Vector2(1, 1)"));
  EXPECT_TRUE(Eval<bool>("bg.rectTransform.sizeDelta == Vector2(0, 0) and bg.rectTransform.pivot == Vector2(0.5, 0.5)"));
  // The scaler and its reference size stay the same, so the changed answer comes from the screen's
  // shape alone.
  Engine::Get().screen().SetSize(2160, 1080);
  Run("UtilsTool.AdpaterFullScreen(scaler)");
  EXPECT_FLOAT_EQ(Eval<float>("scaler.matchWidthOrHeight"), 1.0f);  // 1.56 < 2
  // Lua may put a position in front of an error message, so the text is searched for instead of
  // compared as a whole.
  EXPECT_NE(ErrorOf("UtilsTool.checkGB(nil)").find("the rectangle is absent"), std::string::npos);
}

}  // namespace
