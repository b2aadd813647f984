#include "engine/tween/tweener.h"

#include <cmath>
#include <stdexcept>

#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween/dotween.h"
#include "engine/ui/graphic.h"

namespace DG::Tweening {

namespace {

using qz::engine::Color;
using qz::engine::Graphic;
using qz::engine::Transform;
using qz::engine::Vector3;

bool Finite(float v) { return std::isfinite(v); }

// Into (-180, 180].
float ShortWay(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace

Tweener::Tweener(Kind kind, qz::engine::Handle<qz::engine::Component> target, Values end, float duration)
    : kind_(kind),
      target_(std::move(target)),
      end_setting_(end),
      duration_(duration),
      ease_(DOTween::defaultEaseType()),
      created_frame_(qz::engine::Time::frameCount()) {
  if (!Finite(duration) || duration < 0.0f) throw std::invalid_argument("tween duration must be 0 or more");
}

int Tweener::Width() const {
  switch (kind_) {
    case Kind::LocalMoveX: case Kind::LocalMoveY: case Kind::LocalMoveZ: case Kind::Fade: return 1;
    case Kind::Color: return 4;
    default: return 3;
  }
}

void Tweener::SetDelay(float seconds) {
  if (!alive_) return;
  if (!Finite(seconds) || seconds < 0.0f) throw std::invalid_argument("tween delay must be 0 or more");
  delay_ = seconds;
  if (!started_) delay_left_ = seconds;
}

void Tweener::SetEase(Ease ease) {
  if (!alive_) return;
  if (static_cast<int>(ease) < 0 || static_cast<int>(ease) >= kEaseCount) throw std::invalid_argument("unknown ease");
  ease_ = ease == Ease::Unset ? DOTween::defaultEaseType() : ease;
}

void Tweener::SetLoops(int loops, LoopType type) {
  if (!alive_) return;
  if (loops < -1) throw std::invalid_argument("tween loops must be -1 (forever) or more");
  loops_ = loops == 0 ? 1 : loops;
  loop_type_ = type;
}

void Tweener::SetAutoKill(bool autoKill) { if (alive_) auto_kill_ = autoKill; }
void Tweener::SetRelative(bool relative) { if (alive_ && !started_) relative_ = relative; }
void Tweener::SetRotateMode(RotateMode mode) { if (alive_ && !started_) rotate_mode_ = mode; }
void Tweener::SetUpdate(bool unscaledTime) { if (alive_) unscaled_ = unscaledTime; }

void Tweener::SetTimeScale(float scale) {
  if (!alive_) return;
  if (!Finite(scale) || scale < 0.0f) throw std::invalid_argument("tween timeScale must be 0 or more");
  time_scale_ = scale;
}

void Tweener::OnComplete(Callback cb) { if (alive_) on_complete_ = std::move(cb); }
void Tweener::OnStepComplete(Callback cb) { if (alive_) on_step_complete_ = std::move(cb); }
void Tweener::OnKill(Callback cb) { if (alive_) on_kill_ = std::move(cb); }

int Tweener::CompletedLoops() const { return complete_ ? loops_ : loop_; }

bool Tweener::TargetAlive() const { return target_ && !target_->pendingDestroy(); }

Tweener::Values Tweener::Read() const {
  Values v{};
  if (kind_ == Kind::Fade || kind_ == Kind::Color) {
    const Color c = static_cast<const Graphic&>(*target_).color();
    if (kind_ == Kind::Fade) return {c.a, 0, 0, 0};
    return {c.r, c.g, c.b, c.a};
  }
  const auto& t = static_cast<const Transform&>(*target_);
  Vector3 p;
  switch (kind_) {
    case Kind::LocalRotate: p = t.localEulerAngles(); break;
    case Kind::Scale: p = t.localScale(); break;
    default: p = t.localPosition(); break;
  }
  switch (kind_) {
    case Kind::LocalMoveX: v[0] = p.x; break;
    case Kind::LocalMoveY: v[0] = p.y; break;
    case Kind::LocalMoveZ: v[0] = p.z; break;
    default: v = {p.x, p.y, p.z, 0}; break;
  }
  return v;
}

void Tweener::Write(const Values& v) {
  if (kind_ == Kind::Fade || kind_ == Kind::Color) {
    auto& g = static_cast<Graphic&>(*target_);
    Color c = g.color();
    if (kind_ == Kind::Fade) c.a = v[0];
    else c = Color{v[0], v[1], v[2], v[3]};
    g.SetColor(c);
    return;
  }
  auto& t = static_cast<Transform&>(*target_);
  switch (kind_) {
    case Kind::LocalMoveX: case Kind::LocalMoveY: case Kind::LocalMoveZ: {
      Vector3 p = t.localPosition();
      (kind_ == Kind::LocalMoveX ? p.x : kind_ == Kind::LocalMoveY ? p.y : p.z) = v[0];
      t.SetLocalPosition(p);
      break;
    }
    case Kind::LocalRotate: t.SetLocalEulerAngles({v[0], v[1], v[2]}); break;
    case Kind::Scale: t.SetLocalScale({v[0], v[1], v[2]}); break;
    default: t.SetLocalPosition({v[0], v[1], v[2]}); break;
  }
}

void Tweener::Startup() {
  started_ = true;
  start_ = Read();
  end_ = end_setting_;
  const int w = Width();
  if (relative_) {
    for (int i = 0; i < w; ++i) end_[i] = start_[i] + end_setting_[i];
  } else if (kind_ == Kind::LocalRotate && rotate_mode_ == RotateMode::Fast) {
    for (int i = 0; i < w; ++i) end_[i] = start_[i] + ShortWay(end_setting_[i] - start_[i]);
  }
}

void Tweener::Apply() {
  float t = duration_ > 0.0f ? position_ / duration_ : 1.0f;
  int shift = 0;  // whole loops already added (Incremental)
  if (loop_type_ == LoopType::Yoyo && loop_ % 2 == 1) t = 1.0f - t;
  if (loop_type_ == LoopType::Incremental) shift = loop_;
  const float e = Evaluate(ease_, t);
  Values v{};
  for (int i = 0; i < Width(); ++i) {
    const float span = end_[i] - start_[i];
    v[i] = start_[i] + span * static_cast<float>(shift) + span * e;
  }
  Write(v);
}

void Tweener::Fire(const Callback& cb) {
  if (cb) {
    Callback keep = cb;  // the callback may replace itself
    keep();
  }
}

void Tweener::FinishLast() {
  position_ = duration_;
  Apply();
  complete_ = true;
  playing_ = false;
  auto self = shared_from_this();  // callbacks may drop the last other reference
  Fire(on_step_complete_);
  if (!alive_) return;
  Fire(on_complete_);
  if (alive_ && auto_kill_ && complete_) Kill(false);
}

void Tweener::Advance(float scaledDt, float unscaledDt, float globalScale) {
  if (!alive_) return;
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  if (!playing_) return;
  float dt = (unscaled_ ? unscaledDt : scaledDt) * globalScale * time_scale_;
  if (!backwards_ && delay_left_ > 0.0f) {
    delay_left_ -= dt;
    if (delay_left_ > 0.0f) return;
    dt = -delay_left_;
    delay_left_ = 0.0f;
  }
  if (!started_) Startup();
  auto self = shared_from_this();
  if (backwards_) {
    complete_ = false;
    position_ -= dt;
    while (position_ < 0.0f) {
      if (loop_ == 0) {
        position_ = 0.0f;
        playing_ = false;
        break;
      }
      --loop_;
      position_ += duration_;
    }
    Apply();
    return;
  }
  position_ += dt;
  while (position_ >= duration_) {
    if (loops_ != -1 && loop_ + 1 >= loops_) {
      FinishLast();
      return;
    }
    ++loop_;
    position_ -= duration_;
    Apply();
    Fire(on_step_complete_);
    if (!alive_ || !playing_ || backwards_) return;
    if (duration_ <= 0.0f) return;  // an endless zero-length tween loops once per frame
  }
  Apply();
}

void Tweener::Play() { if (alive_ && !(complete_ && !backwards_)) playing_ = true; }
void Tweener::Pause() { if (alive_) playing_ = false; }

void Tweener::PlayForward() {
  if (!alive_) return;
  backwards_ = false;
  if (!complete_) playing_ = true;
}

void Tweener::PlayBackwards() {
  if (!alive_) return;
  backwards_ = true;
  if (started_ && (loop_ > 0 || position_ > 0.0f)) playing_ = true;
}

void Tweener::Restart(bool includeDelay, float changeDelayTo) {
  if (!alive_) return;
  if (changeDelayTo >= 0.0f) SetDelay(changeDelayTo);
  delay_left_ = includeDelay ? delay_ : 0.0f;
  loop_ = 0;
  position_ = 0.0f;
  complete_ = false;
  backwards_ = false;
  playing_ = true;
  if (started_) Apply();
}

void Tweener::Complete() {
  if (!alive_ || complete_ || loops_ == -1) return;
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  if (!started_) Startup();
  delay_left_ = 0.0f;
  backwards_ = false;
  loop_ = loops_ - 1;
  auto self = shared_from_this();
  position_ = duration_;
  Apply();
  complete_ = true;
  playing_ = false;
  Fire(on_complete_);
  if (alive_ && auto_kill_ && complete_) Kill(false);
}

void Tweener::Kill(bool complete) {
  if (!alive_) return;
  auto self = shared_from_this();
  if (complete) {
    const bool keep = auto_kill_;
    auto_kill_ = false;  // the kill below is the one that reports OnKill
    Complete();
    auto_kill_ = keep;
    if (!alive_) return;
  }
  alive_ = false;
  playing_ = false;
  Callback cb = std::move(on_kill_);
  on_complete_ = nullptr;
  on_step_complete_ = nullptr;
  if (cb) cb();
}

}  // namespace DG::Tweening
