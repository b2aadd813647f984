// Tweener: one eased change of a target's value (a transform's local position, one axis of it, its
// local Euler angles or scale; a graphic's colour or alpha) over `duration` seconds. Its life,
// loops, callbacks and control are those of every Tween (tween.h).
//
// Start-up reads the start value from the target (a relative tween's end becomes start + offset).
// A tween whose target is destroyed is killed at its next advance, without callbacks other than
// OnKill.
//
// Main thread only.
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween/tween.h"

namespace DG::Tweening {

// Fast: each axis takes the shorter way round to the target angle. FastBeyond360: the raw Euler
// angles are interpolated, so an end of 720 turns twice.
enum class RotateMode { Fast = 0, FastBeyond360 = 1 };

class Tweener : public Tween {
 public:
  enum class Kind { LocalMove, LocalMoveX, LocalMoveY, LocalMoveZ, LocalRotate, Scale, Fade, Color, Path };
  using Values = std::array<float, 4>;

  // Use the DOTween factories; `end` holds as many values as the kind writes.
  Tweener(Kind kind, qz::engine::Handle<qz::engine::Component> target, Values end, float duration);

  // The end value becomes start + the given end (read as an offset) when the tween starts.
  void SetRelative(bool relative = true);
  void SetRotateMode(RotateMode mode);

  bool IsFrom(const void* identity) const override { return target_.Identity() == identity; }

 protected:
  void Startup() override;
  void Apply(bool silent) override;
  bool TargetAlive() const override;

  qz::engine::Handle<qz::engine::Component> target_;
  bool relative_ = false;

 private:
  Values Read() const;
  void Write(const Values& v);
  int Width() const;

  Kind kind_;
  Values end_setting_;
  Values start_{};
  Values end_{};
  RotateMode rotate_mode_ = RotateMode::Fast;
};

}  // namespace DG::Tweening
