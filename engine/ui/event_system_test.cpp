// The event system driven through the input queue, as a user's finger drives it.
#include "engine/ui/event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/ui_test_support.h"

namespace qz::engine {
namespace {

using Events = std::vector<std::string>;

// Records "name:Event" for every handler it implements.
class Recording : public Component {
 public:
  // All recorders of a test write to one log, so its order shows the order of events across
  // objects and not just within one.
  Recording(std::shared_ptr<Events> log, std::string name) : log_(std::move(log)), name_(std::move(name)) {}

 protected:
  void Note(const char* what) { log_->push_back(name_ + ":" + what); }

 private:
  // Shared ownership keeps the log alive for as long as a component may still write to it,
  // whichever of the fixture and the component goes first.
  std::shared_ptr<Events> log_;
  std::string name_;
};

class HoverRecorder : public Recording, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  using Recording::Recording;
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
};

class ClickRecorder : public Recording, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  using Recording::Recording;
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
};

class DragRecorder : public Recording,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
 public:
  using Recording::Recording;
  void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData& e) override {
    Note("drag");
    // Takes a full copy, because the system goes on changing the same data with each move and
    // drops it on release.
    lastDrag = e;
  }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  void OnDrop(PointerEventData&) override { Note("drop"); }
  PointerEventData lastDrag;
};

class Refuser : public Component, public CanvasRaycastFilter {
 public:
  // Refuses every point, so the graphic on the same object can never be hit.
  bool IsRaycastLocationValid(Vector2, const Camera*) const override { return false; }
};

class Thrower : public Component, public IPointerDownHandler {
 public:
  void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler failed"); }
};

// Destroys its own object when pressed.
class SelfDestroyer : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // The object goes away while its own down handler is running, which leaves the event system with
  // a dead handle for the pressed object.
  void OnPointerDown(PointerEventData&) override { Engine::Get().DestroyImmediate(Handle<Object>::From(gameObject().Get())); }
  void OnPointerUp(PointerEventData&) override { ADD_FAILURE() << "a destroyed object got its up"; }
};

class EventSystemTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The event system sits on an object of its own, so tests can disable it without touching the
    // canvas.
    Engine::Get().CreateObject("EventSystem")->AddComponent<EventSystem>();
    canvas_ = &NewRect("Canvas");
    canvas_->gameObject()->AddComponent<Canvas>();
  }

  // An image of `size` centred at `at` pixels from the screen centre (1920 x 1080: the centre is
  // (960, 540)) under `parent` (the canvas when null).
  RectTransform& Box(const char* name, Vector2 at, Vector2 size = {100, 100}, RectTransform* parent = nullptr) {
    // With the default size at {0, 0} the box covers x 910..1010 and y 490..590, which is the base
    // for the points used in the tests.
    RectTransform& r = NewRect(name, parent ? parent : canvas_);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(at);
    r.gameObject()->AddComponent<Image>();
    return r;
  }
  template <class T>
  Handle<T> Record(RectTransform& r, const char* name) {
    // Passes the shared log and a name to the recorder; several recorders may sit on one object
    // under different names.
    return r.gameObject()->AddComponent<T>(log_, name);
  }
  static Input& In() { return Engine::Get().input(); }
  std::string Hit(Vector2 p) {
    RaycastResult r = EventSystem::Raycast(p);
    return r.gameObject ? r.gameObject->name() : "";
  }

  RectTransform* canvas_ = nullptr;
  std::shared_ptr<Events> log_ = std::make_shared<Events>();
};

