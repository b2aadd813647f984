// BgAnim: sweeps the float "_filled" of its mesh renderer's material from 6 down past -6 to reveal
// a background, showing the `wave` object meanwhile, and reports the end through sceneFinish.
//
// Start: m = the material of the MeshRenderer on its object, "_filled" = -6 (the sweep's end
// state); with startPay, Play(). Play: `wave` is activated, m is fetched again, "_filled" = 6,
// and the step "Anim" repeats first after 0.01 s, then every 0.03 s (scaled time). Step: t -= 0.1;
// below -6 the repetition stops, sceneFinish runs (when set) and `wave` is deactivated; every step
// writes "_filled" = t. From 6 that is 121 steps (about 3.6 s), ending near -6.1. t starts at 6
// and nothing resets it, so a second Play ends at its first step.
//
// Errors (std::runtime_error, in the call that needs the object): no MeshRenderer on its object
// (Start, Play), no `wave` (Play, and the last step).
#pragma once

#include <functional>
#include <memory>

#include "engine/assets/material.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/transform.h"

class BgAnim : public qz::engine::Component {
 public:
  using SceneChangeFinish = std::function<void()>;

  BgAnim();
  void Start() override;
  void Play();

  SceneChangeFinish sceneFinish;
  qz::engine::Handle<qz::engine::Transform> wave;
  std::shared_ptr<qz::engine::Material> m;
  bool startPay = false;
  float t = 6.0f;

 private:
  void Anim();
  std::shared_ptr<qz::engine::Material> RendererMaterial(const char* op);
  qz::engine::SceneObject& Wave(const char* op);
};
