// Toggles and their groups, switched by code and clicked through the input queue.
#include "engine/ui/toggle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_test_support.h"

namespace qz::engine {
namespace {

// Builds a canvas with a group and three toggles, but leaves the toggles outside the group: a test
// picks JoinAll, RegisterToggle or neither. changes_ records what listeners heard, as index plus
// "+" for on or "-" for off.
class ToggleTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Engine::Get().CreateObject("EventSystem")->AddComponent<EventSystem>();
    RectTransform& canvas = NewRect("Canvas");
    canvas.gameObject()->AddComponent<Canvas>();
    group_ = canvas.gameObject()->AddComponent<ToggleGroup>();
    // Three 100 x 100 toggles side by side at screen x 760, 960, 1160 (y 540), all off.
    for (int i = 0; i < 3; ++i) {
      RectTransform& r = NewRect(("T" + std::to_string(i)).c_str(), &canvas);
      r.SetAnchoredPosition({-200.0f + 200.0f * static_cast<float>(i), 0});
      r.gameObject()->AddComponent<Image>();
      auto t = r.gameObject()->AddComponent<Toggle>();
      // Comes before AddListener, so switching off the initial state is not recorded.
      t->SetIsOn(false);
      t->onValueChanged()->AddListener([this, i](bool on) { changes_.push_back(std::to_string(i) + (on ? "+" : "-")); });
      toggles_.push_back(t);
    }
    changes_.clear();
  }
  // One digit per toggle in creation order, so "010" means that only T1 is on.
  std::string States() const {
    std::string s;
    for (const auto& t : toggles_) s += t->isOn() ? '1' : '0';
    return s;
  }
  // Sets the group on the toggles themselves, which also registers them, so a later switch is
  // reported to the group.
  void JoinAll() {
    for (auto& t : toggles_) t->SetGroup(group_.Get());
  }
  // Queues press and release at the same point, then runs two frames, so the click has taken
  // effect when this returns. The height is fixed at 540, the row of all three toggles.
  static void Tap(float x) {
    Engine::Get().input().Press(x, 540);
    Engine::Get().input().Release();
    Frame();
    Frame();
  }

  Handle<ToggleGroup> group_;
  std::vector<Handle<Toggle>> toggles_;
  std::vector<std::string> changes_;
};

// The click goes through SetIsOn's notifying path: both flips are heard, one on and one off.
TEST_F(ToggleTest, WithoutAGroupAClickFlipsTheToggle) {
  Frame();
  Tap(960);
  EXPECT_EQ(States(), "010");
  Tap(960);
  EXPECT_EQ(States(), "000");
  EXPECT_EQ(changes_, (std::vector<std::string>{"1+", "1-"}));
}

TEST_F(ToggleTest, ClickingThroughAGroupKeepsExactlyOneOn) {
  JoinAll();
  Frame();  // the group starts: none was on, so the first is switched on
  EXPECT_EQ(States(), "100");
  struct Case {
    float x;
    const char* states;
  };
  // The cases run in sequence and each starts from the state the last one left, so their order
  // matters.
  const Case cases[] = {{1160, "001"}, {960, "010"}, {960, "010"} /* the only one on stays on */, {760, "100"}};
  for (const Case& c : cases) {
    Tap(c.x);
    EXPECT_EQ(States(), c.states) << "tapping x " << c.x;
  }
  // The first entry comes from the group's start. The tap at 1160 then gives "0-" before "2+", and
  // the second tap at 960 adds nothing, because a refused switch is not announced.
  EXPECT_EQ(changes_, (std::vector<std::string>{"0+", "0-", "2+", "2-", "1+", "1-", "0+"}));
}

TEST_F(ToggleTest, AllowSwitchOffLetsTheLastOneGoOff) {
  group_->SetAllowSwitchOff(true);
  JoinAll();
  Frame();
  EXPECT_EQ(States(), "000") << "no toggle is forced on";
  Tap(960);
  Tap(960);
  EXPECT_EQ(States(), "000");
  EXPECT_FALSE(group_->AnyTogglesOn());
}

TEST_F(ToggleTest, AToggleJoiningOnSwitchesTheOthersOffAndDisabledOnesLeave) {
  JoinAll();
  // No frame has run, so this shows that a group switches others off even before it starts.
  toggles_[1]->SetIsOn(true);
  EXPECT_EQ(States(), "010");
  toggles_[2]->SetEnabled(false);  // leaves the group
  // T2 is out of the group while disabled, so T1 stays on beside it.
  toggles_[2]->SetIsOn(true);
  EXPECT_EQ(States(), "011");
  toggles_[2]->SetEnabled(true);  // comes back on: the others go off
  EXPECT_EQ(States(), "001");
  // T2 was put back once on enabling, not added a second time.
  EXPECT_EQ(group_->toggles().size(), 3u);
}

TEST_F(ToggleTest, EnablingTheGroupKeepsOnlyTheFirstOfSeveralOn) {
  group_->SetAllowSwitchOff(true);
  for (auto& t : toggles_) group_->RegisterToggle(*t);  // registered only: their group stays unset
  group_->RegisterToggle(*toggles_[0]);                 // twice changes nothing
  // With no group of their own, the toggles tell nobody, so two can be on at once.
  toggles_[1]->SetIsOn(true);
  toggles_[2]->SetIsOn(true);
  EXPECT_EQ(States(), "011");
  group_->SetAllowSwitchOff(false);
  group_->SetEnabled(false);
  // Enabling is what brings the group back to one toggle on: T1 comes before T2 in the list, so
  // "011" becomes "010".
  group_->SetEnabled(true);
  EXPECT_EQ(States(), "010");
  EXPECT_EQ(group_->toggles().size(), 3u);
}

TEST_F(ToggleTest, OnlyAnActiveGroupSwitchesOthersOff) {
  JoinAll();
  Frame();
  EXPECT_EQ(States(), "100");
  // Disabling the group does not remove its toggles; they still name it, and it takes up its work
  // again once enabled.
  group_->SetEnabled(false);
  Tap(960);
  EXPECT_EQ(States(), "110") << "a disabled group switches nothing";
  Tap(760);
  EXPECT_EQ(States(), "010") << "nor keeps one on";
  toggles_[2]->SetIsOn(true);
  EXPECT_EQ(States(), "011");
  group_->SetEnabled(true);  // enabling it keeps only the first of those on
  EXPECT_EQ(States(), "010");
  Tap(1160);
  EXPECT_EQ(States(), "001");
}

TEST_F(ToggleTest, RegisteringDoesNotMakeTheGroupTheToggles) {
  for (auto& t : toggles_) group_->RegisterToggle(*t);
  EXPECT_EQ(toggles_[0]->group(), nullptr);
  toggles_[0]->SetIsOn(true);
  toggles_[1]->SetIsOn(true);
  EXPECT_EQ(States(), "110") << "a toggle tells only its own group";
  // T1 was already on and stays on; the call turns off the other registered toggles, here T0.
  group_->NotifyToggleOn(*toggles_[1]);
  EXPECT_EQ(States(), "010") << "the group still switches its members";
}

// The stray toggle was never registered, so the group throws instead of switching its members.
TEST_F(ToggleTest, NotifyingAToggleOutsideTheGroupIsAnError) {
  ObjectHandle stray = Engine::Get().CreateObject("Stray");
  auto t = stray->AddComponent<Toggle>();
  EXPECT_THROW(group_->NotifyToggleOn(*t), std::invalid_argument);
}

}  // namespace
}  // namespace qz::engine
