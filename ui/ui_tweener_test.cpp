// The tween components against positions worked out by hand: frames of a quarter second, linear
// ease unless said, duration 1 s, so a tween made between frames reaches 25 %, 50 %, 75 % and 100 %
// in the next four frames.
#include "ui/ui_tweener.h"

#include <gtest/gtest.h>

#include "engine/tween/tween_test_support.h"
#include "engine/ui/rect_transform.h"
#include "ui/tween_position.h"
#include "ui/tween_position_add.h"
#include "ui/tween_rotation.h"
#include "ui/tween_scale.h"
#include "ui/ui_components.h"

namespace {

using DG::Tweening::Ease;
using DG::Tweening::LoopType;
using qz::engine::Engine;
using qz::engine::Handle;
using qz::engine::ObjectHandle;
using qz::engine::Vector3;

class UITweenerTest : public DG::Tweening::TweenTest {
 protected:
  template <class T>
  Handle<T> Add(const char* name = "Box") {
    object = Engine::Get().CreateObject(name);
    return object->AddComponent<T>();
  }
  float Y() const { return object->transform().localPosition().y; }
  ObjectHandle object;
  int finished = 0;
};

TEST_F(UITweenerTest, TweenPositionWithoutRtranMovesToTheLocalPoint) {
  auto tp = Add<TweenPosition>();
  object->transform().SetLocalPosition(Vector3(0, 20, 0));
  tp->To = Vector3(0, 100, 0);
  tp->AddOnFinished([&] { ++finished; });
  tp->PlayForward();
  EXPECT_TRUE(tp->isPlaying());
  const float expected[] = {40, 60, 80, 100};
  for (float y : expected) {
    Frame();
    EXPECT_FLOAT_EQ(Y(), y);
  }
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(tp->tween);  // forgotten: the next play makes a fresh tween
  EXPECT_FALSE(tp->isPlaying());
  tp->Form = Vector3(1, 2, 3);
  tp->ResetToBeginning();
  EXPECT_EQ(object->transform().localPosition(), Vector3(1, 2, 3));
}

TEST_F(UITweenerTest, TweenPositionWithRtranMovesItByToFromWhereItStandsAfterTheDelay) {
  auto tp = Add<TweenPosition>();
  auto target = Engine::Get().CreateObject("Target");
  auto& rect = qz::engine::RectTransform::Ensure(*target);
  rect.SetLocalPosition(Vector3(10, 20, 0));
  tp->Rtran = Handle<qz::engine::RectTransform>::From(&rect);
  tp->To = Vector3(0, 100, 0);
  tp->Delay = 0.5f;
  tp->PlayForward();
  Frame();
  rect.SetLocalPosition(Vector3(50, 0, 0));  // moved during the delay: the start is read after it
  Frame();                                   // the delay ends exactly: no progress yet
  EXPECT_EQ(rect.localPosition(), Vector3(50, 0, 0));
  Frame();
  EXPECT_EQ(rect.localPosition(), Vector3(50, 25, 0));
  Frame(), Frame(), Frame();
  EXPECT_EQ(rect.localPosition(), Vector3(50, 100, 0));
  EXPECT_EQ(object->transform().localPosition(), Vector3(0, 0, 0));  // its own transform stays
}

TEST_F(UITweenerTest, EaseAndTimeScaleApply) {
  auto tp = Add<TweenPosition>();
  tp->To = Vector3(0, 100, 0);
  tp->easeType = Ease::InQuad;
  tp->PlayForward();
  Frame(), Frame();
  EXPECT_FLOAT_EQ(Y(), 25.0f);  // InQuad at t = 0.5
  tp->SetTimeScale(2);
  Frame();  // t = 1
  EXPECT_FLOAT_EQ(Y(), 100.0f);

  auto other = Add<TweenPosition>("Other");
  other->SetTimeScale(3);  // no tween yet: nothing happens
  EXPECT_FALSE(other->tween);
}

TEST_F(UITweenerTest, LoopsYoyoAndPlaysAgainOnceTheLoopsAreDone) {
  auto tp = Add<TweenPosition>();
  tp->To = Vector3(0, 100, 0);
  tp->Isloop = true;
  tp->loops = 2;
  tp->loopType = LoopType::Yoyo;
  tp->AddOnFinished([&] { ++finished; });
  tp->PlayForward();
  const float expected[] = {25, 50, 75, 100, 75, 50, 25, 0};
  for (float y : expected) {
    Frame();
    EXPECT_FLOAT_EQ(Y(), y);
  }
  EXPECT_EQ(finished, 1);
  ASSERT_TRUE(tp->tween);  // kept because it loops, but the runtime has killed it
  EXPECT_FALSE(tp->tween->IsActive());
  tp->PlayForward();  // a fresh tween, not a call into the dead one
  Frame();
  EXPECT_FLOAT_EQ(Y(), 25.0f);
}

TEST_F(UITweenerTest, PlayReverseRunsBackToTheStartAndStopsThere) {
  auto tp = Add<TweenPosition>();
  tp->To = Vector3(0, 100, 0);
  tp->AddOnFinished([&] { ++finished; });
  tp->PlayForward();
  Frame(), Frame();
  tp->PlayReverse();
  Frame();
  EXPECT_FLOAT_EQ(Y(), 25.0f);
  Frame(), Frame();
  EXPECT_FLOAT_EQ(Y(), 0.0f);
  EXPECT_FALSE(tp->isPlaying());
  EXPECT_EQ(finished, 0);  // back at the start is not a completion
}

TEST_F(UITweenerTest, AddOnFinishedKeepsOnlyTheLastCallback) {
  auto tp = Add<TweenScale>();
  int first = 0, second = 0;
  tp->AddOnFinished([&] { ++first; });
  tp->AddOnFinished([&] { ++second; });
  tp->To = Vector3(2, 2, 2);
  tp->PlayForward();
  Frame(), Frame();
  EXPECT_EQ(object->transform().localScale(), Vector3(1.5f, 1.5f, 1.5f));
  Frame(), Frame();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  tp->ClearOnFinished();
  tp->PlayForward();
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(second, 1);
  tp->Form = Vector3(3, 3, 3);
  tp->ResetToBeginning();
  EXPECT_EQ(object->transform().localScale(), Vector3(3, 3, 3));
}

TEST_F(UITweenerTest, OnEnablePlayStartsAndADisableKillsWithoutFinishing) {
  auto tp = Add<TweenPosition>();
  tp->To = Vector3(0, 100, 0);
  tp->playType = TweenPlayType::OnEnablePlay;
  tp->AddOnFinished([&] { ++finished; });
  object->SetActive(false);
  object->SetActive(true);  // enabled: plays
  Frame();
  EXPECT_FLOAT_EQ(Y(), 25.0f);
  object->SetActive(false);
  EXPECT_FALSE(tp->tween);
  Frame();
  EXPECT_FLOAT_EQ(Y(), 25.0f);
  object->SetActive(true);  // a fresh tween from where it stands
  Frame();
  EXPECT_FLOAT_EQ(Y(), 43.75f);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FLOAT_EQ(Y(), 100.0f);
  EXPECT_EQ(finished, 1);  // the killed tween never finished

  auto manual = Add<TweenPosition>("Manual");
  manual->playType = TweenPlayType::onClickPlay;
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FALSE(manual->tween);
}

TEST_F(UITweenerTest, TweenPositionAddMovesAlongItsAxisAndBack) {
  auto ta = Add<TweenPositionAdd>();
  object->transform().SetLocalPosition(Vector3(5, 0, 0));
  ta->addDic = TweenPositionAdd::AddType::y;
  ta->AddDelta = 50.0f;
  ta->PlayForward();
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(object->transform().localPosition(), Vector3(5, 50, 0));
  ta->PlayReverse();  // made and started by the runtime, not played explicitly
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(object->transform().localPosition(), Vector3(5, 0, 0));
  object->transform().SetLocalPosition(Vector3(9, 9, 9));
  ta->ResetToBeginning();  // back to where it stood when it woke
  EXPECT_EQ(object->transform().localPosition(), Vector3(0, 0, 0));
}

TEST_F(UITweenerTest, TweenPositionAddReverseDuringAForwardMoveRunsBothTweens) {
  auto ta = Add<TweenPositionAdd>();
  ta->addDic = TweenPositionAdd::AddType::y;
  ta->AddDelta = 50.0f;
  ta->AddOnFinished([&] { ++finished; });
  ta->PlayForward();
  Frame(), Frame();
  EXPECT_FLOAT_EQ(Y(), 25.0f);
  ta->PlayReverse();  // the forward tween goes on
  // Frame 3: forward writes 37.5, then the reverse starts from 37.5 toward -12.5 and writes 25.
  Frame();
  EXPECT_FLOAT_EQ(Y(), 25.0f);
  // Frame 4: forward completes at 50 (and forgets the current tween, the reverse one); the
  // reverse writes 37.5 - 25.
  Frame();
  EXPECT_FLOAT_EQ(Y(), 12.5f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(ta->tween);
  Frame(), Frame();
  EXPECT_FLOAT_EQ(Y(), -12.5f);
  EXPECT_EQ(finished, 2);
}

TEST_F(UITweenerTest, AnUnknownAxisOrTheBaseClassPlaysNothing) {
  auto ta = Add<TweenPositionAdd>();
  ta->addDic = static_cast<TweenPositionAdd::AddType>(7);
  ta->AddDelta = 50.0f;
  ta->PlayForward();
  ta->PlayReverse();
  EXPECT_FALSE(ta->tween);
  EXPECT_FALSE(ta->isPlaying());
  auto base = Add<UITweener>("Base");
  base->PlayForward();
  base->PlayReverse();
  base->ResetToBeginning();
  EXPECT_FALSE(base->tween);
}

TEST_F(UITweenerTest, TweenRotationTurnsTheRawAnglesBeyond360) {
  auto tr = Add<TweenRotation>();
  tr->To = Vector3(0, 0, 450);
  tr->PlayForward();
  Frame();
  EXPECT_NEAR(object->transform().localEulerAngles().z, 112.5f, 1e-3f);  // not the short way (22.5)
  Frame();
  EXPECT_NEAR(object->transform().localEulerAngles().z, 225.0f, 1e-3f);
  Frame(), Frame();
  EXPECT_NEAR(object->transform().localEulerAngles().z, 90.0f, 1e-3f);
  tr->Form = Vector3(0, 30, 0);
  tr->ResetToBeginning();
  EXPECT_NEAR(object->transform().localEulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(UITweenerTest, AFinishedCallbackThatPlaysAgainKeepsTheNewTween) {
  auto tp = Add<TweenPosition>();
  tp->To = Vector3(0, 100, 0);
  tp->AddOnFinished([&] {
    ++finished;
    tp->To = Vector3(0, 0, 0);
    if (finished == 1) tp->PlayForward();
  });
  tp->PlayForward();
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_TRUE(tp->tween);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_FLOAT_EQ(Y(), 0.0f);
  EXPECT_EQ(finished, 2);
}

TEST_F(UITweenerTest, SceneFilesSetTheFieldsAndAnOnEnableTweenStartsByItself) {
  RegisterUiComponents();
  Engine::Get().LoadScene(R"js({"objects": [
      {"name": "Target", "transform": {"position": [10, 0, 0]}, "components": [{"type": "RectTransform"}]},
      {"name": "Mover", "components": [{"type": "TweenPosition", "fields": {
        "Rtran": "Target", "To": [0, 100, 0], "DuraTime": 2, "playType": "OnEnablePlay", "loopType": "Yoyo",
        "easeType": "InOutQuad"}}]}]})js",
                          "scene.json");
  auto mover = Engine::Get().Find("Mover");
  ASSERT_TRUE(mover);
  auto tp = mover->GetComponent<TweenPosition>();
  ASSERT_TRUE(tp);
  EXPECT_EQ(tp->loopType, LoopType::Yoyo);
  EXPECT_EQ(tp->easeType, Ease::InOutQuad);
  EXPECT_TRUE(tp->isPlaying());
  Frame(), Frame();  // InOutQuad at t = 0.25: 2 x 0.25^2
  EXPECT_EQ(Engine::Get().Find("Target")->transform().localPosition(), Vector3(10, 12.5f, 0));
}

}  // namespace
