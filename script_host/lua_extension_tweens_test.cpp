// The tween shortcuts of LuaUsage.LuaExtension as scripts call them: as methods and as statics.
#include "script_host/lua_extension_tweens.h"

#include <gtest/gtest.h>

#include "engine/tween/tween_lua.h"
#include "engine/ui/ui_classes.h"
#include "script_host/bridge_test_support.h"
#include "script_host/lua_extension_tweens_lua.h"

namespace LuaUsage {
namespace {

// Runs each script against a fresh tween runtime and moves time by hand, so a position can be
// checked at an exact moment. Callbacks made with note() leave their names in log, and logged()
// joins them in the order they ran.
class LuaExtensionTweensTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    // The bindings are added before the base SetUp, with the tween types ahead of the shortcuts
    // that extend them.
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineUiLua);
    qz::lua::Bindings::Add(&DG::Tweening::RegisterTweenLua);
    qz::lua::Bindings::Add(&RegisterLuaExtensionTweensLua);
    BridgeTest::SetUp();
    qz::engine::RegisterEngineUiClasses();
    // DOTween is reached through static functions, so its state would outlive a test; the reset
    // here and in TearDown keeps the tests apart.
    DG::Tweening::DOTween::ResetForTests();
    // These are globals on purpose: each later Run is a separate chunk and could not see locals.
    Run(R"(
      T = DG.Tweening
      X = LuaUsage.LuaExtension
      box = GameObject("Box").transform
      log = {}
      function note(s) return function() log[#log + 1] = s end end
      function logged() return table.concat(log, ",") end
    )");
  }
  void TearDown() override {
    // Tweens may hold script callbacks, so they are dropped before the base takes its part down.
    DG::Tweening::DOTween::ResetForTests();
    BridgeTest::TearDown();
  }
  // Four default frames make one second, and 0.25 is exact in binary, so the sums carry no
  // rounding error.
  static void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // The expression is stored in a global first, because Get reads a global by name.
  template <class T>
  T Eval(const std::string& expr) {
    Run("__value = " + expr);
    return Get<T>("__value");
  }
  // An empty string means the code ran without an error; otherwise the result is the message
  // caught by pcall.
  std::string Error(const std::string& code) {
    Run("ok, err = pcall(function() " + code + " end)");
    return Get<bool>("ok") ? "" : Get<std::string>("err");
  }
};

// SetAutoKill(false) keeps the tween alive after Complete(), so the third group can show a tween
// that is active and complete at once.
TEST_F(LuaExtensionTweensTest, QueriesOnTweensAndTheirStaticForms) {
  Run(R"(
    tw = box:DOLocalMoveX(4, 1):SetAutoKill(false)
    a = {tw:LEIsActive(), tw:LEIsBackwards(), tw:LEIsComplete()}
    tw:PlayBackwards()
    b = {X.LEIsActive(tw), X.LEIsBackwards(tw), X.LEIsComplete(tw)}
    tw:Complete()
    c = {tw:LEIsActive(), tw:LEIsBackwards(), tw:LEIsComplete()}
    tw:Kill()
    d = {tw:LEIsActive(), tw:LEIsComplete()}
    none = {X.LEIsActive(nil), X.LEIsBackwards(nil), X.LEIsComplete(nil)}
    local seq = T.DOTween.Sequence()
    s = {seq:LEIsActive(), seq:LEIsComplete()}
    local function str(t) local o = {} for i, v in ipairs(t) do o[i] = tostring(v) end return table.concat(o, " ") end
    all = str(a) .. "|" .. str(b) .. "|" .. str(c) .. "|" .. str(d) .. "|" .. str(none) .. "|" .. str(s)
  )");
  // The groups are a, b, c, d, none and s in that order. The fourth, "false true", shows that a
  // killed tween is inactive but still reports the completion it had reached.
  EXPECT_EQ(Eval<std::string>("all"),
            "true false false|true true false|true false true|false true|false false false|true false");
}

