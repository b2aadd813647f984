/*
 * Turns the clip list into shared play states and switches them on and off by name. Awake builds
 * states_, which Start, Update, Play, Stop and the lookups then use, so edits to clips afterwards
 * have no effect until Awake runs again. Calls by name go through GetState, where the first of
 * several equal names wins.
 */
#include "engine/animation.h"

#include "engine/component_registry.h"
#include "engine/field_codec.h"
#include "engine/log.h"
#include "engine/time.h"

namespace qz::engine {

void Animation::Awake() {
  states_.clear();
  for (const AnimationClipInfo& c : clips) states_.push_back(std::make_shared<AnimationState>(c.name, c.length, c.loop));
}

void Animation::Start() {
  if (playAutomatically) Play();
}

void Animation::Update() {
  const float dt = Time::deltaTime();
  for (const auto& s : states_) s->Advance(dt);
}

// The emptiness test must come first, as front() on an empty vector is undefined. The first state
// also wins the name lookup, so this plays that very state.
bool Animation::Play() { return !states_.empty() && Play(states_.front()->name()); }

bool Animation::Play(const std::string& name) {
  auto state = GetState(name);
  if (!state) {
    Log::Warning("Animation.Play: no animation state named \"" + name + "\" on " + gameObject()->name());
    return false;
  }
  for (const auto& s : states_) {
    // Compared by pointer, so a second state of the same name is stopped too.
    if (s != state && s->enabled()) {
      s->SetEnabled(false);
      s->SetTime(0);
    }
  }
  state->SetEnabled(true);
  return true;
}

void Animation::Stop() {
  for (const auto& s : states_) {
    s->SetEnabled(false);
    s->SetTime(0);
  }
}

void Animation::Stop(const std::string& name) {
  if (auto s = GetState(name)) {
    s->SetEnabled(false);
    s->SetTime(0);
  }
}

bool Animation::IsPlaying(const std::string& name) const {
  auto s = GetState(name);
  return s && s->enabled();
}

bool Animation::isPlaying() const {
  for (const auto& s : states_) {
    if (s->enabled()) return true;
  }
  return false;
}

std::shared_ptr<AnimationState> Animation::GetState(const std::string& name) const {
  for (const auto& s : states_) {
    if (s->name() == name) return s;
  }
  return nullptr;
}

void Animation::RegisterComponent() {
  Records::Register<AnimationClipInfo>()
      .Field("name", &AnimationClipInfo::name)
      .Field("length", &AnimationClipInfo::length)
      .Field("loop", &AnimationClipInfo::loop);
  ComponentRegistry::Register<Animation>("Animation")
      .Field("clips", &Animation::clips)
      .Field("playAutomatically", &Animation::playAutomatically);
}

}  // namespace qz::engine
