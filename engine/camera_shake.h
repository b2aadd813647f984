// CameraShake: the stand-in of the outside camera-shake component. Only the class exists here
// (scenes place it, scripts find it by kind); nothing shakes, as no camera is drawn.
#pragma once

#include "engine/component.h"

namespace qz::engine {

class CameraShake : public Component {};

}  // namespace qz::engine
