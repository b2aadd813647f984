// Animation: the legacy animation component: a set of clips, each with a play state by its name,
// of which one plays at a time.
//
// Scene fields: `clips` (records {name, length, loop}; the first is the default clip) and
// `playAutomatically` (true: the default clip plays from Start). The states are made from the clips
// when the component wakes. Each frame's update advances the playing state by the scaled frame
// time x its speed; a non-looping clip that reaches its end stops and rewinds.
//
// The stand-in plays no curves: a clip is its name, its length and whether it loops. (Animation
// events by method name are AnimationEventPlayer's, engine/animation_event_player.h.)
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation_state.h"
#include "engine/component.h"

namespace qz::engine {

struct AnimationClipInfo {
  std::string name;
  float length = 0.0f;
  bool loop = false;
};

class Animation : public Component {
 public:
  std::vector<AnimationClipInfo> clips;
  bool playAutomatically = true;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Plays the default clip; false when there is none.
  bool Play();
  // Plays the named clip and stops every other one; a clip that plays already goes on from where
  // it is. An unknown name logs a warning and gives false.
  bool Play(const std::string& name);
  // Stops (and rewinds) every state, or the named one.
  void Stop();
  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;
  // The state of that name; null when there is none.
  std::shared_ptr<AnimationState> GetState(const std::string& name) const;
  int GetClipCount() const { return static_cast<int>(states_.size()); }

  static void RegisterComponent();

 private:
  std::vector<std::shared_ptr<AnimationState>> states_;  // in clip order
};

}  // namespace qz::engine