TEST_F(LuaExtensionTweensTest, KillTweenerKillsWithoutCompletingAndTryKillSaysWhetherItDid) {
  Run(R"(
    tw = box:DOLocalMoveX(4, 1):SetEase(T.Ease.Linear):OnComplete(note("complete")):OnKill(note("kill"))
  )");
  // Half a second of a linear one-second move from 0 to 4 leaves x at 2, short of completion.
  Frames(2);
  Run(R"(
    tw:LEKillTweener()
    killed = {tw:LEIsActive(), tw:LEIsComplete(), tw:IsPlaying()}
    again = tw:LETryKillTweener()
    absent = X.LETryKillTweener(nil)
    X.LEKillTweener(nil)
    other = box:DOLocalMoveY(4, 1):OnKill(note("other kill"))
    first = X.LETryKillTweener(other)
    second = other:LETryKillTweener()
  )");
  // A tween still alive would move on in these frames, so x staying at 2 and y at 0 prove that
  // both are dead.
  Frames(2);
  EXPECT_FALSE(Eval<bool>("killed[1]"));
  EXPECT_FALSE(Eval<bool>("killed[2]"));
  EXPECT_FALSE(Eval<bool>("killed[3]"));
  EXPECT_FALSE(Eval<bool>("again"));
  EXPECT_FALSE(Eval<bool>("absent"));
  EXPECT_TRUE(Eval<bool>("first"));
  EXPECT_FALSE(Eval<bool>("second"));
  // Neither OnComplete nor a second OnKill was logged, although each tween got a further kill
  // call.
  EXPECT_EQ(Eval<std::string>("logged()"), "kill,other kill");
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 2.0f);
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.y"), 0.0f);
}

TEST_F(LuaExtensionTweensTest, SettingsChainOnTweenersAndSequences) {
  Run(R"(
    tw = box:DOLocalMoveX(4, 1)
    same = tw:LEDelay(0.5):LESetEase(T.Ease.Linear):LESetLoops(2, T.LoopType.Yoyo):LEOnComplete(note("tw")) == tw
    seq = T.DOTween.Sequence():Append(box:DOLocalMoveY(2, 1):SetEase(T.Ease.Linear))
    sameSeq = X.LESetLoops(X.LEDelay(seq, 0.5), 2, T.LoopType.Restart):LEOnComplete(note("seq")) == seq
    seqKind = getmetatable(seq:LESetEase(T.Ease.Linear)).__name
    noEase = X.LESetEase(nil, T.Ease.Linear)
    noLook = X.LESetLookAt(nil, 1)
    noDelay = X.LEDelay(nil, 1)
  )");
  // Comparing with == shows that the chain ends in the very tween it began with, not a new one.
  EXPECT_TRUE(Eval<bool>("same"));
  EXPECT_TRUE(Eval<bool>("sameSeq"));
  // The shortcuts return the base Tween pointer, yet the script still gets a Sequence and can go
  // on calling sequence methods.
  EXPECT_EQ(Eval<std::string>("seqKind"), "DG.Tweening.Sequence");
  EXPECT_TRUE(Eval<bool>("noEase == nil and noLook == nil and noDelay == nil"));
  Frames(4);  // delay, then half way
  // After 1 s, 0.5 s went to the delay and 0.5 s to the move: x is half of 4 and y half of 2.
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 2.0f);
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.y"), 1.0f);
  // Ten frames make 2.5 s, which is the 0.5 s delay plus two loops of 1 s, so both tweens end here
  // and each OnComplete runs once, not once per loop.
  Frames(6);
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 0.0f);  // the yoyo came back
  EXPECT_EQ(Eval<std::string>("logged()"), "tw,seq");
  // The runtime's C++ exceptions reach the script as ordinary errors that pcall can catch.
  EXPECT_NE(Error("box:DOLocalMoveX(1, 1):LEDelay(-1)").find("tween delay must be 0 or more"), std::string::npos);
  EXPECT_NE(Error("box:DOLocalMoveX(1, 1):LESetLoops(-2, T.LoopType.Yoyo)").find("loops"), std::string::npos);
}

