#include "engine/gui/gui.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/gui/gui_skin.h"
#include "engine/gui/gui_test_support.h"
#include "engine/input.h"
#include "engine/log.h"

namespace qz::engine::gui {
namespace {

using Kind = GuiDrawCommand::Kind;

// A console-like window: a scroll view of `lines` labels, then a row of a button and a narrow
// toggle, draggable by its top 40 pixels.
struct ConsoleLike {
  Rect window{40, 40, 400, 300};
  Vector2 scroll;
  int lines = 3;
  bool toggle = false;
  int clicks = 0;
  std::vector<GuiEventType> clickPasses;

  void Draw() {
    window = Gui::Window(7, window, [this](int) {
      scroll = GuiLayout::BeginScrollView(scroll);
      for (int i = 0; i < lines; ++i) GuiLayout::Label("line " + std::to_string(i));
      GuiLayout::EndScrollView();
      GuiLayout::BeginHorizontal();
      if (GuiLayout::Button(GuiContent("Clear", "tip"))) {
        ++clicks;
        clickPasses.push_back(GuiEventType::MouseUp);
      }
      toggle = GuiLayout::Toggle(toggle, "Collapse", {GuiLayout::ExpandWidth(false)});
      GuiLayout::EndHorizontal();
      Gui::DragWindow(Rect(0, 0, 10000, 40));
    }, "Console");
  }
};

class GuiPassTest : public GuiTest {
 protected:
  ConsoleLike console;
  FnHandler handler{"console", [this] { console.Draw(); }};
};

TEST_F(GuiPassTest, FrameRunsLayoutThenEachEventThenRepaint) {
  Frame();
  EXPECT_EQ(PassKinds(), "Layout Repaint");
  Recorder().Click({1, 1});
  Frame();
  EXPECT_EQ(PassKinds(), "Layout MouseDown Layout MouseUp Layout Repaint");
  Frame();
  EXPECT_EQ(PassKinds(), "Layout Repaint");
}

TEST_F(GuiPassTest, LayoutPlacesWindowContentByHand) {
  Frame();
  const GuiPassRecord& repaint = *Recorder().Repaints().at(0);
  ASSERT_EQ(repaint.OfKind(Kind::Window).size(), 1u);
  EXPECT_EQ(repaint.OfKind(Kind::Window)[0]->rect, Rect(40, 40, 400, 300));
  EXPECT_EQ(repaint.OfKind(Kind::Window)[0]->text, "Console");
  // Content area (48, 60) .. 384 wide, 272 high: the scroll view takes what the row leaves.
  EXPECT_EQ(repaint.OfKind(Kind::ScrollView).at(0)->rect, Rect(48, 60, 384, 248));
  // Labels: 14 px text + 2 px inset each side, 4 px apart, as wide as the view.
  EXPECT_EQ(repaint.WithText("line 0").at(0)->rect, Rect(48, 60, 384, 18));
  EXPECT_EQ(repaint.WithText("line 2").at(0)->rect, Rect(48, 104, 384, 18));
  // The row: the button takes what the narrow toggle (16 + 4 + 8 x 7 + 4 = 80) leaves.
  EXPECT_EQ(repaint.WithText("Clear").at(0)->rect, Rect(48, 312, 300, 20));
  EXPECT_EQ(repaint.WithText("Collapse").at(0)->rect, Rect(352, 312, 80, 18));
}

TEST_F(GuiPassTest, ButtonIsTrueInTheReleasePassOnly) {
  Frame();
  Recorder().ClickOn("Clear");
  Frame();
  EXPECT_EQ(console.clicks, 1);
  int activated = 0;
  for (const GuiPassRecord& p : Recorder().passes()) {
    for (const GuiDrawCommand* c : p.WithText("Clear")) {
      if (c->activated) {
        ++activated;
        EXPECT_EQ(p.type, GuiEventType::MouseUp);
      }
    }
  }
  EXPECT_EQ(activated, 1);
  Frame();
  EXPECT_EQ(console.clicks, 1);
}

TEST_F(GuiPassTest, PressOnButtonReleasedElsewhereIsNoClick) {
  Frame();
  const Rect b = Recorder().FindDrawn("Clear")->rect;
  // Pressed on the button, dragged off it and released outside.
  Recorder().Drag({b.x + 5, b.y + 5}, {b.x + 5, b.y - 100});
  Frame();
  EXPECT_EQ(console.clicks, 0);
  // The press ended: a later click works.
  Recorder().ClickOn("Clear");
  Frame();
  EXPECT_EQ(console.clicks, 1);
}

TEST_F(GuiPassTest, ToggleFlipsOncePerClick) {
  Frame();
  Recorder().ClickOn("Collapse");
  Frame();
  EXPECT_TRUE(console.toggle);
  EXPECT_TRUE(Recorder().FindDrawn("Collapse")->on);
  Recorder().ClickOn("Collapse");
  Frame();
  EXPECT_FALSE(console.toggle);
}

TEST_F(GuiPassTest, WindowDragsByItsTitleBarOnly) {
  struct Case {
    Vector2 from, to;
    Rect expected;
  };
  const Case cases[] = {
      {{100, 50}, {130, 90}, Rect(70, 80, 400, 300)},   // inside the top 40 px
      {{100, 90}, {130, 130}, Rect(40, 40, 400, 300)},  // below it: the window stays
      {{20, 50}, {50, 90}, Rect(40, 40, 400, 300)},     // left of the window (the bar is clipped to it)
  };
  for (const Case& c : cases) {
    console.window = Rect(40, 40, 400, 300);
    Frame();
    Recorder().Drag(c.from, c.to);
    Frame();
    EXPECT_EQ(console.window, c.expected) << c.from.x << "," << c.from.y;
  }
  // The moved window draws its content at its new place in the next frame.
  console.window = Rect(40, 40, 400, 300);
  Frame();
  Recorder().Drag({100, 50}, {130, 90});
  Frame();
  Frame();
  EXPECT_EQ(Recorder().FindDrawn("Clear")->rect, Rect(78, 352, 300, 20));
}

TEST_F(GuiPassTest, ScrollViewScrollsClampsAndClips) {
  console.lines = 20;  // 20 x 22 - 4 = 436 px of content in a 248 px view: at most 188
  Frame();
  EXPECT_EQ(Recorder().Repaints().at(0)->OfKind(Kind::ScrollBar).size(), 1u);
  Recorder().Scroll({100, 100}, {0, 50});
  Frame();
  EXPECT_EQ(console.scroll, Vector2(0, 50));
  EXPECT_EQ(Recorder().FindDrawn("line 3")->rect, Rect(48, 60 + 66 - 50, 384, 18));
  // line 0 and line 1 are above the view now: not drawn.
  EXPECT_EQ(Recorder().FindDrawn("line 0"), nullptr);
  EXPECT_EQ(Recorder().FindDrawn("line 1"), nullptr);
  EXPECT_NE(Recorder().FindDrawn("line 2"), nullptr);  // partly visible
  Recorder().Scroll({100, 100}, {0, 1000});
  Frame();
  EXPECT_EQ(console.scroll, Vector2(0, 188));
  // A wheel outside the view does nothing; content that shrinks clamps the kept position.
  Recorder().Scroll({10, 10}, {0, -100});
  Frame();
  EXPECT_EQ(console.scroll, Vector2(0, 188));
  console.lines = 2;
  Frame();
  Frame();
  EXPECT_EQ(console.scroll, Vector2(0, 0));
  EXPECT_TRUE(Recorder().Repaints().at(0)->OfKind(Kind::ScrollBar).empty());
}

TEST_F(GuiTest, ContentColourTintsTextAndIsWhiteEachPass) {
  std::vector<Color> seenAtStart;
  FnHandler h("colours", [&] {
    seenAtStart.push_back(Gui::contentColor());
    Gui::SetContentColor(Color::red);
    Gui::Label(Rect(0, 0, 100, 20), "red");
    Gui::SetColor(Color(1, 1, 1, 0.5f));
    Gui::SetContentColor(Color::yellow);
    Gui::Label(Rect(0, 20, 100, 20), "half yellow");
  });
  Frame();
  Frame();
  for (const Color& c : seenAtStart) EXPECT_EQ(c, Color::white);
  EXPECT_EQ(Recorder().FindDrawn("red")->color, Color::red);
  EXPECT_EQ(Recorder().FindDrawn("half yellow")->color, Color::yellow * Color(1, 1, 1, 0.5f));
}

TEST_F(GuiTest, StyleFontSizeSizesLayoutLabels) {
  GuiStyle big;
  big.fontSize = 48;
  FnHandler h("style", [&] {
    GuiLayout::Label("ab", big);
    GuiLayout::Label("ab");
  });
  Frame();
  const GuiDrawCommand* first = Recorder().passes().back().commands.data();
  EXPECT_EQ(first[0].rect, Rect(0, 0, 1920, 52));
  EXPECT_EQ(first[0].fontSize, 48);
  EXPECT_EQ(first[1].rect, Rect(0, 56, 1920, 18));
  EXPECT_EQ(first[1].fontSize, GuiSkin::kDefaultFontSize);
}

TEST_F(GuiTest, HandlersRunInEnableOrderAndAUsedEventStopsAtTheFirst) {
  int firstClicks = 0, secondClicks = 0;
  FnHandler a("a", [&] { firstClicks += Gui::Button(Rect(0, 0, 100, 100), "A") ? 1 : 0; });
  FnHandler b("b", [&] { secondClicks += Gui::Button(Rect(0, 0, 100, 100), "B") ? 1 : 0; });
  Recorder().Click({50, 50});
  Frame();
  EXPECT_EQ(firstClicks, 1);
  EXPECT_EQ(secondClicks, 0);
  std::string owners;
  for (const GuiPassRecord& p : Recorder().passes()) owners += p.owner;
  EXPECT_EQ(owners, "aabbaabbaabb");
  // Disabled, `a` no longer runs and `b` gets the click.
  a.Disable();
  Recorder().Click({50, 50});
  Frame();
  EXPECT_EQ(secondClicks, 1);
}

TEST_F(GuiTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
  LogCapture capture;
  int drawn = 0;
  FnHandler bad("bad", [] {
    GuiLayout::BeginScrollView({});
    throw std::runtime_error("broken OnGUI");
  });
  FnHandler good("good", [&] {
    ++drawn;
    GuiLayout::Label("fine");
  });
  Frame();
  EXPECT_EQ(drawn, 2);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "broken OnGUI"));
  EXPECT_NE(Recorder().FindDrawn("fine"), nullptr);
}

