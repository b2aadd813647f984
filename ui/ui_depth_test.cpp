/*
 * Checks when and where the component writes its order: on a canvas, on renderers down an object
 * tree, in the pixels of the composed screen, and from scripts. Each test sets the fields after
 * AddComponent and before the next frame, because the order is read once, when the component
 * starts in that frame. The engine-side tests share a fixture and its Frame(), while the script
 * tests run Lua chunks and step the engine themselves.
 */
#include "ui/ui_depth.h"

#include <gtest/gtest.h>

#include "engine/assets/renderer.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_composite.h"
#include "engine/ui/ui_test_support.h"
#include "ui/ui_lua_test_support.h"

namespace {

using qz::engine::Canvas;
using qz::engine::Color;
using qz::engine::Color32;
using qz::engine::Engine;
using qz::engine::MeshRenderer;
using qz::engine::ObjectHandle;

class UIDepthTest : public qz::engine::UiTest {
 protected:
  static ObjectHandle Child(const char* name, const ObjectHandle& parent) {
    ObjectHandle o = Engine::Get().CreateObject(name);
    o->SetParent(parent, false);
    return o;
  }
};

TEST_F(UIDepthTest, OnUiTheCanvasIsAddedWhenMissingAndSortsOnItsOwn) {
  auto root = Engine::Get().CreateObject("Root")->AddComponent<Canvas>();
  // 3 differs from the panel's 7, so the last check would notice an order written to the parent
  // canvas.
  root->SetSortingOrder(3);
  ObjectHandle panel = Child("Panel", root->gameObject());
  auto depth = panel->AddComponent<UIDepth>();
  depth->order = 7;
  EXPECT_FALSE(panel->GetComponent<Canvas>()) << "nothing before it starts";
  Frame();
  auto canvas = panel->GetComponent<Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingOrder(), 7);
  EXPECT_EQ(root->sortingOrder(), 3);
}

TEST_F(UIDepthTest, OnUiAnExistingCanvasIsReused) {
  ObjectHandle o = Engine::Get().CreateObject("Popup");
  auto own = o->AddComponent<Canvas>();
  o->AddComponent<UIDepth>()->order = -2;
  Frame();
  // A single canvas after the start proves the reuse, and -2 shows that a negative order arrives
  // unchanged.
  EXPECT_EQ(o->GetComponents<Canvas>().size(), 1u);
  EXPECT_TRUE(own->overrideSorting());
  EXPECT_EQ(own->ownSortingOrder(), -2);
}

TEST_F(UIDepthTest, OffUiRenderersOfActiveDescendantsOnly) {
  ObjectHandle top = Engine::Get().CreateObject("Effect");
  auto self = top->AddComponent<MeshRenderer>();
  ObjectHandle on = Child("On", top);
  auto onRenderer = on->AddComponent<MeshRenderer>();
  auto disabled = on->AddComponent<MeshRenderer>();
  // The walk tests the active flag of objects, not the enabled flag of renderers, so this one
  // still gets the order.
  disabled->SetEnabled(false);
  auto deep = Child("Deep", on)->AddComponent<MeshRenderer>();
  ObjectHandle off = Child("Off", top);
  off->SetActive(false);
  auto offRenderer = off->AddComponent<MeshRenderer>();
  auto underOff = Child("UnderOff", off)->AddComponent<MeshRenderer>();  // active itself, inactive above
  auto depth = top->AddComponent<UIDepth>();
  depth->isUI = false;
  depth->order = 5;
  Frame();
  EXPECT_EQ(self->sortingOrder(), 5);
  EXPECT_EQ(onRenderer->sortingOrder(), 5);
  EXPECT_EQ(disabled->sortingOrder(), 5) << "a disabled renderer on an active object counts";
  EXPECT_EQ(deep->sortingOrder(), 5);
  // 0 is the order these two had from the beginning: the walk stops at Off, so UnderOff is not
  // reached although its own flag is on.
  EXPECT_EQ(offRenderer->sortingOrder(), 0);
  EXPECT_EQ(underOff->sortingOrder(), 0);
  EXPECT_FALSE(top->GetComponent<Canvas>());
}

TEST_F(UIDepthTest, TheRaisedPanelDrawsOnTopOfItsLaterSibling) {
  Engine::Get().screen().SetSize(40, 20);
  auto root = Engine::Get().CreateObject("Root")->AddComponent<Canvas>();
  auto image = [&](const char* name, Color c) {
    ObjectHandle o = Child(name, root->gameObject());
    auto img = o->AddComponent<qz::engine::Image>();
    img->SetColor(c);
    // Both images are 20 x 20 in the same place, so the middle of the 40 x 20 screen, pixel (20,
    // 10), shows whichever is drawn last.
    img->rectTransform().SetSizeDelta({20, 20});
    return o;
  };
  ObjectHandle red = image("Red", Color(1, 0, 0, 1));
  image("Green", Color(0, 1, 0, 1));
  Frame();
  EXPECT_EQ(qz::engine::ComposeScreen()->GetPixel(20, 10), (Color32{0, 255, 0, 255})) << "the later sibling on top";
  // Red is the earlier sibling, so it needs a canvas of its own with a higher order to come out
  // above Green.
  red->AddComponent<UIDepth>()->order = 1;
  Frame();
  EXPECT_EQ(qz::engine::ComposeScreen()->GetPixel(20, 10), (Color32{255, 0, 0, 255}));
}

using UIDepthLua = qz::ui::testing::UiScriptTest;

TEST_F(UIDepthLua, ScriptsSetTheOrderBeforeItStarts) {
  // depth, and renderer further down, have to be Lua globals: the later Eval calls run as separate
  // chunks and cannot see locals.
  Run(R"(
    local go = GameObject("Dialog")
    depth = go:AddComponent("UIDepth")
    assert(depth.order == 0 and depth.isUI == true)
    depth.order = 12
  )");
  Engine::Get().Step(1.0f / 60.0f);
  EXPECT_EQ(Eval<int>("depth.gameObject:GetComponent('Canvas').sortingOrder"), 12);
  EXPECT_TRUE(Eval<bool>("depth.gameObject:GetComponent('Canvas').overrideSorting"));
  Run(R"(
    local fx = GameObject("Fx")
    renderer = fx:AddComponent("MeshRenderer")
    local d = fx:AddComponent("UIDepth")
    d.isUI = false
    d.order = 4
  )");
  Engine::Get().Step(1.0f / 60.0f);
  EXPECT_EQ(Eval<int>("renderer.sortingOrder"), 4);
}

}  // namespace
