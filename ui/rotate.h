// Rotate: spins its object about the world up axis at 100 degrees per second of scaled time.
// Start reads the world Euler angles into `angle`; each frame angle.y grows by 100 x the frame
// time and `angle` is written back as the world Euler angles (y is turned last, about the world
// axis, so the spin is about world up whatever the object's own orientation).
#pragma once

#include "engine/component.h"
#include "engine/math/vector3.h"

class Rotate : public qz::engine::Component {
 public:
  void Start() override;
  void Update() override;

  qz::engine::Vector3 angle;
};
