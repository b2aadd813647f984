// Ease curves: progress t in [0, 1] to eased progress (0 at t = 0, 1 at t = 1; elastic and back
// overshoot in between).
//
// The numbering is the one scripts pass (DG.Tweening.Ease.OutQuad == 6): Unset 0, Linear 1, then
// each family In, Out, InOut in the order sine, quad, cubic, quart, quint, expo, circ, elastic,
// back, bounce (InSine 2 ... InOutBounce 31), then Flash 32. Unset stands for "the default ease"
// (DOTween::defaultEaseType) where a tween takes an ease; evaluated on its own it is linear.
#pragma once

namespace DG::Tweening {

enum class Ease {
  Unset = 0,
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  // Swings between the two ends: there and back twice, then there again (five half-swings of
  // equal length), ending at the end value.
  Flash,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::Flash) + 1;

// t is clamped into [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace DG::Tweening
