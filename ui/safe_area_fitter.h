// SafeAreaFitter: a named holder of the safe-area offset set in the scene; no behaviour of its own.
#pragma once

#include "engine/component.h"

class SafeAreaFitter : public qz::engine::Component {
 public:
  float Offset = 0.0f;
};
