// _CameraShake: the camera-shake component under the name scripts look it up by; it adds nothing.
#pragma once

#include "engine/camera_shake.h"

class _CameraShake : public qz::engine::CameraShake {};
