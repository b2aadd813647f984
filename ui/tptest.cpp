// (File named tptest, not tp_test: the build takes every *_test.cpp for a test.)
#include "ui/tptest.h"

#include <stdexcept>
#include <string>

#include "engine/animation.h"
#include "engine/scene_object.h"
#include "engine/time.h"

using qz::engine::Animation;
using qz::engine::Time;
using qz::engine::Yield;

namespace {

// Throws instead of returning null, so callers can use the reference at once. A component without
// an object is reported with an empty name.
Animation& AnimationOf(qz::engine::Component& c) {
  auto go = c.gameObject();
  auto anim = go ? go->GetComponent<Animation>() : qz::engine::Handle<Animation>();
  if (!anim) throw std::runtime_error("TPTest: there is no Animation on \"" + (go ? go->name() : std::string()) + "\"");
  return *anim;
}

}  // namespace

// phase_ and waitUntil_ are set before the coroutine starts, because Step reads both.
void TPTest::Start() {
  phase_ = 0;
  waitUntil_ = Time::realtimeSinceStartup() + kWaitSeconds;
  StartCoroutine([this] { return Step(); });
}

// Runs once per frame until it returns Done. The check at the top serves both waits, and phase_
// tells which play is due.
Yield TPTest::Step() {
  if (Time::realtimeSinceStartup() < waitUntil_) return Yield::NextFrame();
  if (phase_ == 0) {
    phase_ = 1;
    PlayFocusAndTick();
    // The second wait counts from the frame of the first play, not from the moment it was due, so
    // a late frame delays both plays.
    waitUntil_ = Time::realtimeSinceStartup() + kWaitSeconds;
    return Yield::NextFrame();
  }
  phase_ = 2;
  PlayDefaultSize();
  return Yield::Done();
}

void TPTest::PlayFocusAndTick() {
  Animation& anim = AnimationOf(*this);
  anim.Play("SeatFocus");
  if (auto tick = anim.GetState("SeatTick")) tick->SetSpeed(kTickSpeed);
  anim.Play("SeatTick");
}

void TPTest::PlayDefaultSize() { AnimationOf(*this).Play("SeatDefaultSize"); }