TEST_F(GuiTest, CallsOutsideAPassThrow) {
  EXPECT_THROW(Gui::Label(Rect(0, 0, 1, 1), "x"), std::logic_error);
  EXPECT_THROW(GuiLayout::BeginHorizontal(), std::logic_error);
  EXPECT_FALSE(Gui::inPass());
  LogCapture capture;
  FnHandler h("drag", [] { Gui::DragWindow(Rect(0, 0, 10, 10)); });
  Frame();
  EXPECT_TRUE(capture.Contains(LogType::Exception, "DragWindow can only be called inside a window function"));
  FnHandler h2("end", [] { GuiLayout::EndScrollView(); });
  Frame();
  EXPECT_TRUE(capture.Contains(LogType::Exception, "EndScrollView without an open scroll view"));
}

TEST_F(GuiTest, ContentChangedBetweenPassesGetsEmptyRectsNotACrash) {
  int lines = 1;
  FnHandler h("grow", [&] {
    for (int i = 0; i < lines; ++i) GuiLayout::Label("l" + std::to_string(i));
    if (Gui::currentEvent().type == GuiEventType::Layout) ++lines;  // one more after every layout
  });
  Frame();
  const GuiPassRecord& repaint = *Recorder().Repaints().at(0);
  ASSERT_EQ(repaint.commands.size(), 1u);  // the second label has no place: an empty rect, not drawn
  EXPECT_EQ(repaint.commands[0].text, "l0");
}

TEST_F(GuiTest, EnginePointerClicksThroughTheInputQueue) {
  int clicks = 0;
  FnHandler h("pointer", [&] { clicks += Gui::Button(Rect(100, 100, 50, 50), "B") ? 1 : 0; });
  // Screen points are from the bottom-left: GUI y 120 is screen y 1080 - 120.
  Input& input = Engine::Get().input();
  input.Press(120, 960);
  Frame();
  input.Release(120, 960);
  Frame();
  EXPECT_EQ(clicks, 1);
  input.Press(120, 100);  // GUI y 980: not on the button
  input.Release(120, 100);
  Frame();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace qz::engine::gui
