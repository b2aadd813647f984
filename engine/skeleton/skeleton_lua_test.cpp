// The skeleton components and their animation state as scripts use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/application.h"
#include "engine/assets/asset_classes.h"
#include "engine/engine_classes.h"
#include "engine/engine_vm_test_support.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_classes.h"
#include "engine/temp_folder_test_support.h"
#include "engine/ui/ui_classes.h"

namespace Spine::Unity {
namespace {

// Runs scripts against a real engine and a small skeleton file written to a temporary folder, so
// loading, bindings and frame updates are tested together.
class SkeletonLuaTest : public qz::engine::testing::EngineVmTest {
 protected:
  void SetUp() override {
    EngineVmTest::SetUp();
    std::filesystem::create_directories(folder.path() / "Resources" / "spine");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before a script loads it. The three animations cover a plain one, one with a keyed event
    // halfway through, and one of zero length.
    std::ofstream(folder.path() / "Resources" / "spine" / "dealer.skel.json")
        << R"js({"animations": {"idle": {"duration": 1}, "win": {"duration": 0.5, "events": [{"name": "coin",
               "time": 0.25, "int": 3, "float": 1.5, "string": "gold"}]}, "flash": {"duration": 0}}})js";
    qz::engine::Application::SetAppFolder(folder.path().string());
    // SkeletonGraphic inherits the fields of MaskableGraphic, so the skeleton classes come after
    // the interface classes. The script bindings below keep the same order.
    qz::engine::RegisterEngineClasses();
    qz::engine::RegisterAssetClasses();
    qz::engine::RegisterEngineUiClasses();
    RegisterSkeletonClasses();
    StartVm({&qz::engine::RegisterAssetsLua, &qz::engine::RegisterEngineUiLua, &RegisterSkeletonLua});
    // Record makes a listener that logs its kind and the animation's name, such as "end:win". Log
    // returns the entries joined by spaces and empties the list, so each check sees only what
    // happened since the last one.
    vm->DoString(R"(
      log = {}
      function Record(kind) return function(e) log[#log + 1] = kind .. ":" .. e.Animation.Name end end
      function Log() local s = table.concat(log, " "); log = {}; return s end
      function Watch(e)
        e:Start("+", Record("start")); e:Interrupt("+", Record("interrupt"))
        e:End("+", Record("end")); e:Complete("+", Record("complete"))
        return e
      end
    )");
  }
  // Steps the whole engine, so a component is advanced through its own Update() and not by a
  // direct call.
  static void Frame(float dt) { qz::engine::Engine::Get().Step(dt); }

  qz::engine::TestFolder folder;
};

TEST_F(SkeletonLuaTest, GraphicPlaysTracksAndScriptsHearTheEntryEvents) {
  // The component wakes inside AddComponent, before it has data, so it has no state at first.
  // Initialize(false) is enough afterwards, because there is no state to keep.
  vm->DoString(R"(
    local go = GameObject("Dealer")
    g = go:AddComponent("SkeletonGraphic")
    noState = g.AnimationState == nil and not g:IsValid()
    g.skeletonDataAsset = Resources.Load("spine/dealer", "SkeletonDataAsset")
    g:Initialize(false)
    st = g.AnimationState
    win = Watch(st:SetAnimation(0, "win", false))
    idle = Watch(st:AddAnimation(0, "idle", true, 0))
  )");
  EXPECT_TRUE(Eval<bool>("noState"));
  EXPECT_EQ(Str("g"), Str("g:GetComponent('SkeletonGraphic')"));
  EXPECT_TRUE(Eval<bool>("SkeletonGraphic == Spine.Unity.SkeletonGraphic and CS.Spine.AnimationState == Spine.AnimationState"));
  // A delay of 0 queues idle for the end of win, so it reads back as win's duration, 0.5.
  EXPECT_EQ(Eval<float>("idle.Delay"), 0.5f);
  Frame(0.25f);
  // No start:win is expected, because Watch adds its listeners only after SetAnimation has
  // returned. The coin event keyed at 0.25 isn't logged either, as Watch doesn't listen to Event.
  EXPECT_EQ(Eval<std::string>("Log()"), "");
  Frame(0.5f);  // win ends at 0.5: idle takes over with 0.25 played
  EXPECT_EQ(Eval<std::string>("Log()"), "complete:win interrupt:win end:win start:idle");
  EXPECT_FLOAT_EQ(Eval<float>("st:GetCurrent(0).TrackTime"), 0.25f);
  EXPECT_TRUE(Eval<bool>("st:GetCurrent(0) == idle and win.IsComplete and not idle.IsComplete and idle.Loop"));
  // Brings idle from 0.25 to 1.0, its full duration. It loops, so it completes but neither ends
  // nor leaves the track.
  Frame(0.75f);
  EXPECT_EQ(Eval<std::string>("Log()"), "complete:idle");
  vm->DoString("st:ClearTracks()");
  // Clearing raises End alone; Interrupt is heard only when another entry takes over.
  EXPECT_EQ(Eval<std::string>("Log()"), "end:idle");
}