TEST_F(EventSystemTest, RaycastFindsTheTopmostTargetThatLetsThePointThrough) {
  // A second canvas over part of the first one; each case changes the scene, then looks at a point.
  RectTransform& other = NewRect("Other");
  auto otherCanvas = other.gameObject()->AddComponent<Canvas>();
  Box("Back", {0, 0}, {400, 400});
  RectTransform& front = Box("Front", {0, 0});
  RectTransform& frontChild = Box("FrontChild", {0, 0}, {20, 20}, &front);
  Box("Overlay", {50, 0}, {100, 100}, &other);  // x 960..1060
  Frame();

  struct Case {
    const char* what;
    std::function<void()> change;
    Vector2 point;
    const char* expected;
  };
  const Case cases[] = {
      {"later sibling above earlier", [] {}, {920, 540}, "Front"},
      {"child above its parent", [] {}, {955, 540}, "FrontChild"},
      {"only the back one there", [] {}, {960 - 150, 540}, "Back"},
      {"nothing there", [] {}, {10, 10}, ""},
      {"canvas enabled later draws on top at equal order", [] {}, {1000, 540}, "Overlay"},
      {"higher sorting order on top", [&] { canvas_->gameObject()->GetComponent<Canvas>()->SetSortingOrder(1); },
       {1000, 540}, "Front"},
      {"not a raycast target: passed over",
       [&] { frontChild.gameObject()->GetComponent<Image>()->SetRaycastTarget(false); }, {955, 540}, "Front"},
      {"a refusing filter lets the one below be hit", [&] { front.gameObject()->AddComponent<Refuser>(); },
       {955, 540}, "Back"},
      {"inactive canvas: its graphics are not hit", [&] { otherCanvas->gameObject()->SetActive(false); },
       {1050, 540}, "Back"},
  };
  // The changes pile up, so the order of the cases matters. At (955, 540) FrontChild is hit first;
  // once it is no raycast target Front is hit, and once Front refuses as well, Back is.
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(Hit(c.point), c.expected) << c.what;
  }
}

TEST_F(EventSystemTest, RaycastResultGivesTheWorldPointOnTheRectangle) {
  Box("Target", {0, 0});
  Frame();
  // 10 pixels off the centre on both axes, so a result that merely gave the middle of the
  // rectangle would fail.
  RaycastResult r = EventSystem::Raycast({970, 530});
  ASSERT_TRUE(r.isValid());
  EXPECT_EQ(r.worldPosition, (Vector3{970, 530, 0}));
  EXPECT_EQ(r.screenPosition, (Vector2{970, 530}));
  EXPECT_FALSE(r.eventCamera) << "an overlay canvas has no event camera";
}

TEST_F(EventSystemTest, ACameraCanvasIsHitThroughItsCameraAndTheOverlayStaysOnTop) {
  ObjectHandle camObject = Engine::Get().CreateObject("Camera");
  auto cam = camObject->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  // The camera stands at z -10 and the canvas plane lies 100 in front of it, which gives the z of
  // 90 expected below.
  camObject->transform().SetPosition({0, 0, -10});
  RectTransform& world = NewRect("CameraCanvas");
  auto worldCanvas = world.gameObject()->AddComponent<Canvas>();
  worldCanvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  worldCanvas->SetWorldCamera(cam);
  worldCanvas->SetSortingOrder(5);  // a higher order does not lift it over an overlay
  Box("Seen", {0, 0}, {200, 200}, &world);
  Box("Front", {200, 0});  // overlay, x 1110..1210
  Frame();

  RaycastResult r = EventSystem::Raycast({1000, 540});
  ASSERT_TRUE(r.isValid());
  EXPECT_EQ(r.gameObject->name(), "Seen");
  EXPECT_EQ(r.eventCamera.Get(), cam.Get());
  EXPECT_NEAR(r.worldPosition.z, 90, 1e-3) << "on the canvas plane, planeDistance in front of the camera";
  EXPECT_EQ(Hit({1150, 540}), "Front");
  EXPECT_EQ(Hit({1040, 540}), "Seen");

  auto drag = Record<DragRecorder>(world, "w");  // the canvas object itself handles the drag
  In().Press(1000, 540);
  Frame();
  // 60 pixels from the press, well past the threshold of 10, so OnDrag runs in this frame and
  // fills lastDrag.
  In().Move(1000, 600);
  Frame();
  EXPECT_EQ(drag->lastDrag.pressEventCamera(), cam.Get());
}

// The enter is sent before the down, so it is logged. The down then destroys the object, and its
// dead handle is dropped from the entered objects, so no exit follows. The down stops at the
// object that handles it, so the parent was never pressed.
TEST_F(EventSystemTest, AnObjectDestroyedByItsHandlerIsDroppedFromThePointer) {
  RectTransform& parent = Box("Parent", {0, 0}, {400, 400});
  RectTransform& doomed = Box("Doomed", {0, 0}, {100, 100}, &parent);
  doomed.gameObject()->AddComponent<SelfDestroyer>();
  Record<HoverRecorder>(doomed, "doomed");
  Record<ClickRecorder>(parent, "parent");
  Frame();
  In().Press(960, 540);
  Frame();
  In().Release();
  Frame();
  // The parent is under the pointer now: it gets no up (it was not pressed) and no click.
  EXPECT_THAT(*log_, ::testing::ElementsAre("doomed:enter"));
}