TEST_F(LuaExtensionTweensTest, LookAheadOnPathTweenersOnly) {
  Run(R"(
    path = box:DOLocalPath({Vector3(0, 0, 4), Vector3(4, 0, 4)}, 8):SetEase(T.Ease.Linear)
    same = path:LESetLookAt(0) == path
    plain = box:DOScale(2, 1)
    missing = plain.LESetLookAt == nil
  )");
  EXPECT_TRUE(Eval<bool>("same"));
  EXPECT_TRUE(Eval<bool>("missing"));
  // The two legs are 4 units each, so 8 units in 8 s is one unit per second, and 1 s puts the box
  // at z = 1.
  Frames(4);  // (0, 0, 1): facing along the path
  EXPECT_NEAR(Eval<float>("box.forward.z"), 1.0f, 1e-4);
  Run("X.LESetLookAt(path, 1)");  // 1 means nearly the whole path ahead: toward the far end
  Frames(1);
  // At 1.25 s the box is at (0, 0, 1.25) and the end is (4, 0, 4). The direction is 4 in x and
  // 2.75 in z, so forward.x is 4 / sqrt(16 + 7.5625), about 0.824.
  EXPECT_NEAR(Eval<float>("box.forward.x"), Eval<float>("(4 / math.sqrt(16 + 2.75 ^ 2))"), 1e-3);
  // The method is absent on a plain tweener, and the static form refuses it by argument type.
  EXPECT_NE(Error("X.LESetLookAt(plain, 1)").find("LESetLookAt"), std::string::npos);
}

TEST_F(LuaExtensionTweensTest, DoKillCountsTheComponentsTweens) {
  Run(R"(
    local go = GameObject("Panel")
    img = go:AddComponent("Image")
    quiet = go:AddComponent("RawImage")
    box:DOLocalMoveX(4, 1):OnComplete(note("x"))
    box:DOScale(2, 1):OnComplete(note("s"))
    img:DOColor(Color(0, 0, 0, 1), 1):OnComplete(note("c"))
    none = quiet:LEDoKill(false)
    boxKilled = box:LEDoKill(false)
    imgKilled = X.LEDoKill(img, true)
    absent = X.LEDoKill(nil, false)
    boxAgain = box:LEDoKill(true)
  )");
  // The RawImage shares its object with the Image that has a running tween, so 0 shows that the
  // kill goes by component and not by object.
  EXPECT_EQ(Eval<int>("none"), 0);
  EXPECT_EQ(Eval<int>("boxKilled"), 2);
  EXPECT_EQ(Eval<int>("imgKilled"), 1);
  EXPECT_EQ(Eval<int>("absent"), 0);
  EXPECT_EQ(Eval<int>("boxAgain"), 0);
  // Only the Image was killed with isComplete true, so only its callback ran and its colour jumped
  // to the target; the two box tweens ended where they stood.
  EXPECT_EQ(Eval<std::string>("logged()"), "c");
  EXPECT_FLOAT_EQ(Eval<float>("img.color.r"), 0.0f);
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 0.0f);
}

TEST_F(LuaExtensionTweensTest, DoFadeOnEveryGraphicType) {
  Run(R"(
    local go = GameObject("Panel")
    graphics = {go:AddComponent("Image"), GameObject("R"):AddComponent("RawImage"), GameObject("T"):AddComponent("Text")}
    fades = {}
    for i, g in ipairs(graphics) do fades[i] = g:LEDoFade(0, 1) end
    staticImage = GameObject("S"):AddComponent("Image")
    static = X.LEDoFade(staticImage, 0.5, 1)
    kind = getmetatable(static).__name
  )");
  EXPECT_EQ(Eval<std::string>("kind"), "DG.Tweening.Tweener");
  Frames(2);  // the default ease, OutQuad: 1 - 0.75 of the way at half time
  // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, so a fade from 1 to 0 has reached 1 - 0.75 =
  // 0.25.
  EXPECT_FLOAT_EQ(Eval<float>("graphics[2].color.a"), 0.25f);
  EXPECT_FLOAT_EQ(Eval<float>("graphics[3].color.a"), 0.25f);
  EXPECT_FLOAT_EQ(Eval<float>("graphics[1].color.a"), 0.25f);
  // This fade covers only 0.5, so the same 0.75 gives 1 - 0.75 * 0.5 = 0.625.
  EXPECT_FLOAT_EQ(Eval<float>("staticImage.color.a"), 0.625f);
  // Unlike a nil tween, a nil graphic is an error, because the binding takes a Graphic reference.
  EXPECT_NE(Error("X.LEDoFade(nil, 0, 1)").find("LEDoFade"), std::string::npos);
  EXPECT_NE(Error("box:LEDoFade(0, 1)").find("LEDoFade"), std::string::npos);
}

}  // namespace
}  // namespace LuaUsage