// A frozen graphic ignores its frame updates and Update(dt); its time scale multiplies both.
TEST_F(SkeletonLuaTest, FreezeAndTimeScale) {
  vm->DoString(R"(
    g = GameObject("Dealer"):AddComponent("SkeletonGraphic")
    g.skeletonDataAsset = Resources.Load("spine/dealer", "SkeletonDataAsset")
    g:Initialize(true)
    e = g.AnimationState:SetAnimation(1, "idle", true)
    g.freeze = true
  )");
  Frame(0.5f);
  // Neither the frame of 0.5 nor this direct call may move the entry while the graphic is frozen.
  vm->DoString("g:Update(0.5)");
  EXPECT_FLOAT_EQ(Eval<float>("e.TrackTime"), 0.0f);
  // The component's and the state's time scales multiply: 0.25 x 2 x 0.5 = 0.25.
  vm->DoString("g.freeze = false; g.timeScale = 2; g.AnimationState.TimeScale = 0.5; g:Update(0.25)");
  EXPECT_FLOAT_EQ(Eval<float>("e.TrackTime"), 0.25f);
  Frame(0.5f);
  // The frame adds 0.5 x 2 x 0.5 = 0.5 to the 0.25 already played.
  EXPECT_FLOAT_EQ(Eval<float>("e.TrackTime"), 0.75f);
}

// Exceptions thrown in C++ must arrive as script errors with their message intact, whether they
// come from the state, the event binding or a property setter.
TEST_F(SkeletonLuaTest, ErrorsReachTheScript) {
  vm->DoString(R"(
    g = GameObject("Dealer"):AddComponent("SkeletonGraphic")
    g.skeletonDataAsset = Resources.Load("spine/dealer", "SkeletonDataAsset")
    g:Initialize()
    st = g.AnimationState
  )");
  EXPECT_NE(LuaErrorOf("st:SetAnimation(0, 'walk', true)", "none").find("Animation not found: walk"), std::string::npos);
  EXPECT_NE(LuaErrorOf("st:SetAnimation(-1, 'idle', true)", "none").find("trackIndex -1 is outside 0..1023"),
            std::string::npos);
  EXPECT_NE(LuaErrorOf("st:SetAnimation(0, 'idle', true):Complete('+=', print)", "none")
                .find("event operation must be \"+\" or \"-\""),
            std::string::npos);
  EXPECT_NE(LuaErrorOf("g.timeScale = -1", "none").find("timeScale must be a finite number >= 0"), std::string::npos);
}