TEST_F(EventSystemTest, ClickSequenceAndSmallMovesKeepTheClick) {
  RectTransform& b = Box("Button", {0, 0});
  Record<HoverRecorder>(b, "b");
  Record<ClickRecorder>(b, "b");
  Record<DragRecorder>(b, "b");
  Frame();

  In().Press(960, 540);
  Frame();
  // The enter comes before the down because the press first updates the hover state, and the
  // potential drag is announced last.
  EXPECT_THAT(*log_, ::testing::ElementsAre("b:enter", "b:down", "b:init"));
  log_->clear();
  In().Move(965, 545);  // within the 10-pixel threshold
  Frame();
  EXPECT_TRUE(log_->empty());
  In().Release();
  Frame();
  // The exit after the click is expected although the pointer never moved off: a lifted finger is
  // over nothing.
  EXPECT_THAT(*log_, ::testing::ElementsAre("b:up", "b:click", "b:exit"));
}

TEST_F(EventSystemTest, ReleaseOutsideThePressedObjectGivesNoClick) {
  RectTransform& b = Box("Button", {0, 0});
  Record<ClickRecorder>(b, "b");
  Frame();
  In().Press(960, 540);
  Frame();
  // The up still arrives because it goes to the pressed object, wherever the pointer is. The click
  // needs a click handler under the release point, and there is none at (200, 200).
  In().Release(200, 200);
  Frame();
  EXPECT_THAT(*log_, ::testing::ElementsAre("b:down", "b:up"));
}

// The cell takes the down and the list around it takes the drag, so two objects compete for one
// pointer.
TEST_F(EventSystemTest, DragPastTheThresholdBeginsAndDragsInOneFrameAndTakesTheClick) {
  RectTransform& list = Box("List", {0, 0}, {400, 400});
  RectTransform& cell = Box("Cell", {0, 0}, {100, 100}, &list);
  Record<DragRecorder>(list, "list");
  Record<ClickRecorder>(cell, "cell");
  Frame();

  In().Press(960, 540);
  Frame();
  EXPECT_THAT(*log_, ::testing::ElementsAre("cell:down", "list:init"));
  log_->clear();
  In().Move(960, 549);  // 9 pixels: not yet
  Frame();
  EXPECT_TRUE(log_->empty());
  In().Move(960, 552);
  Frame();
  // The moved distance is 12 pixels: 144 against a threshold of 100 in squares. The cell gets its
  // up between begin and drag, when it loses the press.
  EXPECT_THAT(*log_, ::testing::ElementsAre("list:begin", "cell:up", "list:drag"));
  log_->clear();
  In().Move(960, 540);  // back over the cell: the click stays lost
  Frame();
  In().Release();
  Frame();
  // The list is both the drag target and the nearest drop handler under the pointer, so it gets
  // the drop as well, before the end of its drag.
  EXPECT_THAT(*log_, ::testing::ElementsAre("list:drag", "list:drop", "list:end"));
}

TEST_F(EventSystemTest, DragEventDataCarriesPositionsAndThePressRaycast) {
  RectTransform& list = Box("List", {0, 0}, {400, 400});
  auto drag = Record<DragRecorder>(list, "list");
  Frame();
  In().Press(960, 540, 3);
  Frame();
  // 20 and 10 pixels give 500 in squares, past 100, so the drag begins here and the next move is a
  // plain drag step.
  In().Move(980, 530, 3);
  Frame();
  In().Move(990, 520, 3);
  Frame();
  const PointerEventData& e = drag->lastDrag;
  EXPECT_EQ(e.pointerId, 3);
  EXPECT_EQ(e.position, (Vector2{990, 520}));
  // Only the last step, from (980, 530) to (990, 520), not the whole way from the press.
  EXPECT_EQ(e.delta, (Vector2{10, -10}));
  EXPECT_EQ(e.pressPosition, (Vector2{960, 540}));
  EXPECT_TRUE(e.dragging);
  EXPECT_EQ(e.button, PointerEventData::InputButton::Left);
  // Asserted, not merely expected, because the next line dereferences the handle.
  ASSERT_TRUE(e.pointerPressRaycast.gameObject);
  EXPECT_EQ(e.pointerPressRaycast.gameObject->name(), "List");
  EXPECT_EQ(e.pointerPressRaycast.worldPosition, (Vector3{960, 540, 0}));
  // Null because the list lies on an overlay canvas, which is hit without a camera.
  EXPECT_EQ(e.pressEventCamera(), nullptr);
}

