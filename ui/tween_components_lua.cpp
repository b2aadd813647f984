// The tween components and the countdown text for scripts: UITweener (PlayForward, PlayReverse,
// ResetToBeginning, AddOnFinished, ClearOnFinished, SetTimeScale, isPlaying and its fields),
// TweenPosition, TweenPositionAdd (with TweenPositionAdd.AddType), TweenRotation, TweenScale,
// TweenPlayType and UITimeText (StartTime, StopTimer and its fields). Register after the tween
// runtime's bindings (DG.Tweening), whose Tweener the `tween` field gives.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <optional>

#include "binding/registry.h"
#include "engine/math/value_types_lua.h"
#include "ui/tween_position.h"
#include "ui/tween_position_add.h"
#include "ui/tween_rotation.h"
#include "ui/tween_scale.h"
#include "ui/ui_lua.h"
#include "ui/ui_time_text.h"

namespace {

using qz::engine::Handle;
using qz::engine::RectTransform;
using qz::engine::Text;

}  // namespace

// UITweener is bound first and the four tweens name it as their base, so scripts reach its methods
// and timing fields through them too.
void RegisterTweenComponentsLua(qz::lua::Registry& r) {
  using U = UITweener;
  r.Namespace("").Enum<TweenPlayType>(
      "TweenPlayType",
      {{"None", TweenPlayType::None}, {"OnEnablePlay", TweenPlayType::OnEnablePlay}, {"onClickPlay", TweenPlayType::onClickPlay}});
  // The methods call through a UITweener reference, so overrides such as
  // TweenPosition::ResetToBeginning or TweenPositionAdd::PlayReverse run although the binding is
  // made once, here. AddOnFinished turns an argument without a value into a null callback.
  // isPlaying has a getter alone, so scripts cannot assign it.
  r.Class<U, qz::engine::Component>("UITweener")
      .Field("easeType", &U::easeType)
      .Field("Isloop", &U::Isloop)
      .Field("loops", &U::loops)
      .Field("loopType", &U::loopType)
      .Field("Delay", &U::Delay)
      .Field("DuraTime", &U::DuraTime)
      .Field("playType", &U::playType)
      .Field("tween", &U::tween)
      .Field("Finished", &U::Finished)
      .Method("PlayForward", [](U& t) { t.PlayForward(); })
      .Method("PlayReverse", [](U& t) { t.PlayReverse(); })
      .Method("ResetToBeginning", [](U& t) { t.ResetToBeginning(); })
      .Method("AddOnFinished", [](U& t, std::optional<Tools::CallBack> call) { t.AddOnFinished(call.value_or(nullptr)); })
      .Method("ClearOnFinished", [](U& t) { t.ClearOnFinished(); })
      .Method("SetTimeScale", [](U& t, int time) { t.SetTimeScale(time); })
      .Property("isPlaying", [](const U& t) { return t.isPlaying(); });

  r.Class<TweenPosition, U>("TweenPosition")
      .Property("Rtran", [](const TweenPosition& t) { return t.Rtran; },
                [](TweenPosition& t, std::optional<Handle<RectTransform>> rect) {
                  // Without a value the handle is emptied, after which CreatTween moves the
                  // component's own transform to To instead of moving Rtran by it.
                  t.Rtran = rect.value_or(Handle<RectTransform>());
                })
      .Field("Form", &TweenPosition::Form)
      .Field("To", &TweenPosition::To);
  using Add = TweenPositionAdd;
  // addDic and AddDelta are read when a tween is made, so a change during a move affects the next
  // tween only. Awake fills localPosition; a script that writes it later chooses where
  // ResetToBeginning goes.
  r.Class<Add, U>("TweenPositionAdd")
      .Field("addDic", &Add::addDic)
      .Field("AddDelta", &Add::AddDelta)
      .Field("localPosition", &Add::localPosition);
  // The namespace has the same name as the class bound above, so scripts write
  // TweenPositionAdd.AddType.y.
  r.Namespace("TweenPositionAdd")
      .Enum<Add::AddType>("AddType", {{"x", Add::AddType::x}, {"y", Add::AddType::y}, {"z", Add::AddType::z}});
  // CreatTween reads To alone, so Form is not where the turn begins; it takes effect through
  // ResetToBeginning. The same holds for TweenScale.
  r.Class<TweenRotation, U>("TweenRotation").Field("Form", &TweenRotation::Form).Field("To", &TweenRotation::To);
  r.Class<TweenScale, U>("TweenScale").Field("Form", &TweenScale::Form).Field("To", &TweenScale::To);

  // timeSpan is read-only for scripts, while m_Time, time1, time2 and isStartCount can be written.
  // lblTime takes a missing value as an empty handle.
  r.Class<UITimeText, qz::engine::Component>("UITimeText")
      .Property("lblTime", [](const UITimeText& t) { return t.lblTime; },
                [](UITimeText& t, std::optional<Handle<Text>> l) { t.lblTime = l.value_or(Handle<Text>()); })
      .Field("m_strFormat", &UITimeText::m_strFormat)
      .Field("callbackFun", &UITimeText::callbackFun)
      .Field("m_Time", &UITimeText::m_Time)
      .Field("systemTime", &UITimeText::systemTime)
      .Property("timeSpan", [](const UITimeText& t) { return t.timeSpan; })
      .Field("isStartCount", &UITimeText::isStartCount)
      .Field("time1", &UITimeText::time1)
      .Field("time2", &UITimeText::time2)
      .Method("StartTime", [](UITimeText& t, int value, std::optional<UITimeText::EVENT_VOID> callback) {
        // A missing callback is passed on as null, so a script may start a countdown that reports
        // to nobody.
        t.StartTime(value, callback.value_or(nullptr));
      })
      .Method("StopTimer", [](UITimeText& t) { t.StopTimer(); });
}
