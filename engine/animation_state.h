// AnimationState: the play state of one clip of a legacy Animation component, reached by the
// clip's name: where it is (time), how fast it runs (speed), whether it plays (enabled).
//
// Scripts reach it as the global AnimationState; the skeletal runtime's state of tracks is another
// class, Spine.AnimationState (engine/skeleton/).
//
// Main thread only.
#pragma once

#include <string>

namespace qz::engine {

class AnimationState {
 public:
  AnimationState(std::string name, float length, bool loop);

  const std::string& name() const { return name_; }
  // Seconds.
  float length() const { return length_; }
  // Whether the clip starts over at its end (else it stops there and rewinds).
  bool loop() const { return loop_; }

  // Multiplies the frame time the state advances by; negative plays backwards. Non-finite is
  // refused (std::invalid_argument), as for time and normalizedTime.
  float speed() const { return speed_; }
  void SetSpeed(float speed);
  // Seconds played; a looping state keeps counting past its length.
  float time() const { return time_; }
  void SetTime(float time);
  // time / length (0 for a zero-length clip).
  float normalizedTime() const;
  void SetNormalizedTime(float t);
  // Whether it plays.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

  // Moves a playing state by dt x speed; a non-looping one that passes an end stops and rewinds.
  void Advance(float dt);

 private:
  std::string name_;
  float length_;
  bool loop_;
  float speed_ = 1.0f;
  float time_ = 0.0f;
  bool enabled_ = false;
};

}  // namespace qz::engine