TEST_F(EventSystemTest, DragThresholdIsASetting) {
  RectTransform& list = Box("List", {0, 0}, {400, 400});
  Record<DragRecorder>(list, "list");
  Frame();
  EventSystem::current()->SetPixelDragThreshold(30);
  In().Press(960, 540);
  Frame();
  // 20 pixels would start a drag at the default of 10 but not at 30.
  In().Move(960, 560);
  Frame();
  EXPECT_THAT(*log_, ::testing::ElementsAre("list:init"));
  // Exactly 30 pixels from the press: reaching the threshold is enough.
  In().Move(960, 570);
  Frame();
  EXPECT_THAT(*log_, ::testing::ElementsAre("list:init", "list:begin", "list:drag"));
  EXPECT_THROW(EventSystem::current()->SetPixelDragThreshold(-1), std::invalid_argument);
}

// Panel covers x 760..1160, A 810..910 and B 1010..1110, so x 960 lies on the panel between the
// two. No object here handles drags, so the long moves cause only enters and exits.
TEST_F(EventSystemTest, EnterAndExitFollowThePointerAcrossObjects) {
  RectTransform& panel = Box("Panel", {0, 0}, {400, 200});
  RectTransform& a = Box("A", {-100, 0}, {100, 100}, &panel);
  RectTransform& b = Box("B", {100, 0}, {100, 100}, &panel);
  Record<HoverRecorder>(panel, "panel");
  Record<HoverRecorder>(a, "a");
  Record<HoverRecorder>(b, "b");
  Frame();

  struct Step {
    Vector2 to;
    std::vector<std::string> events;
  };
  In().Press(860, 540);
  Frame();
  // The pointer comes into both at once, and the outer object hears of it first.
  EXPECT_THAT(*log_, ::testing::ElementsAre("panel:enter", "a:enter"));
  const Step steps[] = {
      {{870, 540}, {}},                          // still over A
      {{1060, 540}, {"a:exit", "b:enter"}},      // the panel stays entered
      {{960, 540}, {"b:exit"}},                  // over the panel between them
      {{100, 100}, {"panel:exit"}},              // off everything
      {{1060, 540}, {"panel:enter", "b:enter"}}  // back in
  };
  // All steps belong to one held touch, so each starts from what the step before left entered.
  for (const Step& s : steps) {
    log_->clear();
    In().Move(s.to.x, s.to.y);
    Frame();
    EXPECT_EQ(*log_, s.events) << "moving to " << s.to.x << ", " << s.to.y;
  }
  log_->clear();
  In().Release();
  Frame();
  // Lifting the finger leaves everything entered, the inner object first.
  EXPECT_THAT(*log_, ::testing::ElementsAre("b:exit", "panel:exit"));
}

