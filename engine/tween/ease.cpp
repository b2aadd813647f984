/*
 * Turns clamped linear progress into eased progress. Evaluate is the way in: it pins both ends to
 * exactly 0 and 1, then passes the values strictly between them to Eval, which picks one formula
 * per ease. The formulas work in double and only the final result is narrowed to float. Most
 * families share a helper, and several Out curves are the In curve mirrored as 1 - f(1 - t).
 * Nothing here keeps state, so calls are independent of each other.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DG::Tweening {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;
constexpr double kElasticPeriod = 0.3;

double PowIn(double t, int n) { return std::pow(t, n); }
double PowOut(double t, int n) { return 1.0 - std::pow(1.0 - t, n); }
// The factor 2^(n-1) makes the halves meet at 0.5: for n = 2 and t = 0.5 the first formula gives 2
// * 0.25 = 0.5, and so does the second, 1 - 1/2.
double PowInOut(double t, int n) {
  return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n) : 1.0 - std::pow(2.0 - 2.0 * t, n) / 2.0;
}

// Four parabolas with one steepness. k is 2.75 squared, so the first arc reaches 1 exactly at t =
// 1/2.75. Each later branch shifts t to the middle of its own arc and adds that arc's lowest
// height. For t = 0.5 the second branch gives t = -0.04545, and k * t * t + 0.75 = 0.765625.
double BounceOut(double t) {
  constexpr double k = 7.5625;
  if (t < 1.0 / 2.75) return k * t * t;
  if (t < 2.0 / 2.75) { t -= 1.5 / 2.75; return k * t * t + 0.75; }
  if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return k * t * t + 0.9375; }
  t -= 2.625 / 2.75;
  return k * t * t + 0.984375;
}

// Amplitude 1: the phase shift is a quarter period, so the curve leaves and reaches its ends
// without a jump.
double ElasticIn(double t, double period) {
  const double s = period / 4.0;
  const double u = t - 1.0;
  return -std::pow(2.0, 10.0 * u) * std::sin((u - s) * 2.0 * kPi / period);
}

double Eval(Ease ease, double t) {
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine: return std::sin(t * kPi / 2.0);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
    case Ease::InQuad: return PowIn(t, 2);
    case Ease::OutQuad: return PowOut(t, 2);
    case Ease::InOutQuad: return PowInOut(t, 2);
    case Ease::InCubic: return PowIn(t, 3);
    case Ease::OutCubic: return PowOut(t, 3);
    case Ease::InOutCubic: return PowInOut(t, 3);
    case Ease::InQuart: return PowIn(t, 4);
    case Ease::OutQuart: return PowOut(t, 4);
    case Ease::InOutQuart: return PowInOut(t, 4);
    case Ease::InQuint: return PowIn(t, 5);
    case Ease::OutQuint: return PowOut(t, 5);
    case Ease::InOutQuint: return PowInOut(t, 5);
    case Ease::InExpo: return std::pow(2.0, 10.0 * (t - 1.0));
    case Ease::OutExpo: return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : 1.0 - std::pow(2.0, 10.0 - 20.0 * t) / 2.0;
    // The square roots of the circular curves need t within [0, 1], which the clamp in Evaluate
    // provides; beyond it the argument turns negative.
    case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
      return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                     : (std::sqrt(1.0 - (2.0 - 2.0 * t) * (2.0 - 2.0 * t)) + 1.0) / 2.0;
    case Ease::InElastic: return ElasticIn(t, kElasticPeriod);
    case Ease::OutElastic: return 1.0 - ElasticIn(1.0 - t, kElasticPeriod);
    case Ease::InOutElastic: {
      // Each half is a squeezed elastic of a longer period, so the whole keeps a similar ringing.
      const double p = kElasticPeriod * 1.5;
      return t < 0.5 ? ElasticIn(2.0 * t, p) / 2.0 : 1.0 - ElasticIn(2.0 - 2.0 * t, p) / 2.0;
    }
    case Ease::InBack: return t * t * ((kBackOvershoot + 1.0) * t - kBackOvershoot);
    case Ease::OutBack: {
      const double u = t - 1.0;
      return u * u * ((kBackOvershoot + 1.0) * u + kBackOvershoot) + 1.0;
    }
    case Ease::InOutBack: {
      // Each half is scaled to half height, so the overshoot constant is raised, to about 2.595.
      const double s = kBackOvershoot * 1.525;
      if (t < 0.5) {
        const double u = 2.0 * t;
        return u * u * ((s + 1.0) * u - s) / 2.0;
      }
      const double u = 2.0 * t - 2.0;
      return (u * u * ((s + 1.0) * u + s) + 2.0) / 2.0;
    }
    case Ease::InBounce: return 1.0 - BounceOut(1.0 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5 ? (1.0 - BounceOut(1.0 - 2.0 * t)) / 2.0 : (1.0 + BounceOut(2.0 * t - 1.0)) / 2.0;
    // Even half-swings rise and odd ones fall. At t = 0.25, x is 1.25, so k = 1 and f = 0.25,
    // giving 0.75. The number of half-swings must stay odd for the last one to rise to 1.
    case Ease::Flash: {
      constexpr double kHalfSwings = 5.0;
      const double x = t * kHalfSwings;
      const double k = std::floor(x);
      if (k >= kHalfSwings) return 1.0;
      const double f = x - k;
      return static_cast<long>(k) % 2 == 0 ? f : 1.0 - f;
    }
  }
  // Reached only by a value that names no enumerator, such as a cast integer; it eases linearly.
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  const double c = std::clamp(static_cast<double>(t), 0.0, 1.0);
  // Exact ends for every curve (expo and elastic only approach them).
  if (c <= 0.0) return 0.0f;
  if (c >= 1.0) return 1.0f;
  return static_cast<float>(Eval(ease, c));
}

}  // namespace DG::Tweening
