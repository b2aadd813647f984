/*
 * Keeps the running rotation in `angle`, read from the transform once, so each update overwrites
 * turns made elsewhere.
 */
#include "ui/rotate.h"

#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"

void Rotate::Start() {
  if (auto go = gameObject()) angle = go->transform().eulerAngles();
}

void Rotate::Update() {
  auto go = gameObject();
  if (!go) return;
  angle.y += 100.0f * qz::engine::Time::deltaTime();
  go->transform().SetEulerAngles(angle);
}