// Keyed events reach the script with the entry and the event's values.
TEST_F(SkeletonLuaTest, ScriptsHearKeyedEvents) {
  vm->DoString(R"(
    a = GameObject("Dealer"):AddComponent("SkeletonAnimation")
    a.skeletonDataAsset = Resources.Load("spine/dealer", "SkeletonDataAsset")
    a:Initialize()
    local e = a.AnimationState:SetAnimation(0, "win", true)
    e:Event("+", function(entry, ev)
      log[#log + 1] = string.format("%s@%s %s %d %.1f %s %s", entry.Animation.Name, ev.Time, ev.Data.Name, ev.Int,
                                    ev.Float, ev.String, ev:ToString())
    end)
  )");
  // Passes the key at 0.25 in the first round.
  Frame(0.3f);
  // Track time is now 0.8. The second round began at 0.5, so its key falls at 0.75 and is passed
  // as well. The event still reports 0.25, its time within the animation.
  Frame(0.5f);
  EXPECT_EQ(Eval<std::string>("Log()"), "win@0.25 coin 3 1.5 gold coin win@0.25 coin 3 1.5 gold coin");
}

// "-" removes the very function "+" added; a zero-length entry completes in Update(0).
TEST_F(SkeletonLuaTest, RemovedListenerIsNotCalled) {
  // Each call of Record makes a new function, so drop is kept in a local; removing Record("drop")
  // would match nothing.
  vm->DoString(R"(
    g = GameObject("Dealer"):AddComponent("SkeletonGraphic")
    g.skeletonDataAsset = Resources.Load("spine/dealer", "SkeletonDataAsset")
    g:Initialize()
    local e = g.AnimationState:SetAnimation(0, "flash", false)
    local keep, drop = Record("keep"), Record("drop")
    e:Complete("+", keep); e:Complete("+", drop); e:Complete("-", drop)
    g:Update(0)
  )");
  EXPECT_EQ(Eval<std::string>("Log()"), "keep:flash");
}

// A copy takes the data, freeze and time scale, and plays on a state of its own.
TEST_F(SkeletonLuaTest, CopyHasItsOwnState) {
  // The copy is valid without a call to Initialize on it, yet its track 0 is empty: the data is
  // carried over, the playing entry isn't.
  vm->DoString(R"(
    g = GameObject("Dealer"):AddComponent("SkeletonGraphic")
    g.skeletonDataAsset = Resources.Load("spine/dealer", "SkeletonDataAsset")
    g.timeScale = 3
    g.freeze = true
    g:Initialize()
    g.AnimationState:SetAnimation(0, "idle", true)
    c = Object.Instantiate(g)
    copied = c.timeScale == 3 and c.freeze and c:IsValid() and c.AnimationState ~= g.AnimationState
      and c.AnimationState:GetCurrent(0) == nil
  )");
  EXPECT_TRUE(Eval<bool>("copied"));
}

// A scene's skeleton animation gets its data and time scale from the file and runs in world space.
TEST_F(SkeletonLuaTest, SceneSkeletonAnimationTakesItsFields) {
  // The file uses the short type name and gives the asset by its path under Resources, without the
  // extension.
  qz::engine::Engine::Get().LoadScene(
      std::string(R"js({"objects": [{"name": "Table", "components": [{"type": "SkeletonAnimation",
         "fields": {"skeletonDataAsset": "spine/dealer", "timeScale": 2}}]}]})js"),
      "scene.json");
  // No Initialize here: the state comes from Awake, so the fields must already be set when the
  // component wakes.
  vm->DoString(R"(
    a = GameObject.Find("Table"):GetComponent("SkeletonAnimation")
    e = a.state:SetAnimation(0, "idle", false)
    same = a.state == a.AnimationState and a:IsValid()
  )");
  EXPECT_TRUE(Eval<bool>("same"));
  Frame(0.25f);
  // One frame of 0.25 at time scale 2 plays 0.5.
  EXPECT_FLOAT_EQ(Eval<float>("e.TrackTime"), 0.5f);
  // rfind from position 0 tests only the start of the string, so whatever follows the class name
  // doesn't matter.
  EXPECT_EQ(Str("a").rfind("Spine.Unity.SkeletonAnimation: ", 0), 0u);
}

}  // namespace
}  // namespace Spine::Unity