// The label has no handler, so the search goes up to the row and ends there: the outer box, which
// could handle the same events, gets none.
TEST_F(EventSystemTest, EventsGoToTheNearestHandlingParentAndEveryHandlerThereInOrder) {
  RectTransform& outer = Box("Outer", {0, 0}, {600, 600});
  RectTransform& row = Box("Row", {0, 0}, {400, 400}, &outer);
  RectTransform& label = Box("Label", {0, 0}, {100, 100}, &row);
  Record<ClickRecorder>(outer, "outer");
  Record<ClickRecorder>(row, "row1");
  auto off = Record<ClickRecorder>(row, "off");
  Record<ClickRecorder>(row, "row2");
  // Disabled after it was added, so it sits between two live recorders and shows that skipping it
  // does not stop those behind it.
  off->SetEnabled(false);
  (void)label;
  Frame();
  In().Press(960, 540);
  In().Release();
  Frame();
  // The press and the release were queued together, so two frames are run to see both handled.
  Frame();
  EXPECT_THAT(*log_, ::testing::ElementsAre("row1:down", "row2:down", "row1:up", "row2:up", "row1:click", "row2:click"));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  RectTransform& b = Box("Button", {0, 0});
  // Added before the recorder, so it runs first in component order and its exception would hide
  // the recorder's events if it were not caught.
  b.gameObject()->AddComponent<Thrower>();
  Record<ClickRecorder>(b, "b");
  Frame();
  // Has to exist before the press, as the exception is logged while that frame runs.
  LogCapture capture;
  In().Press(960, 540);
  Frame();
  In().Release();
  Frame();
  EXPECT_THAT(*log_, ::testing::ElementsAre("b:down", "b:up", "b:click"));
  EXPECT_TRUE(capture.Contains(LogType::Exception, "handler failed"));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractable) {
  RectTransform& r = Box("Button", {0, 0});
  auto button = r.gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick()->AddListener([&] { ++clicks; });
  Frame();
  // Needs no capture because In() is static. It always presses and releases on the same spot, so
  // only the state of the button decides whether a click counts.
  auto click = [] {
    In().Press(960, 540);
    In().Release();
    Frame();
    Frame();
  };
  click();
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  click();
  EXPECT_EQ(clicks, 1);
  // Made interactable again first, so that in the last round only the disabled component can be
  // what stops the click.
  button->SetInteractable(true);
  button->SetEnabled(false);
  click();
  EXPECT_EQ(clicks, 1);
}

// The 20-pixel move begins the drag on the list, and the cell gets its up at that moment. With the
// log cleared afterwards, disabling has only the end of the drag and the exit left to send.
TEST_F(EventSystemTest, DisablingTheSystemMidDragEndsTheDragWithoutAClick) {
  RectTransform& list = Box("List", {0, 0}, {400, 400});
  RectTransform& cell = Box("Cell", {0, 0}, {100, 100}, &list);
  Record<DragRecorder>(list, "list");
  Record<HoverRecorder>(cell, "cell");
  Record<ClickRecorder>(cell, "cell");
  Frame();
  In().Press(960, 540);
  Frame();
  In().Move(960, 560);
  Frame();
  log_->clear();
  EventSystem::current()->SetEnabled(false);
  // Checked without running a frame: the events are sent from within SetEnabled itself.
  EXPECT_THAT(*log_, ::testing::ElementsAre("list:end", "cell:exit"));
  log_->clear();
  In().Release();
  Frame();
  // The finger is lifted only now, and with no current system nobody reacts to it.
  EXPECT_TRUE(log_->empty());
}

// A covers x 710..810 and B 1110..1210, and the last argument of Press is the pointer id. B is
// clicked while A is still held, so one pointer's release must leave the other's press alone.
TEST_F(EventSystemTest, TwoPointersPressAndClickOnTheirOwn) {
  RectTransform& a = Box("A", {-200, 0});
  RectTransform& b = Box("B", {200, 0});
  Record<ClickRecorder>(a, "a");
  Record<ClickRecorder>(b, "b");
  Frame();
  In().Press(760, 540, 0);
  In().Press(1160, 540, 1);
  Frame();
  In().Release(1);
  Frame();
  In().Release(200, 200, 0);  // off A: no click for pointer 0
  Frame();
  // A's up comes last and without a click, though B's click went through in between.
  EXPECT_THAT(*log_, ::testing::ElementsAre("a:down", "b:down", "b:up", "b:click", "a:up"));
}

TEST_F(EventSystemTest, WithoutAnEnabledEventSystemNothingIsSent) {
  RectTransform& b = Box("Button", {0, 0});
  Record<ClickRecorder>(b, "b");
  Frame();
  EventSystem::current()->SetEnabled(false);
  // The fixture creates just one event system, so disabling it leaves no other to take over.
  EXPECT_EQ(EventSystem::current(), nullptr);
  In().Press(960, 540);
  In().Release();
  Frame();
  Frame();
  EXPECT_TRUE(log_->empty());
}

}  // namespace
}  // namespace qz::engine
