// EngineObjectExtensions::IsDestroyed: true for a null handle or one whose engine object (scene
// object or component) has been destroyed; false while it is alive. Main thread, like every
// engine object operation.
#pragma once

#include "engine/handle.h"

class EngineObjectExtensions {
 public:
  template <class T>
  static bool IsDestroyed(const qz::engine::Handle<T>& o) {
    return qz::engine::IsDestroyed(o);
  }
};
